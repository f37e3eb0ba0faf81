// The spell cards of a stage file, read with the game's own statement splitting.
#include "lang/SpellCards.h"

#include <fstream>
#include <sstream>

#include "lang/Prepare.h"
#include "lang/ScriptFiles.h"
#include "lang/ScriptText.h"

std::vector<std::string> ListSpellCardNames(int stageNumber, const std::filesystem::path& root) {
  std::vector<std::string> names;
  const auto file = FindStageScript(stageNumber, root);
  if (!file) return names;
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& statement : SplitScriptText(text.str())) {
    if (!StartsWithKeyword("SETSPELLNAME", statement)) continue;
    names.emplace_back(FieldBetweenView(statement, "'", "'", 1));
  }
  return names;
}
