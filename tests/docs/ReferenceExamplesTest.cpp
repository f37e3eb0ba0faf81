// Every example block of the script reference prepares and runs in the game without a script
// error, and does what its fence says (an enemy block makes an enemy, a novel block opens a
// scene, ...). The extraction itself is pinned by a small table, and the stage files it makes are
// written out for orbweave_check (cmake/CheckReferenceExamples.cmake).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "ReferenceExamples.h"
#include "bullets/EnemyTamaScript.h"
#include "common/GameWorld.h"
#include "core/TextEncoding.h"
#include "lang/ScriptErrors.h"

namespace reference {
void PrintTo(const Example& example, std::ostream* out) {
  *out << "docs/scripting.md:" << example.Line;
}
}  // namespace reference

namespace {

using reference::Example;

std::vector<Example> ReferenceExamples() {
  return reference::ExtractExamples(reference::ReadTextFile(reference::ReferencePath()));
}

std::string Described(const std::vector<ScriptErrorReport>& reports) {
  std::string text;
  for (const ScriptErrorReport& r : reports) text += "  " + FormatScriptErrorLine(r) + "\n";
  return text;
}

// ---- The extraction

constexpr std::string_view kMarkdown = R"(# A page
```sh
orbweave --stage x.txt
```
```
IF OPENING THEN BEGIN
```
```orbweave
TYPE
PROCEDURE MAIN;
END;
```
text
```orbweave enemy
PROCEDURE FLYER;
BEGIN
  MOVE(1, 90);
END;

procedure Helper(A: SINGLE);
BEGIN
END;
```
```orbweave bullet
PROCEDURE SPARK;
BEGIN
END;
```
)";

TEST(ReferenceExtraction, TakesOnlyOrbweaveBlocksWithTheirKindAndLine) {
  const std::vector<Example> examples = reference::ExtractExamples(kMarkdown);
  ASSERT_EQ(examples.size(), 3u);
  EXPECT_EQ(examples[0].Line, 8);
  EXPECT_EQ(examples[0].Kind, "");
  EXPECT_EQ(examples[0].Text, "TYPE\nPROCEDURE MAIN;\nEND;\n");
  EXPECT_EQ(examples[1].Line, 14);
  EXPECT_EQ(examples[1].Kind, "enemy");
  EXPECT_EQ(examples[2].Kind, "bullet");
  EXPECT_EQ(reference::ProcedureNames(examples[1].Text), (std::vector<std::string>{"FLYER", "HELPER"}));
}

TEST(ReferenceExtraction, CompleteFilesStayAsWritten) {
  const std::vector<Example> examples = reference::ExtractExamples(kMarkdown);
  EXPECT_EQ(reference::StageFileOf(examples[0]), examples[0].Text);
}

TEST(ReferenceExtraction, WrapsProceduresIntoAStageThatUsesTheFirst) {
  const std::vector<Example> examples = reference::ExtractExamples(kMarkdown);
  const std::string enemy = reference::StageFileOf(examples[1]);
  // Every header declared, the block, OPENING and a MAIN that makes the first procedure.
  EXPECT_NE(enemy.find("TYPE\nPROCEDURE FLYER;\nprocedure Helper(A: SINGLE);\nPROCEDURE OPENING;\n"
                       "PROCEDURE MAIN;\nEND;\n"),
            std::string::npos)
      << enemy;
  EXPECT_NE(enemy.find("IMPLEMENTATION\n\n" + examples[1].Text), std::string::npos);
  EXPECT_NE(enemy.find("IF TIME = 1 THEN CREATEENEMY(FLYER);"), std::string::npos);
  // A bullet is fired by an enemy of the wrapper's own.
  const std::string bullet = reference::StageFileOf(examples[2]);
  EXPECT_NE(bullet.find("IF TIME = 1 THEN CREATEENEMY(SNIPPETSHOOTER);"), std::string::npos) << bullet;
  EXPECT_NE(bullet.find("CREATEBULLET(SPARK, 200, 100, 90);"), std::string::npos);
}

TEST(ReferenceExtraction, RefusesUnclosedBlocksAndUnknownKinds) {
  EXPECT_THROW((void)reference::ExtractExamples("```orbweave\nTYPE\n"), std::runtime_error);
  EXPECT_THROW((void)reference::ExtractExamples("```orbweave monster\n```\n"), std::runtime_error);
}

TEST(ReferenceExtraction, TheReferenceShowsEveryKind) {
  std::set<std::string> kinds;
  for (const Example& example : ReferenceExamples()) kinds.insert(example.Kind);
  for (const char* kind : {"", "stage", "enemy", "boss", "familiar", "bullet", "novel", "adventure"})
    EXPECT_TRUE(kinds.count(kind)) << "no example of kind \"" << kind << "\"";
}

// ---- Every example plays

class ReferenceExampleRuns : public worldtest::GameWorld, public ::testing::WithParamInterface<Example> {};

// Long enough for each example to act (the boss's scene, its cards' first frames).
constexpr int kFrames = 600;

TEST_P(ReferenceExampleRuns, PreparesAndRunsWithoutScriptErrors) {
  const Example& example = GetParam();
  // The game reads Shift-JIS, as the build makes of content/.
  LoadStage(Utf8ToShiftJis(reference::StageFileOf(example)));
  EXPECT_TRUE(errors.Reports.empty()) << "at load:\n" << Described(errors.Reports);
  for (const std::string& name : reference::ProcedureNames(example.Text))
    EXPECT_NE(runner.Procedures.Find(name), nullptr) << name << " has no body";

  ParkShip(200, 430);
  Hold({Key::Ctrl});  // dialogue pages turn every 4 frames
  bool made = false, scene = false, bullet = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    players.Player.InvincibleTimer = 10;  // the ship must not end the run
    Frame();
    made = made || !enemies.Enemies.empty();
    scene = scene || runner.Mode == RunnerMode::ModeNovel || runner.Mode == RunnerMode::ModeAdv;
    bullet = bullet || !BulletsOf<TEnemyTamaScript>().empty();
  }
  EXPECT_TRUE(errors.Reports.empty()) << "while running:\n" << Described(errors.Reports);
  const std::string& kind = example.Kind;
  if (kind == "enemy" || kind == "boss" || kind == "familiar") {
    EXPECT_TRUE(made) << "the " << kind << " was never made";
  }
  if (kind == "novel" || kind == "adventure") {
    EXPECT_TRUE(scene) << "no scene was shown";
  }
  if (kind == "bullet") {
    EXPECT_TRUE(bullet) << "no scripted bullet was made";
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceExampleRuns, ::testing::ValuesIn(ReferenceExamples()),
                         [](const ::testing::TestParamInfo<Example>& test) {
                           return reference::ExampleName(test.param);
                         });

// ---- The files for orbweave_check

// Writes each example's stage file (UTF-8) to <build>/reference-examples/<name>.txt, or to the
// folder ORBWEAVE_EXAMPLES_OUT names, for the check that runs orbweave_check over them.
TEST(ReferenceExampleFiles, AreWrittenForTheChecker) {
  const char* out = std::getenv("ORBWEAVE_EXAMPLES_OUT");
  const std::filesystem::path folder =
      out && *out ? std::filesystem::path(out) : std::filesystem::path(OW_BINARY_DIR) / "reference-examples";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<Example> examples = ReferenceExamples();
  for (const Example& example : examples) {
    std::ofstream(folder / (reference::ExampleName(example) + ".txt"), std::ios::binary)
        << reference::StageFileOf(example);
  }
  std::size_t written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) written += entry.is_regular_file();
  EXPECT_EQ(written, examples.size());
}

}  // namespace
