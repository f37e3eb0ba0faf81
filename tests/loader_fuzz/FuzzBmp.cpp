// Pictures: the BMP reader of the graphics kit and the colour key every table slot gets.
#include "LoaderFuzz.h"
#include "platform/Graphics.h"

namespace loaderfuzz {

int FuzzBmp(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteScratchFile("picture.bmp", data, size);
  TKitTexture texture;
  if (!texture.LoadFromFile(path)) {
    if (!texture.Empty()) Broken("a picture that failed to load leaves the texture empty");
    return 0;
  }
  if (texture.Width <= 0 || texture.Height <= 0 || texture.Width > 8192 || texture.Height > 8192)
    Broken("a loaded picture has a size from 1 to 8192 on each side");
  if (texture.MaxU <= 0 || texture.MaxU > 1 || texture.MaxV <= 0 || texture.MaxV > 1)
    Broken("MaxU and MaxV lie in (0, 1]");
  // The key over more than the picture, as the tables give it.
  texture.SetColorKey(0, 0, texture.Width + 3, texture.Height + 3, 0xFF00FF);
  return 0;
}

}  // namespace loaderfuzz
