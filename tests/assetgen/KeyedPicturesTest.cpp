// The game's own pictures are keyed when the data is built: the game keys none of them itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backgrounds/TextureList.h"
#include "common/PictureCacheFolder.h"
#include "platform/Graphics.h"
#include "platform/PictureCache.h"

namespace fs = std::filesystem;

// Reading every picture of the table, the title logo and the corridor's texture as the game
// does, nothing is keyed at run time: no entry is written to the player's folder.
TEST(KeyedPictures, EveryPictureTheGameKeysIsInTheDatasCache) {
  const testsupport::PictureCacheFolder written("keyed-pictures",
                                                {fs::path(OW_GAME_DIR) / KeyedPictureFolder});
  TTextureList table(OW_GAME_DIR);
  table.LoadAll();
  std::vector<TKitTexture*> pictures = {table.TitlePicture.get()};
  for (const TextureListLayout& layout : TextureLayouts)
    for (const auto& slot : table.List(layout.kind)) pictures.push_back(slot.get());
  // The English set too: its title logo and its pictures with words.
  TTextureList english(OW_GAME_DIR);
  english.LoadAll();
  english.SelectLanguage(Language::English);
  pictures.push_back(english.TitlePicture.get());
  for (const TextureListLayout& layout : TextureLayouts)
    for (const auto& slot : english.List(layout.kind)) pictures.push_back(slot.get());
  const std::string corridor = std::string(OW_GAME_DIR) + "/data/Graphic/SX/";
  TKitTexture a, c;
  ASSERT_TRUE(a.OpenFile(corridor + "22tex.bmp"));
  ASSERT_TRUE(c.OpenFile(corridor + "97tex.bmp"));
  a.SetColorKey(0, 0, a.Width, a.Height, 0xFFFFFF);
  c.SetColorKey(0, 0, c.Width, c.Height, 0xFFFFFF);
  pictures.push_back(&a);
  pictures.push_back(&c);
  for (TKitTexture* picture : pictures)
    if (picture) (void)picture->Surface();
  const std::vector<fs::path> entries = written.Entries();
  EXPECT_TRUE(entries.empty()) << entries.size() << " pictures keyed at run time, e.g. " << entries.front();
}
