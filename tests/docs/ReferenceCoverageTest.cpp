// The script reference cannot drift from the game: every keyword of every dialect's command table,
// opening-block key, named value and function is read from the game's own source, where the
// table is written, and must appear in the reference's section for that dialect, written as code
// (`KEYWORD...`). A table that moves or is renamed fails here too, by its anchor. The limits the
// reference states are the game's constants.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceExamples.h"
#include "lang/Evaluate.h"
#include "lang/Prepare.h"
#include "lang/Walker.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"

namespace {

// Where a table lies in the source (the text that starts it; the table or function body is the
// braced block that follows) and the section of the reference that documents it.
struct TableSource {
  const char* File;
  const char* Anchor;
  const char* Section;
};

constexpr TableSource kTables[] = {
    {"src/lang/Walker.h", "JumpRows() {", "3. Statements and control flow"},
    {"src/lang/Walker.h", "LoopingControlRows() {", "3. Statements and control flow"},
    {"src/lang/Walker.h", "AssignmentRow() {", "3. Statements and control flow"},
    {"src/lang/Evaluate.cpp", "ScriptEvaluator::CallBuiltinOrDialect(", "4. Expressions"},
    {"src/script/ScriptRun.cpp", "ScriptCommand<OpeningHost>> Commands() {", "Stage commands"},
    {"src/script/ScriptRun.cpp", "int SetShotMode(const ScriptLine& line) {", "Stage commands"},
    {"src/script/ScriptRun.cpp", "TScriptRun::Commands() {", "Stage commands"},
    {"src/script/ScriptRun.cpp", "kStageValueNames = {", "Stage names"},
    {"src/script/ScriptRun.cpp", "TScriptRun::RankValue(", "Stage names"},
    {"src/objects/Enemy.cpp", "HeaderKey keys[] = {", "7.1 The opening block"},
    {"src/objects/EnemyCommands.cpp", "TEnemy::Commands() {", "7.2 Enemy commands"},
    {"src/objects/EnemyCommands.cpp", "TEnemy::BulletCommand(", "7.2 Enemy commands"},
    {"src/objects/EnemyCommands.cpp", "TEnemy::LaserCommand(", "7.2 Enemy commands"},
    {"src/objects/Enemy.cpp", "bool TEnemy::GetValue(", "7.3 Enemy names"},
    {"src/objects/Enemy.cpp", "bool TEnemy::CallFunction(", "7.4 Enemy functions"},
    {"src/objects/ObjectContext.cpp", "bool CallAngleToPlayerFunction(", "7.4 Enemy functions"},
    {"src/objects/EnemyBoss.cpp", "HeaderKey keys[] = {", "8. Bosses"},
    {"src/objects/BossCommands.cpp", "TBoss::Commands() {", "Boss commands"},
    {"src/objects/EnemyBoss.cpp", "bool TBoss::GetValue(", "Boss names"},
    {"src/bullets/EnemyTamaScript.cpp", "TEnemyTamaScript::Commands() {", "10.1 Scripted bullet commands"},
    {"src/bullets/EnemyTama.h", "ValueNames = {", "10.2 Scripted bullet names"},
    {"src/bullets/EnemyTamaScript.cpp", "bool TEnemyTamaScript::GetValue(", "10.2 Scripted bullet names"},
    {"src/objects/ObjectContext.cpp", "bool CallAngleToPlayerFunction(", "10.2 Scripted bullet names"},
    {"src/script/Dialogue.cpp", "TDialogueScenes::NovelCommands() {", "Novel scene statements"},
    {"src/script/Dialogue.cpp", "TDialogueScenes::AdventureCommands() {", "Adventure scene statements"},
};

// Keywords in the tables that authors never write: the end marker the preparation puts at the
// end of a FOR block, and the BU and LA rows whose members (BU01, LA01, ...) are tables of their own.
const std::set<std::string> kNotWritten = {"END(", "BU", "LA"};

// The source text without comments, so that quoted words in them are not taken for keywords.
std::string WithoutComments(const std::string& source) {
  std::string out;
  bool inString = false, inChar = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (!inString && !inChar && c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
      continue;
    }
    if ((inString || inChar) && c == '\\' && i + 1 < source.size()) {
      out += c;
      out += source[++i];
      continue;
    }
    if (!inChar && c == '"') inString = !inString;
    if (!inString && c == '\'') inChar = !inChar;
    out += c;
  }
  return out;
}

