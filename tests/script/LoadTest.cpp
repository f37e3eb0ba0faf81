// Loading a stage file and its USES units from disk, names resolved without regard to case.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestDialects.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(OW_TEST_DIR) / "fixtures";

}  // namespace

TEST(LoadStageScript, ReadsTheStageAndItsUnits) {
  CapturedErrors errors;
  TestStage stage;
  ASSERT_TRUE(LoadStageScript(3, stage.Store, stage.Procedures, kRoot));
  EXPECT_FALSE(stage.Store.empty());
  EXPECT_EQ(stage.Store[0], "USES;");
  // ENEMIES.TXT is enemies.TXT on disk and Bullets.txt is bullets.txt; missing.txt is skipped and
  // reported; the USES of a unit is not followed.
  ASSERT_EQ(stage.Procedures.Count(), 3u);
  EXPECT_EQ(stage.Procedures.NameAt(0), "ENEMYA");
  EXPECT_EQ(stage.Procedures.NameAt(1), "SPIN");
  EXPECT_EQ(stage.Procedures.NameAt(2), "MAIN");
  EXPECT_EQ(stage.Procedures.Find("ENEMYA")->SourceFile, "data/Script/enemies.TXT");
  EXPECT_EQ(stage.Procedures.Find("MAIN")->SourceFile, "data/Script/Stage3.txt");

  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].File, "data/Script/Stage3.txt");
  EXPECT_EQ(errors.Reports[0].Reason, "the unit DATA\\UNITS\\MISSING.TXT named in USES does not exist");

  stage.Frame();
  EXPECT_EQ(stage.Marks, (std::vector<int>{1}));  // MAIN calls the unit's procedure
  EXPECT_EQ(errors.Reports.size(), 1u);
}

TEST(LoadStageScript, MissingStageChangesNothing) {
  TestStage stage;
  stage.Store.push_back("KEEP;");
  stage.Procedures.Register("KEPT");
  EXPECT_FALSE(LoadStageScript(99, stage.Store, stage.Procedures, kRoot));
  EXPECT_EQ(stage.Store, (TStatementList{"KEEP;"}));
  EXPECT_EQ(stage.Procedures.Count(), 1u);
}

TEST(ResolvePathIgnoringCase, ComponentByComponent) {
  EXPECT_EQ(ResolvePathIgnoringCase("DATA\\SCRIPT\\ENEMIES.TXT", kRoot),
            kRoot / "data" / "Script" / "enemies.TXT");
  EXPECT_EQ(ResolvePathIgnoringCase("data/units/BULLETS.TXT", kRoot),
            kRoot / "data" / "units" / "bullets.txt");
  EXPECT_FALSE(ResolvePathIgnoringCase("DATA\\SCRIPT", kRoot).has_value());  // a folder is not a script
  EXPECT_FALSE(ResolvePathIgnoringCase("DATA\\NOPE\\X.TXT", kRoot).has_value());
  EXPECT_FALSE(ResolvePathIgnoringCase("", kRoot).has_value());
  EXPECT_TRUE(LoadUnit("data\\UNITS\\bullets.TXT", *std::make_unique<TProcedureTable>(), kRoot));
  EXPECT_FALSE(LoadUnit("data\\UNITS\\none.TXT", *std::make_unique<TProcedureTable>(), kRoot));
}
