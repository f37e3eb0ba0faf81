// The texts a stage script shows the player, found in its source: dialogue pages ("@…;") and
// spell-card names (SETSPELLNAME('…')), each with its place. The checker and the catalogues'
// tests list them to find those without a translation; the game itself looks texts up as it
// draws them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextCatalogue.h"

struct StageText {
  enum class Kind { Page, CardName } Kind;
  std::string Text;  // UTF-8, as written
  int Line = 0;      // 1-based
  int Column = 0;    // 1-based, of the text's first byte
};

[[nodiscard]] std::vector<StageText> FindStageTexts(std::string_view utf8Source);

// A stage file's own catalogue for a language: "MyStage.en.po" beside "MyStage.txt".
[[nodiscard]] std::filesystem::path StageCataloguePath(const std::filesystem::path& stageFile,
                                                       std::string_view languageCode);
// The catalogue beside a stage file, empty when there is none or it does not read.
[[nodiscard]] TextCatalogue StageCatalogue(const std::filesystem::path& stageFile,
                                           std::string_view languageCode);
