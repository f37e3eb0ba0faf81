// What the practice trainer shows over play while it is on: its mark on the panel, the keys held
// at the field's corner, and, once the attempt is over, the log of the hits in it.
#pragma once

#include <string>

#include "core/FrameInput.h"
#include "play/Trainer.h"

class MenuCanvas;

struct TrainerHudFrame {
  FrameInput Keys;           // the buttons of the frame
  bool AttemptOver = false;  // the game over, the stage clear, or the practised section or card ended
};

void DrawTrainerHud(MenuCanvas& canvas, const Trainer& trainer, const TrainerHudFrame& frame);
// One line of the hit log as it is shown: frame, TIME, the card or section, what hit.
[[nodiscard]] std::string HitLogLine(const HitRecord& hit);
