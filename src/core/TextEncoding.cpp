#include "core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace {

std::string convert(std::string_view in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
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
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shiftJis) {
  return convert(shiftJis, "CP932", "UTF-8");
}
std::string Utf8ToShiftJis(std::string_view utf8) {
  return convert(utf8, "UTF-8", "CP932");
}
