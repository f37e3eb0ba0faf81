// A stage's sections read from its MAIN: see StageSections.h.
#include "play/StageSections.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

#include "lang/ScriptFiles.h"

namespace {

// Finds a stage's practice sections by matching its script's text, without running it. Comments
// and strings are blanked first, then the text is put in upper case, which the patterns rely on,
// and cut into MAIN's top-level statements. A statement with a TIME test that makes enemies or a
// boss becomes a mark; the marks, sorted by time, are grouped into waves, while each boss mark
// becomes a section of its own.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The text without comments (// to the line's end, { … }) and with string literals blanked, so
// neither a word in a comment nor one in a name counts.
std::string Code(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      // The loop above stops on the newline and the outer ++i then skips it, so it is put back
      // here to keep the words on both sides apart.
      out += '\n';
    } else if (c == '{') {
      while (i < text.size() && text[i] != '}') ++i;
      out += ' ';
    } else if (c == '\'') {
      ++i;
      while (i < text.size() && text[i] != '\'') ++i;
      out += "''";
    } else {
      out += c;
    }
  }
  return out;
}

// Matches whole words: END is found in "END;" but not in "APPEND" or "ENDING".
bool WordAt(const std::string& text, size_t at, const char* word) {
  const size_t n = std::char_traits<char>::length(word);
  if (text.compare(at, n, word) != 0) return false;
  const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  return (at == 0 || !part(text[at - 1])) && (at + n >= text.size() || !part(text[at + n]));
}

// MAIN's body in the implementation: the top-level statements between its BEGIN and END.
std::vector<std::string> MainStatements(const std::string& code) {
  std::vector<std::string> statements;
  const size_t implementation = code.find("IMPLEMENTATION");
  if (implementation == std::string::npos) return statements;
  static const std::regex mainHead(R"(PROCEDURE\s+MAIN\s*;)");
  std::smatch head;
  const std::string rest = code.substr(implementation);
  if (!std::regex_search(rest, head, mainHead)) return statements;
  size_t at = implementation + size_t(head.position(0) + head.length(0));
  // Up to MAIN's BEGIN (its VAR part, if any, comes before).
  while (at < code.size() && !WordAt(code, at, "BEGIN")) ++at;
  if (at >= code.size()) return statements;
  // Stepping over MAIN's own BEGIN keeps its body at depth 0; counted, it would leave no semicolon
  // at depth 0 and MAIN's END would not stop the loop.
  at += 5;
  int depth = 0;
  std::string current;
  for (; at < code.size(); ++at) {
    if (WordAt(code, at, "BEGIN")) {
      depth += 1;
    } else if (WordAt(code, at, "END")) {
      if (depth == 0) break;  // MAIN's own END
      depth -= 1;
    }
    current += code[at];
    // A block stays one statement: in "IF TIME = 60 THEN BEGIN A; B; END;" the first two
    // semicolons are at depth 1, and only the last one cuts.
    if (code[at] == ';' && depth == 0) {
      statements.push_back(current);
      current.clear();
    }
  }
  return statements;
}

struct Mark {
  int32_t From = 0, To = 0;
  bool Enemies = false, Boss = false;
};

}  // namespace

std::vector<StageSection> FindStageSections(const std::string& stageText) {
  const std::string code = Upper(Code(stageText));
  static const std::regex timeMark(R"(^\s*IF\s+TIME\s*(>=|=)\s*(\d+)\s+THEN)");
  static const std::regex until(R"(TIME\s*<\s*(\d+))");
  std::vector<Mark> marks;
  for (const std::string& statement : MainStatements(code)) {
    std::smatch m;
    if (!std::regex_search(statement, m, timeMark)) continue;
    Mark mark;
    mark.From = std::stoi(m[2].str());
    mark.To = mark.From;
    std::smatch u;
    // To is the last TIME covered: ">= 600" with "TIME < 900" gives 600 to 899, while "= 600" or
    // no upper bound gives 600 alone.
    if (m[1].str() == ">=" && std::regex_search(statement, u, until))
      mark.To = std::max(mark.From, std::stoi(u[1].str()) - 1);
    mark.Boss = statement.find("CREATEBOSS") != std::string::npos;
    mark.Enemies = mark.Boss || statement.find("CREATEENEMY") != std::string::npos;
    if (mark.Enemies) marks.push_back(mark);
  }
  std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.From < b.From; });
  std::vector<StageSection> sections;
  std::vector<int32_t> bossTimes;
  int32_t groupEnd = -1;
  int32_t waves = 0;
  for (const Mark& mark : marks) {
    // A boss opens no wave but still stretches groupEnd, so enemies made during its stretch don't
    // count as a new wave once a wave exists.
    if (mark.Boss) {
      bossTimes.push_back(mark.From);
      groupEnd = std::max(groupEnd, mark.To);
      continue;
    }
    // A group ending at 899 takes in marks up to 929, and 930 opens the next wave. The empty test
    // lets a first mark at 0 to 29 open wave 1, which groupEnd's -1 would hold back.
    if (mark.From > groupEnd + SectionMergeFrames || sections.empty())
      sections.push_back({StageSection::Kind::Wave, ++waves, mark.From});
    groupEnd = std::max(groupEnd, mark.To);
  }
  // The last boss is the stage's boss; any before it are mid-bosses.
  for (size_t i = 0; i < bossTimes.size(); ++i) {
    const bool last = i + 1 == bossTimes.size();
    sections.push_back({last ? StageSection::Kind::Boss : StageSection::Kind::MidBoss,
                        last ? 1 : int32_t(i + 1), bossTimes[i]});
  }
  std::stable_sort(sections.begin(), sections.end(),
                   [](const StageSection& a, const StageSection& b) { return a.Time < b.Time; });
  return sections;
}

std::vector<StageSection> ListStageSections(int stageNumber, const std::filesystem::path& root) {
  const auto file = FindStageScript(stageNumber, root);
  if (!file) return {};
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return FindStageSections(text.str());
}
