// The text writer: Shift-JIS text, Japanese included, to white-on-transparent textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ScratchFolder.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"

namespace {

struct Coverage {
  int opaque = 0;    // texels with any alpha
  int notWhite = 0;  // of those, texels whose colour is not white
  int outside = 0;   // texels with alpha beyond the picture
};

Coverage Measure(const TKitTexture& t) {
  Coverage c;
  for (int y = 0; y < t.SurfaceHeight(); ++y)
    for (int x = 0; x < t.SurfaceWidth(); ++x) {
      const uint32_t texel = t.Texel(x, y);
      if ((texel >> 24) == 0) continue;
      if (x >= t.Width || y >= t.Height) ++c.outside;
      ++c.opaque;
      if ((texel & 0xFFFFFF) != 0xFFFFFF) ++c.notWhite;
    }
  return c;
}

}  // namespace

TEST(TextWriterTest, JapaneseTextGivesAWhiteTextureOfItsOwnSize) {
  TSXTextWriter writer(nullptr, 16);
  EXPECT_EQ(writer.FontHeight(), 20);
  writer.SetFontHeight(20);
  auto texture = writer.MakeTextTexture(Utf8ToShiftJis("オーブウィーヴ Ver1.01"));
  ASSERT_NE(texture, nullptr);
  // Six full-width kana and seven narrow characters at 20 pixels.
  EXPECT_GT(texture->Width, 6 * 15 + 7 * 5);
  EXPECT_LT(texture->Width, 6 * 22 + 7 * 14);
  EXPECT_GE(texture->Height, 18);
  EXPECT_LE(texture->Height, 32);
  EXPECT_FLOAT_EQ(texture->MaxU, float(texture->Width) / float(texture->SurfaceWidth()));
  const Coverage c = Measure(*texture);
  EXPECT_GT(c.opaque, 200);
  EXPECT_EQ(c.notWhite, 0);
  EXPECT_EQ(c.outside, 0);
}

TEST(TextWriterTest, FontHeightScalesTheText) {
  TSXTextWriter writer(nullptr, 16);
  const std::string text = Utf8ToShiftJis("弾幕");
  writer.SetFontHeight(20);
  auto small = writer.MakeTextTexture(text);
  writer.SetFontHeight(40);
  auto large = writer.MakeTextTexture(text);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_NEAR(large->Width, 2 * small->Width, 4);
  EXPECT_NEAR(large->Height, 2 * small->Height, 4);
  EXPECT_GT(Measure(*large).opaque, 3 * Measure(*small).opaque);
}

TEST(TextWriterTest, EmptyTextGivesNoTexture) {
  TSXTextWriter writer(nullptr, 16);
  EXPECT_EQ(writer.MakeTextTexture(""), nullptr);
  auto space = writer.MakeTextTexture(" ");  // a blank still has a size
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(Measure(*space).opaque, 0);
}

// Every writer (the stage runner's, the title's, each boss's) looks for the game's own font in
// its data folder, at each text height. Missing or damaged, the font is named once, and the
// system's copy draws the text.
TEST(TextWriterTest, AMissingOrDamagedGameFontIsNamedOnce) {
  const std::filesystem::path before = std::filesystem::current_path();
  const struct {
    const char* name;
    const char* bytes;  // null: no file
    const char* problem;
  } cases[] = {{"missing", nullptr, "is missing"}, {"damaged", "not a font", "cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchFolder game("font");
    std::filesystem::create_directories(game.Path() / "data/Font");
    if (c.bytes) std::ofstream(game.Path() / "data/Font/ipagp.ttf") << c.bytes;
    std::filesystem::current_path(game.Path());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      TSXTextWriter writer(nullptr, 16);
      writer.SetFontHeight(20 + i);
      EXPECT_NE(writer.MakeTextTexture("A"), nullptr);
      writer.SetFontHeight(30 + i);
      EXPECT_NE(writer.MakeTextTexture("A"), nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(std::string("data/Font/ipagp.ttf ") + c.problem), std::string::npos) << err;
  }
}
