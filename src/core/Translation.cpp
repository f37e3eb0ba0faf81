/*
 * Turns Japanese text into English by catalogue lookup and lays English text out in lines. Load or
 * SetCatalogues fills the game's and the stages' catalogues, SetStageCatalogue a third one that is
 * asked before the stages'. Stage keys and the texts looked up by them both pass through
 * StageTextKey, so the two sides match. Game works in UTF-8 throughout, while Stage and Page
 * convert from Shift-JIS for the lookup and back for the result.
 */
#include "core/Translation.h"

#include "core/TextEncoding.h"

namespace {

std::string JoinPath(const std::string& root, const std::string& relative) {
  if (root.empty() || root == ".") return relative;
  return root.back() == '/' ? root + relative : root + "/" + relative;
}

}  // namespace

std::string CatalogueFolder(Language language) {
  return "data/Locale/" + std::string(LanguageCode(language)) + "/";
}

std::string StageTextKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so working byte by byte changes
  // ASCII alone: "Fire Ball" becomes "FIREBALL".
  for (char c : utf8) {
    if (c == ' ' || c == '\t') continue;
    key += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  return key;
}

void TTranslation::Load(const std::string& dataRoot) {
  const std::string folder = JoinPath(dataRoot, CatalogueFolder(Language::English));
  TextCatalogue game, stages;
  (void)game.LoadFile(folder + GameCatalogueName);
  (void)stages.LoadFile(folder + StageCatalogueName);
  SetCatalogues(std::move(game), std::move(stages));
}

void TTranslation::SetCatalogues(TextCatalogue game, TextCatalogue stages) {
  game_ = std::move(game);
  stages_ = std::move(stages);
  stages_.TransformKeys(&StageTextKey);
}

// Replaces the previous modder's catalogue as a whole, so an empty one removes it; SetCatalogues
// leaves this one in place.
void TTranslation::SetStageCatalogue(TextCatalogue catalogue) {
  modStage_ = std::move(catalogue);
  modStage_.TransformKeys(&StageTextKey);
}

std::string TTranslation::Game(std::string_view utf8, std::string_view context) const {
  if (!English()) return std::string(utf8);
  const std::string* found = context.empty() ? nullptr : game_.Find(utf8, context);
  if (!found) found = game_.Find(utf8);
  return found ? *found : std::string(utf8);
}

const std::string* TTranslation::findStage(std::string_view utf8) const {
  const std::string key = StageTextKey(utf8);
  if (const std::string* found = modStage_.Find(key)) return found;
  return stages_.Find(key);
}

std::string TTranslation::Stage(std::string_view shiftJis) const {
  if (!English()) return std::string(shiftJis);
  const std::string* found = findStage(ShiftJisToUtf8(shiftJis));
  return found ? Utf8ToShiftJis(*found) : std::string(shiftJis);
}

std::string TTranslation::Page(std::string_view shiftJis) const {
  if (!English()) return std::string(shiftJis);
  const std::string utf8 = ShiftJisToUtf8(shiftJis);
  if (const std::string* found = findStage(utf8)) return Utf8ToShiftJis(*found);
  static constexpr std::string_view Open = "「", Close = "」";
  const size_t open = utf8.find(Open);
  // The page must end in the closing bracket and have a speaker before the first opening one. The
  // two brackets are different characters and cannot overlap, so the length computed for line
  // cannot go below zero.
  if (open == std::string::npos || open == 0 || utf8.size() < Close.size() ||
      utf8.compare(utf8.size() - Close.size(), Close.size(), Close) != 0)
    return std::string(shiftJis);
  const std::string speaker = utf8.substr(0, open);
  const std::string line = utf8.substr(open + Open.size(), utf8.size() - open - Open.size() - Close.size());
  const std::string* name = findStage(speaker);
  const std::string* text = findStage(line);
  // A line without a translation leaves the whole page as written, but an unknown speaker just
  // keeps the Japanese name before the English line.
  if (!text) return std::string(shiftJis);
  return Utf8ToShiftJis((name ? *name : speaker) + ": " + *text);
}

// Makes one pass over the form, so a "%d" inside the inserted text is not filled in. A second "%d"
// or "%s" stays as written.
std::string FillIn(std::string_view form, std::string_view number, std::string_view text) {
  std::string out;
  bool numberUsed = false, textUsed = false;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == '%' && i + 1 < form.size()) {
      if (form[i + 1] == 'd' && !numberUsed) {
        out += number;
        numberUsed = true;
        ++i;
        continue;
      }
      if (form[i + 1] == 's' && !textUsed) {
        out += text;
        textUsed = true;
        ++i;
        continue;
      }
    }
    out += form[i];
  }
  return out;
}

std::vector<std::string> WrapWords(std::string_view text, size_t width, size_t maxLines) {
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  size_t at = 0;
  while (at < text.size() && lines.size() < maxLines) {
    // Each marker ends a line even when that line is empty, so "a[r][r]b" gives "a", "" and "b".
    if (text.compare(at, 3, "[r]") == 0 || text.compare(at, 3, "[R]") == 0) {
      flush();
      at += 3;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text.compare(end, 3, "[r]") != 0 &&
           text.compare(end, 3, "[R]") != 0)
      ++end;
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    if (lines.size() >= maxLines) break;
    // A word longer than a whole line is cut where the line ends.
    while (word.size() > width) {
      if (!line.empty()) flush();
      if (lines.size() >= maxLines) break;
      // At width 5, "ab cdefghij" comes out as "ab", "cdefg" and "hij"; the last piece stays in
      // word, and later words may join it.
      line = std::string(word.substr(0, width));
      word.remove_prefix(width);
      flush();
      if (lines.size() >= maxLines) break;
    }
    if (lines.size() >= maxLines) break;
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty() && lines.size() < maxLines) lines.push_back(line);
  return lines;
}
