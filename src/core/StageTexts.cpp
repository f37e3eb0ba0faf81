/*
 * Scans a stage script for the texts a player sees, and loads the translation catalogue lying
 * beside a stage file. The scan goes line by line: a line opening with "@" is taken as a dialogue
 * page, any other is cut at its comment and then searched for card names. The two halves share no
 * state.
 */
#include "core/StageTexts.h"

#include <system_error>

namespace {

// The column past leading blanks.
size_t SkipBlanks(std::string_view line, size_t at = 0) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// Setting bit 0x20 folds case, 'S' (0x53) becoming 's' (0x73), so the command matches however it
// is capitalised.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

}  // namespace

std::vector<StageText> FindStageTexts(std::string_view source) {
  std::vector<StageText> texts;
  static constexpr std::string_view CardCommand = "SETSPELLNAME('";
  int lineNumber = 0;
  for (size_t at = 0; at < source.size();) {
    // A last line without a newline ends at the source's size, and the step past it then stops the
    // loop.
    const size_t end = std::min(source.find('\n', at), source.size());
    std::string_view line = source.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = SkipBlanks(line);
    if (first < line.size() && line[first] == '@') {
      // A page ends at the statement's semicolon, the last one on the line.
      const size_t semicolon = line.rfind(';');
      // For "@Hi;" the "@" is at 0 and the semicolon at 3, giving the text "Hi" at column 2.
      if (semicolon != std::string_view::npos && semicolon > first)
        texts.push_back({StageText::Kind::Page, std::string(line.substr(first + 1, semicolon - first - 1)),
                         lineNumber, int(first + 2)});
      continue;
    }
    // A comment ends the statements of a line ("//" outside a quoted name).
    bool quoted = false;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i] == '\'') quoted = !quoted;
      if (!quoted && line[i] == '/' && line[i + 1] == '/') {
        line = line.substr(0, i);
        break;
      }
    }
    for (size_t from = 0; from + CardCommand.size() <= line.size(); ++from) {
      if (!SameLetters(line.substr(from, CardCommand.size()), CardCommand)) continue;
      const size_t open = from + CardCommand.size();
      const size_t close = line.find('\'', open);
      // With no closing quote left on the line, no later name could be complete either.
      if (close == std::string_view::npos) break;
      texts.push_back({StageText::Kind::CardName, std::string(line.substr(open, close - open)), lineNumber,
                       int(open + 1)});
      // Resumes after the closing quote, so a name's own characters are not searched for another
      // command.
      from = close;
    }
  }
  return texts;
}

std::filesystem::path StageCataloguePath(const std::filesystem::path& stageFile,
                                         std::string_view languageCode) {
  std::filesystem::path po = stageFile;
  po.replace_extension(std::string(".") + std::string(languageCode) + ".po");
  return po;
}

TextCatalogue StageCatalogue(const std::filesystem::path& stageFile, std::string_view languageCode) {
  TextCatalogue catalogue;
  std::error_code error;
  const std::filesystem::path po = StageCataloguePath(stageFile, languageCode);
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!stageFile.empty() && std::filesystem::is_regular_file(po, error))
    (void)catalogue.LoadFile(po.string());
  return catalogue;
}
