// Every numbered picture the game uses exists, loads as a 24-bit BMP, has the size its use
// implies and is drawn on its folder's colour key.
#include <algorithm>
#include <cmath>
#include <string>

#include "GeneratedData.h"

namespace assetgen_test {
namespace {

// Picks the branch of the key-colour check in ExistWithTheirSizeAndKey for a row of kSlots.
enum class Keyed {
  Sprite,  // transparent parts (key colour present) and something drawn
  Opaque,  // the key colour appears nowhere
};

// One row covers the files first.bmp to last.bmp, both included. The size limits are inclusive
// too, so equal minimum and maximum demand an exact size.
struct Slots {
  const char* folder;
  int first, last;
  int minW, maxW, minH, maxH;
  Rgb8 key;
  Keyed keyed;
};

// The key goes by folder: White for both Enemy folders, Black for Bullet and Other, Magenta for
// the rest. Numbers in no row, such as Else 14, 33 or 48, are not required to exist. A new picture
// needs its number in a row here before this test looks at it.
const Slots kSlots[] = {
    {"Player", 0, 5, 24, 40, 40, 56, Magenta, Keyed::Sprite},
    {"Player", 11, 11, 56, 72, 56, 72, Magenta, Keyed::Sprite},
    {"Enemy/small", 0, 4, 30, 50, 30, 50, White, Keyed::Sprite},
    {"Enemy/boss", 0, 9, 56, 72, 72, 88, White, Keyed::Sprite},
    {"Enemy/boss", 10, 30, 180, 220, 280, 320, White, Keyed::Sprite},
    {"Bullet", 0, 0, 24, 48, 8, 20, Black, Keyed::Sprite},
    {"Bullet", 1, 9, 6, 24, 6, 24, Black, Keyed::Sprite},
    {"Bullet", 10, 19, 10, 16, 10, 16, Black, Keyed::Sprite},
    {"Bullet", 20, 29, 14, 20, 8, 14, Black, Keyed::Sprite},
    {"Bullet", 30, 39, 16, 26, 8, 14, Black, Keyed::Sprite},
    {"Bullet", 40, 49, 8, 18, 8, 18, Black, Keyed::Sprite},
    {"Bullet", 50, 59, 16, 26, 8, 14, Black, Keyed::Sprite},
    {"Bullet", 60, 69, 6, 12, 6, 12, Black, Keyed::Sprite},
    {"Bullet", 70, 79, 12, 20, 12, 20, Black, Keyed::Sprite},
    {"Bullet", 80, 89, 28, 36, 28, 36, Black, Keyed::Sprite},
    {"Bullet", 90, 109, 16, 32, 16, 32, Black, Keyed::Sprite},
    {"Bullet", 110, 130, 6, 10, 16, 64, Black, Keyed::Sprite},
    {"Else", 0, 9, 18, 22, 26, 30, Magenta, Keyed::Sprite},
    {"Else", 10, 13, 20, 130, 16, 40, Magenta, Keyed::Sprite},
    {"Else", 15, 15, 20, 130, 16, 40, Magenta, Keyed::Sprite},
    {"Else", 16, 18, 400, 400, 450, 450, Magenta, Keyed::Opaque},
    {"Else", 19, 19, 500, 560, 380, 440, Magenta, Keyed::Sprite},
    {"Else", 20, 20, 560, 600, 120, 140, Magenta, Keyed::Sprite},
    {"Else", 21, 22, 16, 16, 16, 16, Magenta, Keyed::Sprite},
    {"Else", 23, 24, 60, 90, 40, 70, Magenta, Keyed::Sprite},
    {"Else", 25, 25, 640, 640, 480, 480, Magenta, Keyed::Sprite},
    {"Else", 26, 27, 60, 90, 40, 70, Magenta, Keyed::Sprite},
    {"Else", 28, 28, 40, 130, 16, 40, Magenta, Keyed::Sprite},
    {"Else", 29, 29, 20, 60, 5, 5, Magenta, Keyed::Sprite},
    {"Else", 30, 30, 2, 64, 2, 8, Magenta, Keyed::Opaque},
    {"Else", 31, 32, 16, 16, 16, 16, Magenta, Keyed::Sprite},
    {"Else", 34, 34, 200, 340, 30, 80, Magenta, Keyed::Sprite},
    {"Else", 35, 36, 40, 200, 16, 40, Magenta, Keyed::Sprite},
    {"Else", 39, 44, 40, 80, 14, 22, Magenta, Keyed::Sprite},
    {"Else", 45, 47, 80, 400, 24, 72, Magenta, Keyed::Sprite},
    {"Else", 49, 50, 100, 240, 18, 32, Magenta, Keyed::Sprite},
    {"Else", 52, 53, 100, 240, 18, 32, Magenta, Keyed::Sprite},
    {"Else", 54, 65, 40, 300, 20, 60, Magenta, Keyed::Sprite},
    {"Else", 66, 69, 80, 220, 20, 36, Magenta, Keyed::Sprite},
    {"Else", 70, 76, 80, 300, 16, 40, Magenta, Keyed::Sprite},
    {"Else", 77, 80, 80, 220, 20, 36, Magenta, Keyed::Sprite},
    {"Else", 81, 91, 40, 200, 24, 36, Magenta, Keyed::Sprite},
    {"Else", 92, 94, 60, 240, 36, 52, Magenta, Keyed::Sprite},
    {"Else", 95, 99, 40, 200, 24, 36, Magenta, Keyed::Sprite},
    {"Effect", 1, 1, 384, 384, 96, 96, Magenta, Keyed::Sprite},
    {"Effect", 5, 5, 32, 64, 32, 64, Magenta, Keyed::Sprite},
    {"Effect", 10, 10, 48, 96, 48, 96, Magenta, Keyed::Sprite},
    {"Back", 0, 1, 640, 640, 480, 480, Magenta, Keyed::Opaque},
    {"Back", 2, 18, 512, 512, 512, 512, Magenta, Keyed::Opaque},
    {"Back", 19, 19, 512, 512, 512, 512, Magenta, Keyed::Sprite},
    {"Back", 20, 30, 640, 640, 480, 480, Magenta, Keyed::Opaque},
    {"Back", 31, 39, 200, 260, 300, 400, Magenta, Keyed::Sprite},
    {"Back", 40, 59, 512, 512, 512, 512, Magenta, Keyed::Opaque},
    {"Other", 9, 9, 200, 320, 150, 240, Black, Keyed::Opaque},
    {"Other", 10, 10, 640, 640, 480, 480, Black, Keyed::Opaque},
    {"Other", 12, 12, 300, 460, 100, 200, Black, Keyed::Sprite},
};

TEST(PictureSlots, ExistWithTheirSizeAndKey) {
  for (const Slots& s : kSlots)
    for (int n = s.first; n <= s.last; ++n) {
      SCOPED_TRACE(std::string(s.folder) + "/" + std::to_string(n));
      const fs::path file = DataDir() / "Graphic" / s.folder / (std::to_string(n) + ".bmp");
      // ASSERT leaves the whole test, so a missing or unreadable picture ends the walk through the
      // table, while a wrong size or key count is recorded and the walk goes on.
      ASSERT_TRUE(fs::exists(file));
      const Image image(file);
      ASSERT_TRUE(image.Loaded()) << SDL_GetError();
      // Image converts its pixels to RGB24, so the file's own depth has to come from the value
      // saved before that conversion.
      EXPECT_EQ(image.SourceBitsPerPixel(), 24);
      EXPECT_GE(image.Width(), s.minW);
      EXPECT_LE(image.Width(), s.maxW);
      EXPECT_GE(image.Height(), s.minH);
      EXPECT_LE(image.Height(), s.maxH);
      const int keyed = image.Count(s.key);
      if (s.keyed == Keyed::Opaque) {
        EXPECT_EQ(keyed, 0) << "an opaque picture uses its folder's key colour";
      } else {
        EXPECT_GT(keyed, 0) << "no transparent pixel";
        const int area = image.Width() * image.Height();
        // At least half a percent of the picture must be drawn, and never fewer than 4 pixels:
        // 16x16 gives 256 / 200 = 1, raised to 4, while 640x480 needs 1536.
        EXPECT_GE(area - keyed, std::max(4, area / 200)) << "next to nothing drawn";
      }
    }
}

TEST(SidePanel, IsTransparentExactlyOverThePlayField) {
  const Image panel(DataDir() / "Graphic/Else/25.bmp");
  ASSERT_TRUE(panel.Loaded());
  // Mismatches are counted and checked once after the loops, so a shifted hole gives two totals
  // instead of a failure for each of 307200 pixels.
  int holeOpaque = 0, frameTransparent = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The field is 400 by 450 pixels with its top left corner at (30, 15): columns 30 to 429 and
      // rows 15 to 464. Else 16 to 18 have this same size in kSlots.
      const bool inField = x >= 30 && x < 430 && y >= 15 && y < 465;
      const bool keyed = panel.At(x, y) == Magenta;
      holeOpaque += inField && !keyed;
      frameTransparent += !inField && keyed;
    }
  EXPECT_EQ(holeOpaque, 0);
  EXPECT_EQ(frameTransparent, 0);
}

// Scrolling tiles repeat without a seam: the columns (rows) meeting across the wrap-around edge
// differ no more than the most different pair of neighbouring columns (rows) inside the picture,
// which for patterns with panel edges is such an edge.
TEST(LayerTiles, AreSeamless) {
  // These are the opaque 512x512 Back pictures of kSlots. The 640x480 ones and the keyed ones, 19
  // and 31 to 39, are left out.
  const int numbers[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 40, 41,
                         42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
  for (int n : numbers) {
    SCOPED_TRACE("Back/" + std::to_string(n));
    const Image tile(DataDir() / "Graphic/Back" / (std::to_string(n) + ".bmp"));
    ASSERT_TRUE(tile.Loaded());
    // Sum of the three channel differences, from 0 for equal pixels to 765 for black against
    // white; (10, 20, 30) against (13, 18, 30) gives 5.
    auto diff = [&](int x0, int y0, int x1, int y1) {
      const Rgb8 a = tile.At(x0, y0), b = tile.At(x1, y1);
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const int w = tile.Width(), h = tile.Height();
    // Dividing by the height gives a mean per pixel, so the allowance of 2 below means the same
    // for tiles of different sizes.
    auto columnPair = [&](int x0, int x1) {
      double sum = 0;
      for (int y = 0; y < h; ++y) sum += diff(x0, y, x1, y);
      return sum / h;
    };
    auto rowPair = [&](int y0, int y1) {
      double sum = 0;
      for (int x = 0; x < w; ++x) sum += diff(x, y0, x, y1);
      return sum / w;
    };
    double worstColumns = 0, worstRows = 0;
    // Stops at the pair (w - 2, w - 1). The wrap-around pair must stay out of the maximum, or it
    // would be measured against itself and always pass.
    for (int i = 0; i + 1 < w; ++i) worstColumns = std::max(worstColumns, columnPair(i, i + 1));
    for (int i = 0; i + 1 < h; ++i) worstRows = std::max(worstRows, rowPair(i, i + 1));
    // The margin is ten percent plus 2: a worst inner pair of 20 allows 24 at the seam, and a
    // perfectly flat tile still allows 2.
    EXPECT_LE(columnPair(w - 1, 0), worstColumns * 1.1 + 2);
    EXPECT_LE(rowPair(h - 1, 0), worstRows * 1.1 + 2);
  }
}

// Groups of ten bullets come in ten colours that can be told apart.
TEST(Bullets, TenDistinctColoursPerGroup) {
  // Each number is the first of ten consecutive files, so 120 covers 120 to 129. Bullets 0 to 9
  // and 130 are outside these groups.
  for (int group : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}) {
    SCOPED_TRACE("group " + std::to_string(group));
    double mean[10][3] = {};
    for (int i = 0; i < 10; ++i) {
      const Image b(DataDir() / "Graphic/Bullet" / (std::to_string(group + i) + ".bmp"));
      ASSERT_TRUE(b.Loaded());
      int n = 0;
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
          const Rgb8 c = b.At(x, y);
          // Background pixels are skipped; otherwise the share of empty space in a picture would
          // pull its mean towards black and blur the difference in colour.
          if (c == Black) continue;
          mean[i][0] += c.r, mean[i][1] += c.g, mean[i][2] += c.b;
          ++n;
        }
      // Guards the division below against a picture that holds nothing but the key colour.
      ASSERT_GT(n, 0);
      for (double& m : mean[i]) m /= n;
    }
    for (int i = 0; i < 10; ++i)
      for (int j = i + 1; j < 10; ++j) {
        // Straight-line distance between mean colours in RGB, for all 45 pairs of a group. Means
        // that differ by 7 in every channel are about 12.1 apart and pass; by 6, about 10.4, and
        // fail.
        const double d =
            std::hypot(mean[i][0] - mean[j][0], mean[i][1] - mean[j][1], mean[i][2] - mean[j][2]);
        EXPECT_GT(d, 12) << group + i << " and " << group + j << " look alike";
      }
  }
}

// The explosion is a 16-cell animation: every cell differs from the next and it fades out.
TEST(Explosion, SixteenCellsThatChangeAndFade) {
  const Image sheet(DataDir() / "Graphic/Effect/1.bmp");
  ASSERT_TRUE(sheet.Loaded());
  // The cells lie in two rows of eight, each 48x48, which fills the 384x96 sheet. Cell 10 starts
  // at x = (10 % 8) * 48 = 96 and y = (10 / 8) * 48 = 48.
  auto brightness = [&](int cell) {
    long sum = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const Rgb8 c = sheet.At((cell % 8) * 48 + x, (cell / 8) * 48 + y);
        // A magenta pixel would add 510, so counting the key would make the emptiest cells look
        // the brightest.
        if (!(c == Magenta)) sum += c.r + c.g + c.b;
      }
    return sum;
  };
  // Compares key pixels as well, so a change of outline counts as much as a change of colour.
  auto differs = [&](int a, int b) {
    int n = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        n += !(sheet.At((a % 8) * 48 + x, (a / 8) * 48 + y) == sheet.At((b % 8) * 48 + x, (b / 8) * 48 + y));
    return n;
  };
  // Stops at the pair 14 and 15; the last cell is not compared with the first. More than 50 of a
  // cell's 2304 pixels must change.
  for (int cell = 0; cell < 15; ++cell) EXPECT_GT(differs(cell, cell + 1), 50) << "cell " << cell;
  // Brightness is a total, not a mean, so the last cell can fade by shrinking as well as by
  // darkening. The strict comparison also fails when both cells are empty.
  EXPECT_GT(brightness(2), brightness(15) * 4);
}

