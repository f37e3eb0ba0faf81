// The seek on the composition root, and its progress picture.
#include "shell/StageSeek.h"

#include <algorithm>

#include "screens/PracticeScreen.h"
#include "shell/GAME.h"
#include "shell/GameRoot.h"

bool SeekStage(GameRoot& game, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  return SeekStage(
      game.World, [&](const PlayWorld&) { return reached(game); }, progress);
}

bool SeekStage(TForm1& form, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  GameRoot* game = form.Root();
  if (!game) return false;
  return SeekStage(*game, reached, progress);
}

void PresentSeekProgress(TForm1& form, int32_t frames) {
  GameRoot* game = form.Root();
  if (!game) return;
  const double expected = std::max(1, game->Practice.ExpectedSeekFrames);
  // Never quite full before the card is there.
  const double fraction = std::min(0.97, double(frames) / expected);
  DrawSeekProgress(game->Textures, game->Background, fraction);
  game->Background.PresentFrame(form.ProcessMessages);
}
