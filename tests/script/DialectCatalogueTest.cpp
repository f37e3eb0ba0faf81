// The checker's catalogue of each dialect's commands against the interpreters' own command tables,
// read from their sources: a command added to or dropped from a dialect without the catalogue
// following fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "lang/DialectCatalogue.h"

namespace {

std::string Source(const std::string& file, const std::string& from = "", const std::string& to = "") {
  std::ifstream in(std::string(OW_TESTS_ROOT) + "/../" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  if (from.empty()) return all;
  const std::size_t start = all.find(from);
  if (start == std::string::npos) return {};
  return all.substr(start, all.find(to, start) - start);
}

// The keywords of a table's rows, {"KEYWORD", Match::...} or {"KEYWORD", &Handler}, and those
// tested by StartsWithKeyword("KEYWORD", ...); the two dispatching rows "BU" and "LA" left out.
std::set<std::string> TableKeywords(const std::string& source) {
  std::set<std::string> keywords;
  static const std::regex row(R"re(\{"([^"]+)", (?:Match::|&))re");
  static const std::regex tested(R"re(StartsWithKeyword\("(LA\d\d)")re");
  for (const std::regex* pattern : {&row, &tested}) {
    for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it) {
      std::string keyword = (*it)[1];
      if (keyword == "\\\\;") keyword = "\\;";
      if (keyword != "BU" && keyword != "LA") keywords.insert(keyword);
    }
  }
  return keywords;
}

std::set<std::string> CatalogueKeywords(Dialect dialect) {
  std::set<std::string> keywords;
  for (const CommandShape& command : ShapeOf(dialect).Commands) keywords.insert(std::string(command.Keyword));
  return keywords;
}

}  // namespace

TEST(DialectCatalogue, NamesExactlyTheCommandsOfEachDialect) {
  struct Case {
    Dialect dialect;
    std::string source;
  };
  const Case cases[] = {
      {Dialect::Stage, Source("src/script/ScriptRun.cpp")},
      {Dialect::Enemy, Source("src/objects/EnemyCommands.cpp")},
      {Dialect::Boss, Source("src/objects/BossCommands.cpp")},
      {Dialect::Bullet, Source("src/bullets/EnemyTamaScript.cpp")},
      {Dialect::Novel, Source("src/script/Dialogue.cpp", "NovelCommands() {", "return table;")},
      {Dialect::Adventure, Source("src/script/Dialogue.cpp", "AdventureCommands() {", "return table;")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DialectName(c.dialect)));
    const std::set<std::string> table = TableKeywords(c.source);
    ASSERT_FALSE(table.empty()) << "the command table was not found in its source";
    EXPECT_EQ(CatalogueKeywords(c.dialect), table);
  }
  EXPECT_EQ(CatalogueKeywords(Dialect::Familiar), CatalogueKeywords(Dialect::Enemy));
}
