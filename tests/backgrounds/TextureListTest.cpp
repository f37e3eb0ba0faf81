// The picture table: slot counts, numbering with gaps, colour keys per kind, the title logo, and
// the safe lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "Fixtures.h"
#include "backgrounds/TextureList.h"

using bgtest::TempDir;
using bgtest::WriteBmp;
using bgtest::WriteSolidBmp;

namespace {

constexpr uint32_t Magenta = 0xFF00FF, White = 0xFFFFFF, Black = 0x000000, Grey = 0x808080;

uint8_t AlphaAt(const TKitTexture& t, int x, int y) {
  return uint8_t(t.Texel(x, y) >> 24);
}

// A 3 × 1 picture: magenta, white, black, left to right (grey below in a second row).
void WriteKeyProbe(const bgtest::fs::path& file) {
  WriteBmp(file, 3, 2, [](int x, int y) -> uint32_t {
    if (y == 1) return Grey;
    return x == 0 ? Magenta : x == 1 ? White : Black;
  });
}

}  // namespace

TEST(TextureList, EveryListHasItsSlotCountEvenWithNoFiles) {
  TempDir dir;
  TTextureList table(dir.Str());
  table.LoadAll();
  const struct {
    TextureKind kind;
    size_t slots;
  } cases[] = {{TextureKind::Player, 12},  {TextureKind::EnemySmall, 5}, {TextureKind::EnemyBoss, 31},
               {TextureKind::Bullet, 131}, {TextureKind::Else, 170},     {TextureKind::Effect, 12},
               {TextureKind::Back, 62}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    EXPECT_EQ(table.List(c.kind).size(), c.slots);
    for (size_t n = 0; n < c.slots; ++n) EXPECT_EQ(table.Get(c.kind, int(n)), nullptr);
  }
  EXPECT_EQ(table.PlayerTextures.size(), 12u);
  EXPECT_EQ(table.BackTextures.size(), 62u);
  EXPECT_EQ(table.TitlePicture, nullptr);
}

TEST(TextureList, SlotNumbersFollowFileNumbersAcrossAGap) {
  TempDir dir;
  // Bullet file n is (n + 1) pixels wide, so a slot tells which file it holds; file 5 is absent.
  for (int n : {0, 1, 2, 3, 4, 6, 12, 130})
    WriteSolidBmp(dir.Path() / "data/Graphic/Bullet" / (std::to_string(n) + ".bmp"), n + 1, 2, Grey);
  TTextureList table(dir.Str());
  table.LoadAll();

  ASSERT_EQ(table.BulletTextures.size(), 131u);
  EXPECT_EQ(table.Get(TextureKind::Bullet, 5), nullptr);
  EXPECT_EQ(table.BulletTextures[5], nullptr);
  for (int n : {0, 4, 6, 12, 130}) {
    SCOPED_TRACE(n);
    TKitTexture* t = table.Get(TextureKind::Bullet, n);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width, n + 1);
    EXPECT_EQ(t, table.BulletTextures[size_t(n)].get());
  }
  // File 12 ("12.bmp", no leading zeros) exists, 7 does not.
  EXPECT_EQ(table.Get(TextureKind::Bullet, 7), nullptr);
}

TEST(TextureList, LookupOutsideAListIsNull) {
  TempDir dir;
  WriteSolidBmp(dir.Path() / "data/Graphic/Back/61.bmp", 4, 4, Grey);
  WriteSolidBmp(dir.Path() / "data/Graphic/Back/62.bmp", 4, 4, Grey);  // beyond the list
  TTextureList table(dir.Str());
  table.LoadAll();
  EXPECT_NE(table.Get(TextureKind::Back, 61), nullptr);
  EXPECT_EQ(table.Get(TextureKind::Back, 62), nullptr);
  EXPECT_EQ(table.Get(TextureKind::Back, -1), nullptr);
  EXPECT_EQ(table.Get(TextureKind::Player, 12), nullptr);
  EXPECT_EQ(table.Get(TextureKind::Bullet, 1 << 30), nullptr);
}

TEST(TextureList, ColourKeyFollowsTheKindOfPicture) {
  TempDir dir;
  const struct {
    TextureKind kind;
    const char* folder;
    uint32_t key;
  } cases[] = {
      {TextureKind::Player, "Player", Magenta},      {TextureKind::EnemySmall, "Enemy/small", White},
      {TextureKind::EnemyBoss, "Enemy/boss", White}, {TextureKind::Bullet, "Bullet", Black},
      {TextureKind::Else, "Else", Magenta},          {TextureKind::Effect, "Effect", Magenta},
      {TextureKind::Back, "Back", Magenta},
  };
  for (const auto& c : cases) WriteKeyProbe(dir.Path() / "data/Graphic" / c.folder / "3.bmp");
  TTextureList table(dir.Str());
  table.LoadAll();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    TKitTexture* t = table.Get(c.kind, 3);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Width, 3);
    const uint32_t probes[3] = {Magenta, White, Black};
    for (int x = 0; x < 3; ++x) {
      if (probes[x] != c.key) {
        EXPECT_EQ(t->Texel(x, 0) & 0xFFFFFF, probes[x]);
      }
      EXPECT_EQ(AlphaAt(*t, x, 0), probes[x] == c.key ? 0 : 255) << "texel " << x;
    }
    EXPECT_EQ(AlphaAt(*t, 1, 1), 255);  // grey is never a key
  }
}

