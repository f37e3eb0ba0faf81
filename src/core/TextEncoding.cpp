#include "core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One converter per direction and thread, opened on first use: opening one loads and looks up
// the character tables, which cost more than converting a line (script error lines are
// converted one by one).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  [[nodiscard]] bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Back in the initial state, whatever the last conversion stopped at.
  iconv_t Fresh() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

std::string convert(std::string_view in, Converter& converter) {
  if (!converter.Usable()) return std::string(in);
  const iconv_t cd = converter.Fresh();
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[512];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, size_t(dst - buffer));
    if (r == size_t(-1)) {
      if (errno == E2BIG) continue;
      // An invalid or cut-off sequence: show one '?' and step over the byte.
      out.push_back('?');
      ++src;
      --srcLeft;
    }
  }
  return out;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shiftJis) {
  thread_local Converter converter("UTF-8", "CP932");
  return convert(shiftJis, converter);
}
std::string Utf8ToShiftJis(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  return convert(utf8, converter);
}
