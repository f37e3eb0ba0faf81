/*
 * Swaps a stage's pictures into the shared texture table and points the music player at the
 * stage's folder, keeping what it displaced so that Restore can undo both.
 */
#include "shell/StageOwnData.h"

#include <cstdio>
#include <system_error>

#include "script/StageLinks.h"

namespace fs = std::filesystem;

fs::path StageOwnFolder(const fs::path& stageFile) {
  return stageFile.parent_path() / stageFile.stem();
}

void TStageOwnData::Apply(const fs::path& stageFile) {
  // Runs before the folder check, so a stage without a folder of its own still sheds the previous
  // stage's pictures and music.
  Restore();
  const fs::path folder = StageOwnFolder(stageFile);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  for (const TextureListLayout& layout : TextureLayouts) {
    // "data/Graphic/Enemy/small/" of the game is "Graphic/Enemy/small/" of the stage's folder.
    const std::string_view under = std::string_view(layout.folder).substr(5);
    for (int n = 0; n < layout.slots; ++n) {
      const fs::path file = folder / under / (std::to_string(n) + ".bmp");
      // Numbers may have gaps: a slot without a file keeps its current picture.
      if (!fs::is_regular_file(file, error)) continue;
      std::unique_ptr<TKitTexture> picture = TTextureList::LoadKeyed(file.string(), layout.keyRgb);
      if (!picture) {
        std::fprintf(stderr, "textures: %s cannot be read; the game's picture stays\n",
                     file.string().c_str());
        continue;
      }
      // Swap returns the displaced picture, which Kept owns until Restore.
      Kept.push_back({layout.kind, n, Textures.Swap(layout.kind, n, std::move(picture))});
    }
  }
  if (Music && fs::is_directory(folder / "Music" / "BGM", error)) {
    Music->SetStageFolder((folder / "Music" / "BGM").string() + "/");
    MusicSet = true;
  }
}

void TStageOwnData::Restore() {
  // In reverse, so a slot replaced twice ends with the game's picture.
  for (auto kept = Kept.rbegin(); kept != Kept.rend(); ++kept)
    (void)Textures.Swap(kept->Kind, kept->Number, std::move(kept->Games));
  // Emptying Kept and clearing MusicSet makes a repeated Restore, such as the destructor's, do
  // nothing.
  Kept.clear();
  if (MusicSet && Music) Music->SetStageFolder({});
  MusicSet = false;
}
