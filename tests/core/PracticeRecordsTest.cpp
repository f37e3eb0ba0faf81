// The card practice's records in the settings file: read back as written, only cards with
// something to keep written, saved on their own without touching the rest of the file, and never
// into a file that does not exist.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/ScratchFolder.h"
#include "core/IniFile.h"
#include "core/PracticeRecords.h"
#include "core/Settings.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Stage and card both count from 1, with the last number included. Anything outside gives a null
// pointer, so a caller with unchecked numbers must test it before use.
TEST(PracticeRecords, TheRangeOfCardsIsChecked) {
  TPracticeRecords r;
  EXPECT_NE(r.Card(1, 1), nullptr);
  EXPECT_NE(r.Card(PracticeStageCount, PracticeCardSlots), nullptr);
  EXPECT_EQ(r.Card(0, 1), nullptr);
  EXPECT_EQ(r.Card(PracticeStageCount + 1, 1), nullptr);
  EXPECT_EQ(r.Card(1, 0), nullptr);
  EXPECT_EQ(r.Card(1, PracticeCardSlots + 1), nullptr);
}

TEST(PracticeRecords, TheShutdownWriteKeepsThemAndReadsThemBack) {
  testsupport::ScratchFolder folder("practice");
  const auto path = folder.Path() / "information.ini";
  std::ofstream(path) << "[Screen]\nFullScreen=0\n";
  TSettings s;
  *s.Practice.Card(2, 3) = {.Met = true, .Attempts = 12, .Captures = 7};
  // This card was met but never tried; being met is enough to have it written.
  s.Practice.Card(5, 1)->Met = true;
  ASSERT_TRUE(WriteSettings(path.string(), s, 0, 0));
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("[Practice]"), std::string::npos);
  // Key names carry the stage first and then the card, so card 3 of stage 2 is 2_3.
  EXPECT_NE(text.find("Attempts2_3=12"), std::string::npos);
  EXPECT_NE(text.find("Captures2_3=7"), std::string::npos);
  EXPECT_NE(text.find("Met5_1=1"), std::string::npos);
  EXPECT_EQ(text.find("Met1_1"), std::string::npos) << "a card never met nor tried is left out";
  // Cards left out of the file must read back as untouched ones, or the whole records would not
  // compare equal.
  EXPECT_EQ(ReadSettings(path.string()).Practice, s.Practice);
}

TEST(PracticeRecords, SavingPutsOnlyTheSectionIntoAnExistingFile) {
  testsupport::ScratchFolder folder("practice");
  const auto path = folder.Path() / "information.ini";
  TPracticeRecords r;
  // An attempt is recorded without the card being marked as met, so the count alone must get it
  // saved.
  r.Card(1, 2)->Attempts = 1;
  EXPECT_FALSE(SavePracticeRecords(path.string(), r));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file is never created";

  // The old count of 0 is already there, so the save has to replace a value and not just add the
  // section.
  std::ofstream(path) << "[Score]\nScore1_1_1=900\n[Practice]\nAttempts1_2=0\n";
  ASSERT_TRUE(SavePracticeRecords(path.string(), r));
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("Score1_1_1=900"), std::string::npos);
  EXPECT_NE(text.find("Attempts1_2=1"), std::string::npos);
  // That key belongs to the shutdown write, so its absence shows that the two ways of saving stay
  // apart.
  EXPECT_EQ(text.find("AllTime"), std::string::npos) << "nothing of the shutdown write";
}

}  // namespace
