// The mistakes stage writers make most, each in a fixture that differs from a clean stage in that
// one mistake: the checker finds it at its line and column with its wording, and says nothing of
// the clean stage (in UTF-8 or Shift-JIS).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "lang/ScriptCheckFile.h"
#include "lang/ScriptMistakes.h"
#include "lang/StageOwnFiles.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(OW_TEST_DIR) / "fixtures" / "mistakes";

// The file is read in binary so that its bytes reach the checker unchanged; the encoding fixtures
// depend on that. A fixture that cannot be opened is checked as an empty text.
CheckedFile CheckFixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  CheckedFile checked;
  CheckScriptBytes(bytes.str(), name, kFixtures, {}, checked);
  return checked;
}

// Joins the reports, one per line, for the failure messages, so that a failed count shows what was
// found. With no reports the result is empty.
std::string Said(const CheckedFile& checked) {
  std::string all;
  for (const ScriptErrorReport& report : checked.Reports) all += FormatScriptErrorLine(report) + "\n";
  return all;
}

// A stage text whose enemy FAIRY runs `line` (on line 13).
std::string EnemyRunning(const std::string& line) {
  return "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE FAIRY;\nEND;\nIMPLEMENTATION\n"
         "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\n  IF TIME = 1 THEN "
         "CREATEENEMY(FAIRY);\nEND;\n"
         "PROCEDURE FAIRY;\nBEGIN\n" +
         line + "\nEND;\n";
}

}  // namespace

