// One generated picture: its place in the data folder, its pixels and its colour key.
// Pixels are final 24-bit colours (the key colour already stands for "transparent").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a text was drawn in a picture: its ink bounds, for the check that every text fits its
// picture and no two texts overlap.
struct TextBox {
  std::string text;  // as drawn (the translation in the English set)
  double x = 0, y = 0, width = 0, height = 0;
};

struct Picture {
  std::string folder;  // relative to data/, e.g. "Graphic/Bullet"
  std::string name;    // file stem, e.g. "12"
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;                   // 3 bytes per pixel, top row first
  std::optional<std::array<uint8_t, 3>> key;  // colour the game makes transparent
  std::vector<TextBox> texts;                 // the texts drawn into it
  int room = 0;  // a text picture: the width its English picture may take (0: its own width)
  [[nodiscard]] std::string RelativePath() const { return folder + "/" + name + ".bmp"; }
};

using PictureSet = std::vector<Picture>;
