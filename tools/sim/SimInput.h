// The per-frame input script of orbweave_sim. One rule per line, '#' starts a comment:
//   FROM[-TO] NAME[+NAME…]
// Frames count from 1 (the first frame after start-up). Names: up down left right shot bomb slow
// pause quit ctrl shift tab f3 f4 f5 (the keys of the game's own assignment: shot is Z whatever the
// settings file binds), any other key by its name (c, return, kp7, …), and buttonN (pad button N).
// A rule holds its keys in every frame of its range; rules add up.
#pragma once

#include <string>
#include <vector>

#include "platform/Input.h"

struct SimInputRule {
  int from = 1, to = 1;
  InputState keys;
};

class SimInputScript {
 public:
  // Parses the text; on a malformed line returns false with a message naming the line.
  [[nodiscard]] bool Parse(const std::string& text, std::string& error);
  [[nodiscard]] bool Load(const std::string& path, std::string& error);
  // The state held in frame n.
  [[nodiscard]] InputState At(int frame) const;

 private:
  std::vector<SimInputRule> rules_;
};