TEST(CheckMistakes, EachFixtureGivesItsOneFinding) {
  // Place is line and column, both counted from 1; {0, 0} stands for a finding about the file as a
  // whole, as for UTF-16. The wording needs to be only a part of the reason given.
  struct Case {
    const char* file;
    SourcePlace place;
    Severity level;
    const char* wording;
  };
  const Case cases[] = {
      {"long_word.txt",
       {29, 21},
       Severity::Error,
       "MOVETOWTIHTIME is read as MOVETO; the letters WTIHTIME are ignored — did you mean MOVETOWITHTIME?"},
      {"long_word_2.txt",
       {29, 21},
       Severity::Error,
       "MOVETOWITHTME is read as MOVETO; the letters WITHTME are ignored — did you mean MOVETOWITHTIME?"},
      {"long_word_meant.txt",
       {36, 23},
       Severity::Warning,
       "DESTROYY is read as DESTROY; the letters Y are ignored"},
      {"shot_mode.txt", {12, 3}, Severity::Error, "VERTICLE changes nothing — did you mean VERTICAL?"},
      {"missing_semicolon.txt",
       {18, 34},
       Severity::Error,
       "no \";\" at the end of this line: the statement runs on into line 19"},
      {"unclosed_quote.txt", {45, 18}, Severity::Error, "this quote is never closed"},
      {"loop_bound.txt",
       {31, 5},
       Severity::Error,
       "the loop runs 100,000,001 times, past the 1,000,000 statements"},
      {"enemy_picture.txt",
       {27, 48},
       Severity::Error,
       "small enemy picture 9 is outside the game's small enemy pictures, 0–4"},
      {"bullet_picture.txt",
       {32, 7},
       Severity::Error,
       "bullet picture 140 is outside the game's bullet pictures, 0–130"},
      {"back_picture.txt",
       {17, 20},
       Severity::Error,
       "background picture 77 is outside the game's background pictures, 0–61"},
      {"sound.txt", {35, 22}, Severity::Error, "sound effect 31 is outside the game's sound effects, 0–20"},
      {"stage_command.txt",
       {35, 22},
       Severity::Error,
       "SETBACKGRAPHIC2 is a stage command; enemies cannot use it"},
      {"latin1.txt", {45, 30}, Severity::Error, "the byte 0xE0 here is read as half of a Japanese character"},
      {"utf16.txt",
       {0, 0},
       Severity::Error,
       "saved as UTF-16, which the game does not read (save it as UTF-8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CheckedFile checked = CheckFixture(c.file);
    // Exactly one report is allowed, so a mistake that also sets off a second finding fails.
    // ASSERT leaves the whole test at the first wrong count, which keeps front() from being called
    // on an empty list.
    ASSERT_EQ(checked.Reports.size(), 1u) << Said(checked);
    const ScriptErrorReport& report = checked.Reports.front();
    EXPECT_EQ(report.Place, c.place) << Said(checked);
    EXPECT_EQ(report.Level, c.level) << Said(checked);
    EXPECT_NE(report.Reason.find(c.wording), std::string::npos) << Said(checked);
  }
}

TEST(CheckMistakes, TheCleanStageInEitherEncodingHasNothingToSay) {
  for (const char* file : {"clean.txt", "shift_jis.txt"}) {
    SCOPED_TRACE(file);
    const CheckedFile checked = CheckFixture(file);
    // No reports alone would not be enough: Stage must also be true, so the silence cannot come
    // from a text that was not taken for a stage.
    EXPECT_TRUE(checked.Stage);
    EXPECT_EQ(checked.Reports.size(), 0u) << Said(checked);
  }
}

TEST(CheckMistakes, CommandWordsLongerThanTheirCommand) {
  struct Case {
    const char* line;
    const char* wording;  // empty: nothing said
    Severity level;
  };
  // The longest command that begins the word wins: MOVETOWITHTIMES is read as MOVETOWITHTIME and
  // not as MOVETO. Over-long words are warnings here, even SETXY with its two suggestions. The
  // last three rows are correct commands; their level is never compared.
  const Case cases[] = {
      {"  BU011(2, 90, 12);", "BU011 is read as BU01; the letters 1 are ignored", Severity::Warning},
      {"  CREATETUKAIMAA(FAIRY);", "CREATETUKAIMAA is read as CREATETUKAIMA", Severity::Warning},
      {"  MOVEONN(1, 2, 3);", "MOVEONN is read as MOVEON", Severity::Warning},
      {"  MOVETOO(1, 2, 3);", "MOVETOO is read as MOVETO", Severity::Warning},
      {"  MOVETOWITHTIMES(1, 2, 3);", "MOVETOWITHTIMES is read as MOVETOWITHTIME", Severity::Warning},
      {"  SETXY(1);", "SETXY is read as SETX; the letters Y are ignored — did you mean SETX or SETY?",
       Severity::Warning},
      {"  MOVETOWITHTIME(1, 2, 3);", "", Severity::Error},
      {"  BU01(2, 90, 12);", "", Severity::Error},
      {"  DESTROY;", "", Severity::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CheckedFile checked;
    CheckScriptBytes(EnemyRunning(c.line), "t.txt", ".", {}, checked);
    if (std::string(c.wording).empty()) {
      EXPECT_EQ(checked.Reports.size(), 0u) << Said(checked);
      continue;
    }
    ASSERT_EQ(checked.Reports.size(), 1u) << Said(checked);
    // Column 3 is where the command word starts, after the two spaces that each line begins with.
    EXPECT_EQ(checked.Reports[0].Place, (SourcePlace{16, 3}));
    EXPECT_EQ(checked.Reports[0].Level, c.level);
    EXPECT_NE(checked.Reports[0].Reason.find(c.wording), std::string::npos) << Said(checked);
  }
}

TEST(CheckMistakes, StageCommandsWithTheirWordingInTheStage) {
  // In the stage the longer words: CLEANBULLETS is CLEANBULLET, SETBACKGRAPHIC11 is SETBACKGRAPHIC1.
  const std::string stage =
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nEND;\n"
      "PROCEDURE MAIN;\nBEGIN\n  IF TIME = 1 THEN CLEANBULLETS;\n  IF TIME = 2 THEN SETBACKGRAPHIC11(2, 0, "
      "255);\n"
      "  IF TIME = 3 THEN SETMUSIC(11);\nEND;\n";
  CheckedFile checked;
  CheckScriptBytes(stage, "t.txt", ".", {}, checked);
  // Three separate mistakes must give three reports, in the order of the text. Each is placed at
  // column 20, where the command after THEN starts, also for SETMUSIC, whose fault lies in its
  // argument.
  ASSERT_EQ(checked.Reports.size(), 3u) << Said(checked);
  EXPECT_EQ(checked.Reports[0].Place, (SourcePlace{11, 20}));
  EXPECT_NE(checked.Reports[0].Reason.find("CLEANBULLETS is read as CLEANBULLET"), std::string::npos);
  EXPECT_EQ(checked.Reports[1].Place, (SourcePlace{12, 20}));
  EXPECT_NE(checked.Reports[1].Reason.find("SETBACKGRAPHIC11 is read as SETBACKGRAPHIC1"), std::string::npos);
  EXPECT_EQ(checked.Reports[2].Place, (SourcePlace{13, 20}));
  EXPECT_NE(checked.Reports[2].Reason.find("music 11 is outside the game's musics, 0–10"), std::string::npos);
}

TEST(CheckMistakes, LinesThatRunOnOnPurposeAreNotMissingTheirSemicolon) {
  // Four ways of going on without a semicolon: THEN on the next line, arguments split after a
  // comma (twice), a line ending in BEGIN, and a statement with END behind it on the same line. A
  // check that looked at line ends alone would report them.
  const std::string stage =
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE FAIRY;\nEND;\nIMPLEMENTATION\n"
      "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\n  IF TIME = 1\n  THEN "
      "CREATEENEMY(FAIRY);\nEND;\n"
      "PROCEDURE FAIRY;\nBEGIN\n  BU20(3, 90, 20, 0, 0,\n    60, 90, 2, 72);\n  BU01(2,\n 90, 12);\n"
      "  IF COUNT = 9 THEN BEGIN\n    BU01(1, 2, 3); END;\nEND;\n";
  CheckedFile checked;
  CheckScriptBytes(stage, "t.txt", ".", {}, checked);
  EXPECT_EQ(checked.Reports.size(), 0u) << Said(checked);
}

TEST(CheckMistakes, TheTablesAreTheGames) {
  // Last is the highest number allowed and counting starts at 0, hence the + 1: small enemy
  // pictures 0–4 make 5 slots. The checker keeps its own ranges, so a table that grows in the game
  // has to grow there too.
  EXPECT_EQ(kSmallEnemyPictures.Last + 1, TextureSlotCount(TextureKind::EnemySmall));
  EXPECT_EQ(kBossPictures.Last + 1, TextureSlotCount(TextureKind::EnemyBoss));
  EXPECT_EQ(kBulletPictures.Last + 1, TextureSlotCount(TextureKind::Bullet));
  EXPECT_EQ(kElsePictures.Last + 1, TextureSlotCount(TextureKind::Else));
  EXPECT_EQ(kBackPictures.Last + 1, TextureSlotCount(TextureKind::Back));
  EXPECT_EQ(kSoundEffects.Last + 1, SoundListCount);
}

TEST(CheckMistakes, NearestCommandsByEditDistance) {
  // Two neighbouring letters in the wrong order count as one edit, not as two replacements. MOVETO
  // is 8 away from MOVETOWITHTIME, one for each letter to be added.
  EXPECT_EQ(EditDistance("WTIH", "WITH"), 1u);
  EXPECT_EQ(EditDistance("MOVETO", "MOVETOWITHTIME"), 8u);
  EXPECT_EQ(EditDistance("", "ABC"), 3u);
  const DialectShape* enemy[] = {&ShapeOf(Dialect::Enemy)};
  const std::vector<std::string_view> nearest = NearestCommands("SETZ", enemy);
  // SETX and SETY are both one letter away, and equally near commands are all returned. A word
  // with nothing near it gives an empty list, and so no suggestion.
  EXPECT_EQ(nearest, (std::vector<std::string_view>{"SETX", "SETY"}));
  EXPECT_TRUE(NearestCommands("FIRERING", enemy).empty());
}

// A stage's own folder: its files named and made as the game reads them, and the music it brings
// allowed to SETMUSIC beyond the game's pieces.
TEST(CheckMistakes, AStagesOwnFolder) {
  const std::filesystem::path root = std::filesystem::path(OW_BINARY_DIR) / "check-own-folder";
  // Anything left by a run that was broken off would add findings of its own, so the folder is
  // cleared first.
  std::filesystem::remove_all(root);
  // The folder belongs to the stage by its name: Lantern beside Lantern.txt.
  const std::filesystem::path own = root / "Lantern";
  std::filesystem::create_directories(own / "Graphic" / "Back");
  std::filesystem::create_directories(own / "Graphic" / "Else");
  std::filesystem::create_directories(own / "Music" / "BGM");
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the checker looks. It creates no folders; those must exist already.
  auto write = [](const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  };
  // A BMP header of 4 x 4 pixels (the checker reads no further), and one of 9000 x 4.
  std::string bmp(54, '\0');
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 4, bmp[22] = 4, bmp[26] = 1, bmp[28] = 24;
  std::string wide = bmp;
  // The width is stored low byte first: 9000 is 35 × 256 + 40, so 40 goes into byte 18 and 35 into
  // byte 19. The height stays 4, which leaves the width as the one side beyond 8192.
  wide[18] = char(9000 & 0xFF), wide[19] = char(9000 >> 8);
  write(own / "Graphic" / "Back" / "7.bmp", bmp);
  write(own / "Graphic" / "Back" / "70.bmp", bmp);
  write(own / "Graphic" / "Else" / "3.bmp", wide);
  write(own / "Graphic" / "Else" / "4.bmp", "GIF89a");
  write(own / "Graphic" / "title.bmp", bmp);
  // Piece 12 begins with the mark of an Ogg file and is accepted, which makes SETMUSIC(12) valid
  // below. Piece 14 lacks that mark, and nothing brings a piece 13.
  write(own / "Music" / "BGM" / "12.ogg", "OggS and the rest");
  write(own / "Music" / "BGM" / "14.ogg", "RIFF");
  const std::string stage =
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nEND;\n"
      "PROCEDURE MAIN;\nBEGIN\n  IF TIME = 1 THEN SETMUSIC(12);\n  IF TIME = 2 THEN SETMUSIC(13);\nEND;\n";
  CheckedFile checked;
  // The stage text is never written to disk; its path tells the checker where to look for the
  // folder beside it.
  CheckScriptBytes(stage, (root / "Lantern.txt").string(), root, {}, checked);
  std::vector<std::string> said;
  for (const ScriptErrorReport& report : checked.Reports)
    said.push_back(std::filesystem::path(report.File).filename().string() + ": " + report.Reason);
  // The order in which a folder's files are listed is not fixed, so the findings are sorted before
  // comparing. The expected list must be in byte order: digits, then capitals, then small letters.
  // 7.bmp and 12.ogg are absent because nothing is wrong with them.
  std::sort(said.begin(), said.end());
  const std::vector<std::string> expected = {
      "14.ogg: this file is not Ogg Vorbis: the music is not played",
      "3.bmp: this picture is 9000 x 4 pixels: the game reads pictures of 1 to 8192 pixels a side; the "
      "game's own "
      "picture stays",
      "4.bmp: this picture is not BMP (the game reads BMP files only); the game's own picture stays",
      "70.bmp: picture 70 is outside the game's Back pictures, 0–61: it is never shown",
      "Lantern.txt: music 13 is outside the game's musics, 0–10",
      "title.bmp: this file is in no folder the game reads a stage's files from "
      "(Graphic/<kind>/<number>.bmp, "
      "Music/BGM/<number>.ogg): it is never used",
  };
  // EXPECT rather than ASSERT, so that the folder is removed below even when the lists differ.
  EXPECT_EQ(said, expected) << Said(checked);
  std::filesystem::remove_all(root);
}

TEST(CheckMistakes, TheOwnFoldersAreTheGamesPictureTables) {
  // Equal sizes together with a match for each layout below mean that neither table has a folder
  // the other lacks.
  ASSERT_EQ(OwnPictureFolders().size(), std::size(TextureLayouts));
  for (const TextureListLayout& layout : TextureLayouts) {
    // Cutting off the common start leaves the folder with its closing slash, such as "Back/",
    // which is why a slash is added to the checker's name before comparing.
    const std::string folder = std::string(layout.folder).substr(std::string("data/Graphic/").size());
    const auto same =
        std::find_if(OwnPictureFolders().begin(), OwnPictureFolders().end(),
                     [&](const OwnPictureFolder& own) { return std::string(own.Folder) + "/" == folder; });
    // This must be an ASSERT: without a match `same` is the end of the list and may not be read in
    // the next line.
    ASSERT_NE(same, OwnPictureFolders().end()) << folder;
    EXPECT_EQ(same->Slots, layout.slots) << folder;
  }
}
