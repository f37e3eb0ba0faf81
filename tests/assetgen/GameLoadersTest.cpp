// The built game's data read through the game's own loaders: every picture slot the game uses,
// every sound effect, the music through the Ogg decoder, and both meshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "platform/SoundOgg.h"
#include "screens/Music.h"

namespace fs = std::filesystem;

namespace {

const std::string game = OW_GAME_DIR;

TEST(GameLoaders, EveryPictureSlotTheGameUsesLoads) {
  TTextureList table(game);
  table.LoadAll();
  ASSERT_NE(table.TitlePicture, nullptr);
  struct Range {
    TextureKind kind;
    int from, to;
  };
  // The numbers the game's code and stages rely on.
  const Range used[] = {
      {TextureKind::Player, 0, 5},     {TextureKind::Player, 11, 11}, {TextureKind::EnemySmall, 0, 4},
      {TextureKind::EnemyBoss, 0, 30}, {TextureKind::Bullet, 0, 130}, {TextureKind::Else, 0, 13},
      {TextureKind::Else, 15, 22},     {TextureKind::Else, 25, 25},   {TextureKind::Else, 29, 32},
      {TextureKind::Else, 34, 36},     {TextureKind::Else, 39, 47},   {TextureKind::Else, 49, 50},
      {TextureKind::Else, 52, 80},     {TextureKind::Effect, 1, 1},   {TextureKind::Effect, 5, 5},
      {TextureKind::Effect, 10, 10},   {TextureKind::Back, 0, 59}};
  for (const Range& r : used) {
    for (int n = r.from; n <= r.to; ++n) {
      TKitTexture* t = table.Get(r.kind, n);
      ASSERT_NE(t, nullptr) << "kind " << int(r.kind) << " picture " << n;
      EXPECT_GT(t->Width, 0);
      EXPECT_LE(t->MaxU, 1.0f);
    }
  }
  // The side panel's hole over the play field is transparent, its frame opaque.
  TKitTexture* panel = table.Get(TextureKind::Else, 25);
  EXPECT_EQ(panel->Texel(200, 200) >> 24, 0u);
  EXPECT_EQ(panel->Texel(500, 300) >> 24, 0xFFu);
}

TEST(GameLoaders, EverySoundEffectLoads) {
  TSoundList sounds;
  sounds.Load(game);
  for (int n = 0; n <= 20; ++n) {
    ASSERT_NE(sounds.Sound(n), nullptr) << n;
    EXPECT_GT(sounds.Sound(n)->Frames(), 0) << n;
  }
}

TEST(GameLoaders, MeshesLoadAndMerge) {
  for (const char* name : {"777.sx", "3dback_l3.sx"}) {
    TSXMesh mesh(nullptr);
    mesh.LoadFromFile(game + "/data/Graphic/SX/" + name);
    EXPECT_GT(mesh.TriangleCount(), 0u) << name;
    const uint32_t before = mesh.VertexCount();
    mesh.MergeVertices();
    EXPECT_LE(mesh.VertexCount(), before);
    EXPECT_TRUE(mesh.IndicesValid()) << name;
  }
  for (const char* name : {"22tex.bmp", "97tex.bmp"}) {
    TKitTexture t;
    EXPECT_TRUE(t.LoadFromFile(game + "/data/Graphic/SX/" + name)) << name;
  }
}

TEST(GameLoaders, MusicDecodesThroughThePlayer) {
  // Piece 3 starts on channel 0 and sound reaches the mix within the first refills.
  TSoundKit kit;
  ASSERT_TRUE(kit.Open(false));
  const fs::path previous = fs::current_path();
  fs::current_path(game);
  {
    TMusicPlayer player(kit, RequireOggVorbis());
    player.WhetherMusic = true;
    player.MusicVolume = 100;
    player.PlayMusic(3);
    EXPECT_TRUE(player.DecoderOpen());
    std::vector<int16_t> buffer(735 * 2);
    int loud = 0;
    for (int frame = 0; frame < 150; ++frame) {
      kit.Pull(buffer.data(), 735);
      for (int16_t s : buffer) loud += s > 1000 || s < -1000;
    }
    EXPECT_GT(loud, 1000) << "the title music is heard within two and a half seconds";
  }
  fs::current_path(previous);
  kit.Close();
}

}  // namespace