TEST(MeshTextures, ArePanelsWithoutTheWhiteKey) {
  for (const char* name : {"22tex", "97tex"}) {
    SCOPED_TRACE(name);
    const Image t(DataDir() / "Graphic/SX" / (std::string(name) + ".bmp"));
    ASSERT_TRUE(t.Loaded());
    EXPECT_EQ(t.Width(), 256);
    EXPECT_EQ(t.Height(), 256);
    // Only pure (255, 255, 255) counts, the colour used as key for the Enemy folders in kSlots.
    EXPECT_EQ(t.Count(White), 0);
  }
}

TEST(Fonts, TheFontAndItsLicenceTravelWithTheData) {
  // Compares sizes, not contents, and needs the font installed at this system path. This form of
  // file_size throws when a file is missing, which also fails the test.
  EXPECT_EQ(fs::file_size(DataDir() / "Font/ipagp.ttf"),
            fs::file_size("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"));
  EXPECT_GT(fs::file_size(DataDir() / "Font/IPA_Font_License.txt"), 1000u);
}

}  // namespace
}  // namespace assetgen_test

namespace assetgen_test {
namespace {

// Sizes of the key-coloured regions that do not reach the picture's border.
std::vector<int> EnclosedKeyRegions(const Image& image, Rgb8 key) {
  const int w = image.Width(), h = image.Height();
  // -1 means not visited. Other values are the region's index in sizes, which holds because each
  // region is filled completely and its size pushed before the next one starts.
  std::vector<int> label(size_t(w) * h, -1);
  std::vector<int> sizes;
  // An explicit stack instead of recursion, since a background region can hold many thousands of
  // pixels.
  std::vector<std::pair<int, int>> stack;
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx) {
      if (label[size_t(sy) * w + sx] != -1 || !(image.At(sx, sy) == key)) continue;
      const int id = int(sizes.size());
      int size = 0;
      bool border = false;
      stack.push_back({sx, sy});
      // Pixels are labelled when pushed, not when popped, so none enters the stack twice and size
      // counts each once.
      label[size_t(sy) * w + sx] = id;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++size;
        // The fill carries on after touching the border; stopping early would leave the rest of
        // the region unlabelled, to be found again as a separate, seemingly enclosed one.
        border |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
        // Only the four side neighbours connect. A key pixel that touches the background just at a
        // corner is therefore a region of its own, of size 1.
        const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
          int& l = label[size_t(ny[k]) * w + nx[k]];
          if (l == -1 && image.At(nx[k], ny[k]) == key) {
            l = id;
            stack.push_back({nx[k], ny[k]});
          }
        }
      }
      // Border regions still take an entry, to keep indices and labels in step. A real region has
      // at least one pixel, so the filter below drops just the -1 entries.
      sizes.push_back(border ? -1 : size);
    }
  std::vector<int> enclosed;
  for (int s : sizes)
    if (s > 0) enclosed.push_back(s);
  return enclosed;
}

