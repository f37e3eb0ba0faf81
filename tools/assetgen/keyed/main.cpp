// orbweave_keycache GAME_FOLDER: keys every picture the game keys, once, at build time, and
// writes the results to GAME_FOLDER/data/Graphic/keyed/ (the picture cache the game reads first),
// so that the game itself never keys its own pictures. The folder is made anew each time: it holds
// exactly the entries of the pictures there are now.
//
// A picture's key follows from where it lies, as the game's tables load it: a file in a folder
// of the numbered table (any picture set below data/Graphic/ whose last folders name a table kind,
// e.g. .../Enemy/boss/3.bmp) takes that kind's key; the title logo (of either language) black; the
// corridor's textures white. Pictures nobody keys are left alone.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "platform/PictureCache.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGraphic = "data/Graphic/";

struct KeyedPicture {
  fs::path file;
  uint32_t key;
};

// The key the game gives the picture at `relative` (from the game folder, '/' separated), or
// false when the game shows it unkeyed.
bool KeyOf(const std::string& relative, uint32_t& key) {
  if (relative == TitlePictureFile || relative == EnglishTitlePictureFile) {
    key = KeyBlack;
    return true;
  }
  for (const BackgroundSetup setup : {BackgroundSetup::A, BackgroundSetup::B, BackgroundSetup::C}) {
    if (relative == TBackGround::FilesFor(setup).texture) {
      key = KeyWhite;
      return true;
    }
  }
  const size_t slash = relative.rfind('/');
  if (slash == std::string::npos || relative.compare(0, kGraphic.size(), kGraphic) != 0) return false;
  const std::string folder = relative.substr(0, slash + 1);
  for (const TextureListLayout& layout : TextureLayouts) {
    // The kind's folder below data/Graphic/, e.g. "Enemy/boss/", ends the picture's folder.
    const std::string kindFolder = std::string(layout.folder).substr(kGraphic.size());
    if (folder.size() >= kindFolder.size() &&
        folder.compare(folder.size() - kindFolder.size(), kindFolder.size(), kindFolder) == 0 &&
        folder[folder.size() - kindFolder.size() - 1] == '/') {
      key = layout.keyRgb;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orbweave_keycache GAME_FOLDER\n");
    return 2;
  }
  const fs::path game = argv[1];
  const fs::path graphic = game / kGraphic;
  const fs::path out = game / KeyedPictureFolder;
  std::error_code error;
  if (!fs::is_directory(graphic, error)) {
    std::fprintf(stderr, "orbweave_keycache: %s is not a folder\n", graphic.c_str());
    return 1;
  }
  fs::remove_all(out, error);
  fs::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "orbweave_keycache: cannot make %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }

  std::vector<KeyedPicture> pictures;
  for (fs::recursive_directory_iterator it(graphic, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".bmp") continue;
    const std::string relative = fs::relative(it->path(), game).generic_string();
    uint32_t key = 0;
    if (KeyOf(relative, key)) pictures.push_back({it->path(), key});
  }

  SetPictureCacheFolders({}, out);
  int failed = 0;
  for (const KeyedPicture& picture : pictures) {
    TKitTexture texture;
    if (!texture.OpenFile(picture.file.string())) {
      ++failed;  // named by the kit
      continue;
    }
    texture.SetColorKey(0, 0, texture.Width, texture.Height, picture.key);
    (void)texture.Surface();  // reads, keys and writes the entry
  }
  const long entries = std::distance(fs::directory_iterator(out, error), fs::directory_iterator());
  std::printf("orbweave_keycache: %ld keyed pictures in %s\n", entries, out.c_str());
  return failed ? 1 : 0;
}
