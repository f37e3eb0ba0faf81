// The built orbweave_config: it works on data/information.ini of the working directory, renders
// the file's state, never creates the file, and links nothing of the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ConfigToolSupport.h"

namespace {

using configtest::TGameFolder;
using configtest::TPicture;

class ConfingProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!configtest::HaveDisplay()) GTEST_SKIP() << "no display";
  }

  // Runs the tool in the folder with the screenshot option; the picture lands in shot.png there.
  static TPicture Screenshot(const TGameFolder& folder) {
    const std::string command =
        "cd '" + folder.Root().string() + "' && '" CONFIG_TOOL_PATH "' --screenshot shot.png";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    TPicture picture;
    EXPECT_TRUE(configtest::LoadPng((folder.Root() / "shot.png").string(), picture));
    return picture;
  }
};

bool SquareTicked(const TPicture& p, int x, int y) {
  int dark = 0;
  for (int j = y + 2; j < y + 11; ++j) {
    for (int i = x + 2; i < x + 11; ++i) dark += p.At(i, j) == 0x000000 ? 1 : 0;
  }
  return dark > 0;
}

TEST_F(ConfingProgram, ShowsTheFileOfTheWorkingDirectory) {
  TGameFolder folder;
  const std::string file = "[Sound]\nWhetherMusic=1\n[Screen]\nFullScreen=0\n";
  folder.WriteSettings(file);
  const TPicture p = Screenshot(folder);
  ASSERT_EQ(p.width, 467);
  ASSERT_EQ(p.height, 327);
  EXPECT_EQ(p.At(16, 50), 0xFFFFFFu);  // Panel2's left bevel
  EXPECT_EQ(p.At(17, 50), 0x808080u);
  EXPECT_FALSE(SquareTicked(p, 24, 26));  // CheckBox2, full screen
  EXPECT_TRUE(SquareTicked(p, 24, 154));  // CheckBox1, music
  EXPECT_EQ(folder.ReadSettings(), file);
}

TEST_F(ConfingProgram, NeverCreatesTheFile) {
  TGameFolder folder;
  const TPicture p = Screenshot(folder);
  ASSERT_EQ(p.width, 467);
  EXPECT_FALSE(SquareTicked(p, 24, 26));
  EXPECT_FALSE(SquareTicked(p, 24, 154));
  EXPECT_FALSE(folder.SettingsExist());
  EXPECT_EQ(folder.DataEntries(), 0);
}

TEST(ConfingProgramLinks, NothingOfTheGame) {
  FILE* pipe = popen("ldd '" CONFIG_TOOL_PATH "'", "r");
  ASSERT_NE(pipe, nullptr);
  std::string libraries;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) libraries += buffer;
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_NE(libraries.find("libfltk"), std::string::npos) << libraries;
  for (const char* game : {"libSDL2", "libepoxy", "libvorbis", "libGL"}) {
    EXPECT_EQ(libraries.find(game), std::string::npos) << game << " in\n" << libraries;
  }
}

}  // namespace