// The braced block that follows the anchor: the table, or the function's body.
std::optional<std::string> BlockAfter(const std::string& source, std::string_view anchor) {
  const std::size_t at = source.find(anchor);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t open = source.find('{', at);
  if (open == std::string::npos) return std::nullopt;
  int depth = 0;
  bool inString = false, inChar = false;
  for (std::size_t i = open; i < source.size(); ++i) {
    const char c = source[i];
    if ((inString || inChar) && c == '\\') {
      ++i;
      continue;
    }
    if (!inChar && c == '"') inString = !inString;
    if (!inString && c == '\'') inChar = !inChar;
    if (inString || inChar) continue;
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return source.substr(open, i - open + 1);
  }
  return std::nullopt;
}

// The script keywords among the string literals of a block: upper-case words, "@", "\;", ":=",
// "X:=" and the like. Messages (with lower-case letters) are not keywords.
std::vector<std::string> KeywordsIn(const std::string& block) {
  std::vector<std::string> keywords;
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (block[i] != '"') continue;
    std::string literal;
    std::size_t j = i + 1;
    for (; j < block.size() && block[j] != '"'; ++j) {
      if (block[j] == '\\' && j + 1 < block.size()) ++j;  // "\\;" is the statement \;
      literal += block[j];
    }
    i = j;
    const bool keyword =
        !literal.empty() &&
        literal.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@\\;:=( ") == std::string::npos;
    if (keyword && !kNotWritten.count(literal)) keywords.push_back(literal);
  }
  return keywords;
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The section of the reference under the heading with this text, down to the next heading of the
// same or a higher level.
std::optional<std::string> Section(const std::string& reference, std::string_view title) {
  std::istringstream lines(reference);
  std::string section;
  int level = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t hashes = line.find_first_not_of('#');
    const bool heading = hashes != 0 && hashes != std::string::npos && line[hashes] == ' ';
    if (heading && level > 0 && int(hashes) <= level) break;
    if (level > 0) section += line + "\n";
    if (heading && level == 0 && std::string_view(line).substr(hashes + 1) == title) level = int(hashes);
  }
  if (level == 0) return std::nullopt;
  return section;
}

