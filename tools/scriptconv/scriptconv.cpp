// scriptconv: turns the UTF-8 stage sources of content/ into the Shift-JIS (code page 932) files
// the game reads from data/Script. It refuses, with file and line, what the game would silently
// mangle: characters without a Shift-JIS form, and dialogue pages that the script preparation
// would cut (a ";" or one of the words that get a ";" inserted after them), that lose their
// half-width spaces, or whose 56-byte line cuts fall inside a double-byte character.
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Dialogue lines are cut every 56 bytes (28 full-width characters); adventure pages also at "[r]".
constexpr std::size_t kLineBytes = 56;

// The preparation inserts ";" after the first occurrence of each of these in every line.
constexpr std::string_view kSplittingWords[] = {"THEN", "DO ",  "BEGIN", "VAR",
                                                "ELSE", "USES", "TYPE",  "IMPLEMENTATION"};

struct Problem {
  std::size_t line;
  std::string text;
};

bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// UTF-8 to code page 932; false at the first character that has no Shift-JIS form.
bool ToShiftJis(std::string_view in, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[1024];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, std::size_t(dst - buffer));
    if (r == std::size_t(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// Upper-cases single-byte letters and steps over the trail byte of every double-byte character,
// as the game does before it looks for words.
std::string UpperShiftJis(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c)) {
      ++i;
      continue;
    }
    out[i] = char(std::toupper(c));
  }
  return out;
}

// Checks one dialogue page (the Shift-JIS text of a line that begins with "@").
void CheckPage(std::string_view page, std::size_t lineNo, std::vector<Problem>& problems) {
  const std::string upper = UpperShiftJis(page);
  for (std::string_view word : kSplittingWords)
    if (upper.find(word) != std::string::npos)
      problems.push_back({lineNo, "dialogue page holds \"" + std::string(word) + "\", which would split it"});
  // The page's own ";" ends it; any earlier one cuts it short.
  const std::size_t end = page.rfind(';');
  if (end == std::string_view::npos || page.find_first_not_of(" \t\r", end + 1) != std::string_view::npos) {
    problems.push_back({lineNo, "dialogue page must end with its ';' on the same line"});
    return;
  }
  if (page.find(';') != end) problems.push_back({lineNo, "a ';' inside a dialogue page ends it there"});
  if (page.find("//") != std::string_view::npos)
    problems.push_back({lineNo, "'//' inside a dialogue page starts a comment"});
  std::string_view text = page.substr(1, end - 1);
  if (text.find(' ') != std::string_view::npos)
    problems.push_back({lineNo, "half-width spaces vanish from dialogue pages; use full-width ones"});
  // Walk the lines as the adventure walker cuts them ("[r]" before byte 56, else 56 bytes); a
  // novel page holds no "[r]", so this is its 56-byte cut too.
  while (!text.empty()) {
    const std::size_t mark = text.find("[r]");
    std::string_view line;
    if (mark != std::string_view::npos && mark < kLineBytes) {
      line = text.substr(0, mark);
      text.remove_prefix(mark + 3);
    } else {
      line = text.substr(0, std::min(kLineBytes, text.size()));
      text.remove_prefix(line.size());
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (!IsLeadByte(static_cast<unsigned char>(line[i]))) continue;
      if (i + 1 >= line.size()) {
        problems.push_back({lineNo, "a 56-byte line cut falls inside a double-byte character"});
        return;
      }
      ++i;
    }
  }
}

bool ConvertFile(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", source.string().c_str());
    return false;
  }
  std::stringstream whole;
  whole << in.rdbuf();
  std::string utf8 = whole.str();
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.erase(0, 3);

  std::vector<Problem> problems;
  std::string output;
  std::istringstream lines(utf8);
  std::string line;
  std::size_t lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string sjis;
    if (!ToShiftJis(line, sjis)) {
      problems.push_back({lineNo, "a character has no Shift-JIS form"});
      continue;
    }
    const std::size_t first = sjis.find_first_not_of(" \t");
    if (first != std::string::npos && sjis[first] == '@')
      CheckPage(std::string_view(sjis).substr(first), lineNo, problems);
    output += sjis;
    output += "\r\n";
  }
  for (const Problem& p : problems)
    std::fprintf(stderr, "%s:%zu: %s\n", source.string().c_str(), p.line, p.text.c_str());
  if (!problems.empty()) return false;

  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << output;
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", target.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scriptconv OUTPUT_FOLDER SOURCE.txt...\n");
    return 2;
  }
  const fs::path outDir = argv[1];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const fs::path source = argv[i];
    ok = ConvertFile(source, outDir / source.filename()) && ok;
  }
  return ok ? 0 : 1;
}
