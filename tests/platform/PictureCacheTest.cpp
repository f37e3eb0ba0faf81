// The keyed-picture cache: pictures keyed once and read back with exactly the pixels keying
// makes, never for a file that has changed, never under other keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/PictureCacheFolder.h"
#include "platform/Graphics.h"
#include "platform/GraphicsTestSupport.h"
#include "platform/PictureCache.h"

using namespace gfxtest;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;

using CacheFolder = testsupport::PictureCacheFolder;

// The picture keyed the way it always was: decoded now, keys applied to the pixels in memory.
std::vector<uint32_t> KeyedNow(const std::string& path, const std::vector<PictureKey>& keys) {
  TKitTexture t;
  EXPECT_TRUE(t.LoadFromFile(path));
  for (const PictureKey& k : keys) t.SetColorKey(k.left, k.top, k.right, k.bottom, k.rgb);
  return t.Surface();
}

std::vector<uint32_t> KeyedOpened(const std::string& path, const std::vector<PictureKey>& keys) {
  TKitTexture t;
  EXPECT_TRUE(t.OpenFile(path));
  for (const PictureKey& k : keys) t.SetColorKey(k.left, k.top, k.right, k.bottom, k.rgb);
  return t.Surface();
}

// A picture with runs of the key colour inside and at its edges, so blending has work to do.
std::vector<uint32_t> Speckled(int width, int height, uint32_t key) {
  const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta};
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back((x * 7 + y * 3) % 5 == 0 ? key : colours[size_t(x + 2 * y) % 6]);
  return pixels;
}

}  // namespace

// Whether the entry is made now or read back later, the pixels are those keying in memory gives,
// for every kind of key the game uses and keys over part of a picture.
TEST(PictureCache, CachedPixelsEqualPixelsKeyedInMemory) {
  struct Case {
    int width, height, bits;
    std::vector<PictureKey> keys;
  };
  const Case cases[] = {
      {5, 3, 24, {{0, 0, 5, 3, 0xFF00FF}}},     {17, 9, 24, {{0, 0, 17, 9, 0x000000}}},
      {8, 8, 32, {{0, 0, 8, 8, 0xFFFFFF}}},     {6, 4, 24, {{0, 0, 6, 4, 0xFF00FF}, {1, 1, 4, 3, 0xFF0000}}},
      {640, 2, 24, {{0, 0, 640, 2, 0x00FF00}}},
  };
  const std::string path = ScratchDir() + "/cached.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.keys.size() << " keys");
    CacheFolder cache("picture-cache-equal");
    WriteFile(
        path,
        MakeBmp({c.width, c.height, c.bits, false, false, {}, Speckled(c.width, c.height, c.keys[0].rgb)}));
    const std::vector<uint32_t> expected = KeyedNow(path, c.keys);
    EXPECT_EQ(KeyedOpened(path, c.keys), expected) << "keyed and written";
    ASSERT_EQ(cache.Entries().size(), 1u);
    EXPECT_EQ(KeyedOpened(path, c.keys), expected) << "read from the entry";
    EXPECT_EQ(cache.Entries().size(), 1u);
  }
}

// The entry is what is read: a picture found in the cache is not keyed again (here the entry is
// altered on purpose to see that), and a changed file or other keys never reach that entry.
TEST(PictureCache, EntriesAreFoundByTheFilesBytesAndKeysOnly) {
  CacheFolder cache("picture-cache-names");
  const std::string path = ScratchDir() + "/named.bmp";
  const std::vector<PictureKey> magenta = {{0, 0, 4, 4, 0xFF00FF}};
  WriteFile(path, MakeBmp({4, 4, 24, false, false, {}, Speckled(4, 4, kMagenta)}));
  const std::vector<uint32_t> keyed = KeyedOpened(path, magenta);
  const std::vector<fs::path> entries = cache.Entries();
  ASSERT_EQ(entries.size(), 1u);

  // Overwrite the entry's first texel: the next reading shows it.
  {
    std::fstream entry(entries[0], std::ios::in | std::ios::out | std::ios::binary);
    entry.seekp(16);
    const uint32_t marker = 0x12345678;
    entry.write(reinterpret_cast<const char*>(&marker), 4);
  }
  EXPECT_EQ(KeyedOpened(path, magenta)[0], 0x12345678u);

  // Other keys over the same file: another entry, the right pixels.
  const std::vector<PictureKey> red = {{0, 0, 4, 4, 0xFF0000}};
  EXPECT_EQ(KeyedOpened(path, red), KeyedNow(path, red));
  EXPECT_EQ(cache.Entries().size(), 2u);

  // The same size, other pixels: never the old entry.
  WriteFile(path, MakeBmp({4, 4, 24, false, false, {}, std::vector<uint32_t>(16, kBlue)}));
  EXPECT_EQ(KeyedOpened(path, magenta), KeyedNow(path, magenta));
  EXPECT_EQ(KeyedOpened(path, magenta)[0], kBlue);
}

// A damaged entry (cut short, or of another size) is passed over and the picture keyed anew.
TEST(PictureCache, ADamagedEntryIsNeverRead) {
  const std::string path = ScratchDir() + "/damaged.bmp";
  const std::vector<PictureKey> keys = {{0, 0, 6, 5, 0x000000}};
  WriteFile(path, MakeBmp({6, 5, 24, false, false, {}, Speckled(6, 5, kBlack)}));
  const std::vector<uint32_t> expected = KeyedNow(path, keys);
  for (const size_t keep : {size_t(0), size_t(10), size_t(16), size_t(16 + 6 * 4 * 5 - 1)}) {
    SCOPED_TRACE(testing::Message() << "entry cut to " << keep << " bytes");
    CacheFolder cache("picture-cache-damaged");
    (void)KeyedOpened(path, keys);
    ASSERT_EQ(cache.Entries().size(), 1u);
    fs::resize_file(cache.Entries()[0], keep);
    EXPECT_EQ(KeyedOpened(path, keys), expected);
  }
}

// A picture opened by its header answers its size at once, reads nothing more until asked, and
// names a bad header at once, as reading it whole would.
TEST(PictureCache, OpeningReadsTheHeaderAndRefusesWhatLoadingRefuses) {
  const std::string path = ScratchDir() + "/opened.bmp";
  WriteFile(path, MakeBmp({300, 20, 24, false, false, {}, std::vector<uint32_t>(6000, kGreen)}));
  TKitTexture t;
  ASSERT_TRUE(t.OpenFile(path));
  EXPECT_EQ(t.Width, 300);
  EXPECT_EQ(t.Height, 20);
  EXPECT_EQ(t.SurfaceWidth(), 512);
  EXPECT_FLOAT_EQ(t.MaxU, 300.0f / 512.0f);
  EXPECT_EQ(t.Texel(299, 19), kGreen);
  EXPECT_EQ(t.Texel(300, 19), 0x00FFFFFFu);

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a picture at all";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(t.OpenFile(path));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(t.Empty());
  EXPECT_NE(err.find("opened.bmp"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(t.OpenFile(ScratchDir() + "/no such picture.bmp"));
  (void)testing::internal::GetCapturedStderr();
}
