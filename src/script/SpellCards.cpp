// The spell cards of a stage file, read with the game's own statement splitting.
#include "script/SpellCards.h"

#include <fstream>
#include <sstream>

#include "script/Prepare.h"
#include "script/ScriptFiles.h"
#include "script/ScriptText.h"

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