TEST(TextureList, TitleLogoIsLoadedByTheConstructorWithABlackKey) {
  TempDir dir;
  WriteKeyProbe(dir.Path() / "data/Graphic/Other/12.bmp");
  TTextureList table(dir.Str());
  ASSERT_NE(table.TitlePicture, nullptr);              // before LoadAll
  EXPECT_EQ(AlphaAt(*table.TitlePicture, 0, 0), 255);  // magenta stays
  EXPECT_EQ(AlphaAt(*table.TitlePicture, 1, 0), 255);  // white stays
  EXPECT_EQ(AlphaAt(*table.TitlePicture, 2, 0), 0);    // black is the key
  EXPECT_TRUE(table.PlayerTextures.empty());
}

TEST(TextureList, ACorruptFileLeavesItsSlotEmpty) {
  TempDir dir;
  const auto folder = dir.Path() / "data/Graphic/Effect";
  bgtest::fs::create_directories(folder);
  std::ofstream(folder / "2.bmp") << "not a picture at all";
  WriteSolidBmp(folder / "3.bmp", 2, 2, Grey);
  TTextureList table(dir.Str());
  table.LoadAll();
  EXPECT_EQ(table.Get(TextureKind::Effect, 2), nullptr);
  EXPECT_NE(table.Get(TextureKind::Effect, 3), nullptr);
}

// Lines of standard error that name the text.
int LinesNaming(const std::string& err, const std::string& text) {
  int n = 0;
  for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++n;
  return n;
}

// A damaged file is named when it is loaded; a missing one the first time the game asks for it,
// and only then: most numbers are free, and nobody wants a line for each of those. Every file is
// named once however often it is asked for.
TEST(TextureList, EveryProblemFileIsNamedOnceAndFreeNumbersNever) {
  TempDir dir;
  const auto boss = dir.Path() / "data/Graphic/Enemy/boss";
  WriteSolidBmp(boss / "0.bmp", 2, 2, Grey);
  std::ofstream(boss / "1.bmp") << "not a picture at all";
  bgtest::fs::create_directories(dir.Path() / "data/Graphic/Other");  // without the title logo
  const std::string bossFolder = (boss / "").string();

  testing::internal::CaptureStderr();
  TTextureList table(dir.Str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(err, "Other/12.bmp is missing"), 1) << err;  // the title always shows it

  testing::internal::CaptureStderr();
  table.LoadAll();
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesNaming(err, bossFolder + "1.bmp"), 1) << err;
  EXPECT_EQ(LinesNaming(err, bossFolder), 1) << "missing files wait until they are asked for\n" << err;

  testing::internal::CaptureStderr();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(table.Get(TextureKind::EnemyBoss, 15), nullptr);  // a missing portrait
    EXPECT_EQ(table.Get(TextureKind::EnemyBoss, 1), nullptr);   // damaged: named at load
    EXPECT_NE(table.Get(TextureKind::EnemyBoss, 0), nullptr);
    EXPECT_EQ(table.Get(TextureKind::EnemyBoss, 31), nullptr);  // past the list: no file to name
    EXPECT_EQ(table.Get(TextureKind::Player, 1), nullptr);      // its folder was named at load
  }
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(LinesNaming(err, bossFolder + "15.bmp is missing"), 1) << err;
}

TEST(TextureList, LoadingTwiceKeepsTheSlotCounts) {
  TempDir dir;
  WriteSolidBmp(dir.Path() / "data/Graphic/Player/0.bmp", 2, 2, Grey);
  TTextureList table(dir.Str());
  table.LoadAll();
  table.LoadAll();
  EXPECT_EQ(table.PlayerTextures.size(), 12u);
  EXPECT_NE(table.Get(TextureKind::Player, 0), nullptr);
}

TEST(TextureList, LoadingOrderStartsWithPlayerAndEndsWithBack) {
  ASSERT_EQ(std::size(TextureLayouts), 7u);
  const TextureKind order[] = {TextureKind::Player,    TextureKind::Bullet, TextureKind::EnemySmall,
                               TextureKind::EnemyBoss, TextureKind::Else,   TextureKind::Effect,
                               TextureKind::Back};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(TextureLayouts[i].kind, order[i]) << i;
}
