// A stage file's own pictures and music: a folder beside the stage file, named as the file without
// its extension (MyStage.txt: MyStage/), holding Graphic/<kind>/<N>.bmp and Music/BGM/<N>.ogg as
// the game's data/ names them. While that stage plays, each of its pictures takes the place of
// the game's picture of the same number, and its music is looked for before the game's; when the
// stage is left, the game's own come back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/TextureList.h"

class TBackgroundMusic;

// The folder of a stage file's own data (it may not exist).
[[nodiscard]] std::filesystem::path StageOwnFolder(const std::filesystem::path& stageFile);

class TStageOwnData {
 public:
  TStageOwnData(TTextureList& textures, TBackgroundMusic* music) : Textures(textures), Music(music) {}
  ~TStageOwnData() { Restore(); }
  TStageOwnData(const TStageOwnData&) = delete;
  TStageOwnData& operator=(const TStageOwnData&) = delete;

  // Puts in the stage file's own pictures and music (after putting back any before them).
  void Apply(const std::filesystem::path& stageFile);
  // Puts the game's own back.
  void Restore();
  // How many pictures are in place of the game's, for tests.
  [[nodiscard]] std::size_t Replaced() const { return Kept.size(); }

 private:
  struct KeptPicture {
    TextureKind Kind;
    int Number;
    std::unique_ptr<TKitTexture> Games;  // the game's own picture (null: its slot was empty)
  };
  TTextureList& Textures;
  TBackgroundMusic* Music;
  std::vector<KeptPicture> Kept;
  bool MusicSet = false;
};
