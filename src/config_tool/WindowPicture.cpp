// Off-screen window pictures and PNG files.
#include "WindowPicture.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <png.h>

#include <cstring>
#include <memory>

namespace confing {

TRgbPicture RenderWindow(Fl_Window& window) {
  TRgbPicture picture;
  // The surface draws nothing of a window that is not shown: show it for the moment.
  const bool wasShown = window.shown() != 0;
  if (!wasShown) window.show();
  Fl::flush();
  Fl_Image_Surface surface(window.w(), window.h());
  // From here drawing goes to the surface instead of the screen, until the display is made current
  // again below; without that, later drawing would miss the windows.
  surface.set_current();
  surface.draw(&window);
  const std::unique_ptr<Fl_RGB_Image> image(surface.image());
  Fl_Display_Device::display_device()->set_current();
  if (!wasShown) window.hide();
  // No pixels, or fewer than three channels, returns the 0 by 0 picture, which SavePng refuses.
  if (!image || image->d() < 3 || !image->data() || !image->data()[0]) return picture;

  picture.width = image->w();
  picture.height = image->h();
  picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
  const int depth = image->d();
  // FLTK gives a line size of 0 for rows without padding: 467 pixels of depth 3 then take 1401
  // bytes.
  const int stride = image->ld() ? image->ld() : picture.width * depth;
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(image->data()[0]);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* from = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(depth);
      // Copies three bytes and drops a fourth channel if there is one. The target rows are packed,
      // so pixel (2, 1) of a 467-wide picture lands at (467 + 2) * 3 = 1407.
      std::memcpy(&picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3], from, 3);
    }
  }
  return picture;
}

bool SavePng(const TRgbPicture& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng the rows are packed, matching how RenderWindow fills them.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace confing
