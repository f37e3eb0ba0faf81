// A game folder without data/, or with a subfolder of it gone, is reported by the folder's name:
// by the mesh loader's fatal message and by one line of each table, instead of by the first
// file that could not be found in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "platform/App.h"
#include "platform/FolderCheck.h"
#include "platform/Graphics.h"

using bgtest::TempDir;
using testing::HasSubstr;
using testing::Not;

namespace {

// Lines of standard error that name the text.
int LinesNaming(const std::string& err, const std::string& text) {
  int n = 0;
  for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(MissingFolder, TheOutermostMissingFolderIsNamed) {
  TempDir dir;
  const std::string root = dir.Str();
  std::filesystem::create_directories(root + "/data/Graphic/SX");
  struct Case {
    std::string path;
    std::string missing;
  };
  const Case cases[] = {
      {root + "/data/Graphic/SX/777.sx", ""},  // only the file is missing
      {root + "/data/Music/BGM/3.ogg", root + "/data/Music/"},
      {root + "/nothing/data/Graphic/SX/777.sx", root + "/nothing/"},
      {"./data-that-is-not-here/Graphic/1.bmp", "./data-that-is-not-here/"},
      {"777.sx", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstMissingFolder(c.path), c.missing) << c.path;
}

TEST(MissingFolderDeathTest, MeshLoaderNamesTheMissingFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process runs this test again from its start: the folders need the same name there.
  struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "orbweave-missing-folder-test";
    std::string Str() const { return path.string(); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } dir;
  std::filesystem::create_directories(dir.path / "game" / "data" / "Music");
  const auto load = [](const std::string& path) {
    platform::SetHeadless(true);
    TSXMesh mesh(nullptr);
    mesh.LoadFromFile(path);
  };
  const std::string withoutGraphic = dir.Str() + "/game/data/Graphic/SX/777.sx";
  EXPECT_EXIT(load(withoutGraphic), testing::ExitedWithCode(1),
              testing::AllOf(HasSubstr("SXMesh: " + dir.Str() + "/game/data/Graphic/ が、開けません"),
                             Not(HasSubstr("777.sx"))));
  const std::string withoutData = dir.Str() + "/empty/data/Graphic/SX/777.sx";
  std::filesystem::create_directories(dir.path / "empty");
  EXPECT_EXIT(load(withoutData), testing::ExitedWithCode(1),
              HasSubstr("SXMesh: " + dir.Str() + "/empty/data/ が、開けません"));
}

TEST(MissingFolder, TablesNameAMissingFolderOnce) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "data");
  struct Case {
    const char* present;   // folders made under data/
    std::string textures;  // the folder the picture table names, "" for none
    std::string sounds;
  };
  const std::string data = dir.Str() + "/data/";
  const Case cases[] = {
      {"", data + "Graphic/", data + "Music/"},
      {"Graphic/Player", data + "Graphic/Bullet/", data + "Music/"},
      {"Music", data + "Graphic/", data + "Music/effect/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    TempDir game;
    const std::string root = game.Str();
    std::filesystem::create_directories(game.Path() / "data" / c.present);
    const std::string gameData = root + "/data/";
    testing::internal::CaptureStderr();
    TTextureList textures(root);
    textures.LoadAll();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string texturesFolder = gameData + c.textures.substr(data.size());
    EXPECT_EQ(LinesNaming(err, texturesFolder), 1) << err;
    testing::internal::CaptureStderr();
    TSoundList sounds;
    sounds.Load(root);
    const std::string soundErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesNaming(soundErr, gameData + c.sounds.substr(data.size())), 1) << soundErr;
    EXPECT_EQ(std::count(soundErr.begin(), soundErr.end(), '\n'), 1) << soundErr;
  }
}
