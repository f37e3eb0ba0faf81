// A window drawn off-screen into RGB bytes, and saved as PNG: the screenshot option of
// orbweave_config and the layout tests use it. Needs a display for the fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Fl_Window;

namespace confing {

struct TRgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first, 3 bytes a pixel
};

// The window's client area as drawn now. A window that is not shown is shown while it is drawn.
[[nodiscard]] TRgbPicture RenderWindow(Fl_Window& window);

[[nodiscard]] bool SavePng(const TRgbPicture& picture, const std::string& path);

}  // namespace confing