// Whether the section shows the keyword as code: `KEYWORD` or `KEYWORD(...)`, the keyword not
// followed by more of a word (`MOVE` is not found in `MOVETO(...)`). Keywords without a letter
// (":=", "@") are looked for as they are.
bool Documents(const std::string& section, const std::string& keyword) {
  std::string word = keyword;
  while (!word.empty() && (word.back() == ' ' || word.back() == '(' || word.back() == ';') &&
         word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos && IsWordChar(word.front()))
    word.pop_back();
  if (word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
    return section.find(word) != std::string::npos;
  const std::string code = "`" + word;
  for (std::size_t at = section.find(code); at != std::string::npos; at = section.find(code, at + 1)) {
    const std::size_t after = at + code.size();
    if (!IsWordChar(word.back()) || after >= section.size() || !IsWordChar(section[after])) return true;
  }
  return false;
}

const std::string& Reference() {
  static const std::string text = reference::ReadTextFile(reference::ReferencePath());
  return text;
}

void PrintTo(const TableSource& table, std::ostream* out) {
  *out << table.File << ", " << table.Anchor;
}

class TableInReference : public ::testing::TestWithParam<TableSource> {};

TEST_P(TableInReference, EveryKeywordIsDocumentedInItsSection) {
  const TableSource& table = GetParam();
  const std::string source =
      WithoutComments(reference::ReadTextFile(reference::RepositoryRoot() / table.File));
  const auto block = BlockAfter(source, table.Anchor);
  ASSERT_TRUE(block) << table.File << " has no \"" << table.Anchor
                     << "\" any more: point this test at where the table went";
  const std::vector<std::string> keywords = KeywordsIn(*block);
  ASSERT_FALSE(keywords.empty()) << "no keyword found after \"" << table.Anchor << "\" in " << table.File;
  const auto section = Section(Reference(), table.Section);
  ASSERT_TRUE(section) << "docs/scripting.md has no section \"" << table.Section << "\"";
  for (const std::string& keyword : keywords) {
    EXPECT_TRUE(Documents(*section, keyword))
        << "\"" << keyword << "\" (" << table.File << ", " << table.Anchor
        << ") is missing from the section \"" << table.Section << "\" of docs/scripting.md";
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, TableInReference, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableSource>& test) {
                           std::string name = std::to_string(test.index) + "_";
                           for (const char* c = test.param.Anchor; *c; ++c)
                             if (IsWordChar(*c)) name += *c;
                           return name;
                         });

// The reading itself: a table, a function body with a message, an escaped statement.
TEST(ReferenceReading, FindsKeywordsOfTablesAndFunctionsButNotMessages) {
  const std::string source = WithoutComments(R"(
// "COMMENTED" is not read
Table T::Commands() {
  static const auto table = {{
      {"SETX", Match::Prefix}, {"\\;", Match::Prefix},  // "ALSONOT"
      {"X:=", Match::Prefix}, {"END(", Match::Prefix},
  }};
}
bool T::GetValue(std::string_view name) {
  if (name == "COUNT") return true;
  throw ScriptError("COUNT is not a message");
}
)");
  EXPECT_EQ(KeywordsIn(*BlockAfter(source, "T::Commands() {")),
            (std::vector<std::string>{"SETX", "\\;", "X:="}));
  EXPECT_EQ(KeywordsIn(*BlockAfter(source, "T::GetValue(")), (std::vector<std::string>{"COUNT"}));
  EXPECT_FALSE(BlockAfter(source, "T::Missing("));
}

TEST(ReferenceReading, DocumentsNeedsTheWholeWordAsCode) {
  const std::string section = "| `MOVETO(speed)` | ... |\n`IF condition` and `@text;` and `X:=`, a := b";
  EXPECT_TRUE(Documents(section, "MOVETO"));
  EXPECT_FALSE(Documents(section, "MOVE"));  // only as part of MOVETO
  EXPECT_TRUE(Documents(section, "IF "));
  EXPECT_TRUE(Documents(section, "@"));
  EXPECT_TRUE(Documents(section, "X:="));
  EXPECT_TRUE(Documents(section, ":="));
  EXPECT_FALSE(Documents(section, "SETX"));
}

TEST(ReferenceReading, SectionsEndAtTheNextHeadingOfTheirLevel) {
  const std::string text = "## 7. Enemies\nA\n### 7.1 Sub\nB\n## 8. Bosses\nC\n";
  EXPECT_EQ(*Section(text, "7. Enemies"), "A\n### 7.1 Sub\nB\n");
  EXPECT_EQ(*Section(text, "7.1 Sub"), "B\n");
  EXPECT_FALSE(Section(text, "9. Familiars"));
}

// ---- The limits

std::string WithThousands(long long n) {
  std::string digits = std::to_string(n);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
  return digits;
}

TEST(ReferenceLimits, AreTheGamesOwn) {
  const auto section = Section(Reference(), "13. Limits");
  ASSERT_TRUE(section);
  const long long limits[] = {
      (long long)ObjectContext::MaxBullets,
      (long long)ObjectContext::MaxLasers,
      (long long)ObjectContext::MaxEnemies,
      (long long)TEnemyControl::MaxItems,
      kDefaultCallDepthLimit,
      kDefaultStatementLimit,
      (long long)kMaxExpressionLength,
      kMaxExpressionNesting,
      (long long)kMaxStatementLength,
      kPreparationWorkLimit,
  };
  for (long long limit : limits)
    EXPECT_NE(section->find("| " + WithThousands(limit) + " "), std::string::npos)
        << WithThousands(limit) << " is not among the limits of docs/scripting.md";
}

}  // namespace
