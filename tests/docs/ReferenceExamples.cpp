/*
 * Turns the fenced example blocks of a Markdown text into stage files that can be loaded as they
 * are. ExtractExamples scans the text line by line and yields one Example per block of the script
 * language, and StageFileOf then returns a complete file unchanged or builds declarations, OPENING
 * and MAIN around bare procedures. The kinds table links the two steps: it decides which kinds are
 * accepted and which command the made MAIN calls. Nothing is kept between calls, and unusable
 * input is reported by exceptions.
 */
#include "ReferenceExamples.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace reference {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kLanguage = "orbweave";

// How MAIN uses the block's first procedure, by kind. "bullet" goes through an enemy of its own.
struct KindUse {
  std::string_view Kind;
  std::string_view Command;  // empty: MAIN uses nothing
};
constexpr std::array<KindUse, 7> kKinds = {{
    {"stage", ""},
    {"enemy", "CREATEENEMY"},
    {"boss", "CREATEBOSS"},
    {"familiar", "CREATETUKAIMA"},
    {"bullet", "CREATEENEMY"},
    {"novel", "NOVELMODE"},
    {"adventure", "ADVMODE"},
}};

// The enemy that fires a "bullet" block's procedure.
constexpr std::string_view kShooter = "SNIPPETSHOOTER";

// The result points into the caller's buffer, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

const KindUse* FindKind(std::string_view kind) {
  for (const KindUse& use : kKinds)
    if (use.Kind == kind) return &use;
  return nullptr;
}

// The header lines of the block, as written.
std::vector<std::string> HeaderLines(std::string_view text) {
  std::vector<std::string> headers;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    // The view is copied into the vector before the next getline overwrites the line under it.
    const std::string_view trimmed = Trim(line);
    if (Upper(trimmed).starts_with("PROCEDURE ")) headers.emplace_back(trimmed);
  }
  return headers;
}

}  // namespace

std::vector<Example> ExtractExamples(std::string_view markdown) {
  std::vector<Example> examples;
  std::istringstream lines{std::string(markdown)};
  bool inBlock = false;
  bool keep = false;
  int lineNumber = 0;
  Example current;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // Input read in binary keeps the CR of CRLF line ends; dropping it makes Text the same for
    // both endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inBlock) {
      if (!line.starts_with(kFence)) continue;
      // Set for blocks of other languages too, or their closing fence would be taken for an
      // opening one.
      inBlock = true;
      const std::string_view info = Trim(std::string_view(line).substr(kFence.size()));
      // "```orbweave enemy" gives language "orbweave" and kind "enemy"; without a space, find
      // returns npos and the whole info string is the language.
      const std::string_view language = info.substr(0, info.find(' '));
      keep = language == kLanguage;
      if (!keep) continue;
      current = Example{lineNumber, std::string(Trim(info.substr(language.size()))), {}};
      if (!current.Kind.empty() && !FindKind(current.Kind))
        throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown example kind \"" +
                                 current.Kind + "\"");
      continue;
    }
    // The closing fence may be indented, while an opening one must start at the first column.
    if (Trim(line) == kFence) {
      inBlock = false;
      // The moved-from Example is assigned afresh at the next kept opening fence.
      if (keep) examples.push_back(std::move(current));
      continue;
    }
    if (keep) current.Text += line + "\n";
  }
  if (inBlock) throw std::runtime_error("a code block is never closed");
  return examples;
}

std::vector<std::string> ProcedureNames(std::string_view text) {
  std::vector<std::string> names;
  for (const std::string& header : HeaderLines(text)) {
    std::string_view name = std::string_view(header).substr(std::string_view("PROCEDURE ").size());
    // "PROCEDURE Helper(A: SINGLE);" is cut at the parenthesis and becomes HELPER; with neither
    // character present, the rest of the line is the name.
    name = name.substr(0, name.find_first_of("(;"));
    names.push_back(Upper(Trim(name)));
  }
  return names;
}

std::string StageFileOf(const Example& example) {
  if (example.Kind.empty()) return example.Text;
  const KindUse* use = FindKind(example.Kind);
  if (!use) throw std::invalid_argument("unknown example kind " + example.Kind);
  const std::vector<std::string> names = ProcedureNames(example.Text);
  if (names.empty())
    throw std::invalid_argument("an example of kind " + example.Kind + " holds no procedure");
  const bool hasOpening = std::ranges::find(names, "OPENING") != names.end();
  const bool hasMain = std::ranges::find(names, "MAIN") != names.end();
  // A block with its own MAIN has to fire its bullet itself, so no shooter is added.
  const bool shooter = example.Kind == "bullet" && !hasMain;

  std::string file =
      "// Made around the example of docs/scripting.md, line " + std::to_string(example.Line) + ".\n";
  file += "TYPE\n";
  // Headers are declared as written, parameters included, so each must fit on one line.
  for (const std::string& header : HeaderLines(example.Text)) file += header + "\n";
  if (!hasOpening) file += "PROCEDURE OPENING;\n";
  if (!hasMain) file += "PROCEDURE MAIN;\n";
  if (shooter) file += "PROCEDURE " + std::string(kShooter) + ";\n";
  file += "END;\n\nIMPLEMENTATION\n\n" + example.Text + "\n";
  if (!hasOpening) file += "PROCEDURE OPENING;\nBEGIN\n  SETSHOTMODE(VERTICAL);\nEND;\n\n";
  if (!hasMain) {
    file += "PROCEDURE MAIN;\nBEGIN\n";
    if (!use->Command.empty()) {
      // The conditional yields a temporary string in both cases; binding it to a const reference
      // keeps it alive to the end of this block.
      const std::string& used = shooter ? std::string(kShooter) : names.front();
      file += "  IF TIME = 1 THEN " + std::string(use->Command) + "(" + used + ");\n";
    }
    file += "END;\n\n";
  }
  if (shooter) {
    file += "PROCEDURE " + std::string(kShooter) + ";\nBEGIN\n";
    file += "  IF OPENING THEN BEGIN\n    X := 200; Y := 100;\n  END;\n";
    // The shooter fires on count 1 and leaves on count 2, so it makes a single bullet.
    file += "  IF COUNT = 1 THEN CREATEBULLET(" + names.front() + ", 200, 100, 90);\n";
    file += "  IF COUNT = 2 THEN DESTROY;\nEND;\n";
  }
  return file;
}

std::filesystem::path RepositoryRoot() {
  // Expects a root without a trailing slash, as parent_path would then strip only the slash.
  return std::filesystem::path(OW_TESTS_ROOT).parent_path();
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path ReferencePath() {
  return RepositoryRoot() / "docs" / "scripting.md";
}

std::string ExampleName(const Example& example) {
  return "line_" + std::to_string(example.Line) + (example.Kind.empty() ? "_file" : "_" + example.Kind);
}

}  // namespace reference