// A highlight or anti-aliased edge that happened to land on the key colour, or a hair-thin gap
// between two shapes, would show as a pin-hole: no sprite has a tiny transparent speck enclosed
// by its drawing. (Pictures added to the screen are exempt: there black and the key look alike.)
TEST(Sprites, HaveNoPinHoles) {
  struct Range {
    const char* folder;
    int first, last;
    Rgb8 key;
  };
  // Else is limited to the 16x16 pictures 21, 22, 31 and 32.
  const Range ranges[] = {{"Player", 0, 5, Magenta},    {"Player", 11, 11, Magenta},
                          {"Enemy/small", 0, 4, White}, {"Enemy/boss", 0, 30, White},
                          {"Bullet", 0, 130, Black},    {"Back", 31, 39, Magenta},
                          {"Else", 21, 22, Magenta},    {"Else", 31, 32, Magenta}};
  for (const Range& r : ranges)
    for (int n = r.first; n <= r.last; ++n) {
      const fs::path file = DataDir() / "Graphic" / r.folder / (std::to_string(n) + ".bmp");
      SCOPED_TRACE(std::string(r.folder) + "/" + std::to_string(n));
      const Image image(file);
      ASSERT_TRUE(image.Loaded());
      // Enclosed gaps of 6 pixels or more are accepted as part of the drawing; sizes 1 to 5 fail.
      // A sprite without enclosed regions passes with no check made.
      for (int size : EnclosedKeyRegions(image, r.key))
        EXPECT_GE(size, 6) << "a pin-hole of " << size << " pixels";
    }
}

}  // namespace
}  // namespace assetgen_test
