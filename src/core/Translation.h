// The texts of the chosen language at the moment they are drawn. Japanese is the game as written:
// every lookup then gives its text back unchanged. In English the game's catalogue
// (data/Locale/en/game.mo) and the stages' (stages.mo, and a modder's catalogue beside a stage
// file) give the translation; a text without one is shown as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"
#include "core/TextCatalogue.h"

// Where the compiled catalogues of a language live, relative to the folder holding data/.
[[nodiscard]] std::string CatalogueFolder(Language language);
inline constexpr const char* GameCatalogueName = "game.mo";
inline constexpr const char* StageCatalogueName = "stages.mo";

class TTranslation {
 public:
  // Reads the compiled catalogues below dataRoot (the folder holding data/); missing ones leave
  // the English texts as the Japanese.
  void Load(const std::string& dataRoot);
  // A modder's catalogue for the stage being played; its entries come before the game's.
  void SetStageCatalogue(TextCatalogue catalogue);
  // The catalogues themselves, for tests and tools.
  void SetCatalogues(TextCatalogue game, TextCatalogue stages);

  void SetLanguage(Language language) { language_ = language; }
  [[nodiscard]] Language Current() const { return language_; }
  [[nodiscard]] bool English() const { return language_ == Language::English; }

  // A text of the game's own (menus, messages, key names), UTF-8 in and out. With a context,
  // the catalogue's entry of that msgctxt comes first (one Japanese word, two English ones).
  [[nodiscard]] std::string Game(std::string_view utf8, std::string_view context = {}) const;
  // A text of a stage (a card name, a speaker), Shift-JIS in and out as the scripts hold it.
  [[nodiscard]] std::string Stage(std::string_view shiftJis) const;
  // A dialogue page: the whole text when the catalogue has it, otherwise a page of the form
  // SPEAKER「LINE」 as "Speaker: line" from its two parts. Shift-JIS in and out.
  [[nodiscard]] std::string Page(std::string_view shiftJis) const;

 private:
  [[nodiscard]] const std::string* findStage(std::string_view utf8) const;
  Language language_ = Language::Japanese;
  TextCatalogue game_, stages_, modStage_;
};

// Script text reaches the game upper-cased (ASCII letters only) and without its ASCII spaces and
// tabs: the key a stage text is looked up by, from the text as the catalogue or the game holds
// it (UTF-8).
[[nodiscard]] std::string StageTextKey(std::string_view utf8);

// A message's form with its %d and %s filled in, in that order of the form's own (a translation
// may put them the other way round); any other % stays as it is.
[[nodiscard]] std::string FillIn(std::string_view form, std::string_view number, std::string_view text);

// Bytes of an English line of the dialogue window and the music room's panel: the Latin face is
// wider than half a full-width character, so fewer than the 56 of a Japanese line fit.
inline constexpr size_t EnglishLineBytes = 48;

// English lines of a dialogue page: broken at "[r]" markers and between words, each line at most
// width bytes, at most maxLines lines (what does not fit is dropped, as the Japanese cut drops it).
[[nodiscard]] std::vector<std::string> WrapWords(std::string_view text, size_t width, size_t maxLines);
