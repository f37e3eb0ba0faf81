// Helpers of the settings dialog tests.
#include "ConfigToolSupport.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace configtest {

// Gives the dialog tests real files, scripted answers and decoded pixels to check against. A test
// queues answers, lets the handlers call Show, then inspects the recorded boxes and the file on
// disk. LoadPng fills a TPicture whose packed rows At then indexes.
TMessageResult TScriptedMessages::Show(std::string_view text, std::string_view caption,
                                       TMessageButtons buttons) {
  shown.push_back({std::string(text), std::string(caption), buttons});
  if (answers.empty()) return TMessageResult::Ok;
  const TMessageResult answer = answers.front();
  answers.pop_front();
  return answer;
}

TGameFolder::TGameFolder() {
  // An ofstream creates no folders, so data/ must exist before WriteSettings runs.
  std::filesystem::create_directories(Root() / "data");
}

void TGameFolder::WriteSettings(const std::string& text) const {
  // Binary mode keeps CR and LF exactly as given. The temporary stream closes at the end of the
  // statement, so the text is on disk on return.
  std::ofstream(SettingsFile(), std::ios::binary) << text;
}

std::string TGameFolder::ReadSettings() const {
  std::ifstream in(SettingsFile(), std::ios::binary);
  std::ostringstream text;
  // A missing file gives an empty string, just like an empty one; SettingsExist tells them apart.
  text << in.rdbuf();
  return text.str();
}

bool TGameFolder::SettingsExist() const {
  return std::filesystem::exists(SettingsFile());
}

int TGameFolder::DataEntries() const {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Root() / "data")) ++n;
  return n;
}

std::uint32_t TPicture::At(int x, int y) const {
  // Three bytes per pixel, rows without padding: at width 467, pixel 16, 8 starts at (8 * 467 +
  // 16) * 3 = 11256. The caller keeps x and y inside the picture.
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

bool LoadPng(const std::string& path, TPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from the format.
  image.format = PNG_FORMAT_RGB;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace configtest
