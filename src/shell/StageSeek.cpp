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
  // What is sought: a replay's frame, a practised section's TIME, or a practised card.
  const ReplayDesk& replays = game->Replays;
  const bool replay = replays.SeekTarget() > 0;
  const bool section = !replay && game->Practice.Section > 0;
  const int32_t target = replay    ? int32_t(replays.SeekTarget())
                         : section ? game->Practice.SeekTarget
                                   : game->Practice.ExpectedSeekFrames;
  const double expected = std::max(1, target);
  // Never quite full before the card is there.
  const double fraction = std::min(0.97, double(frames) / expected);
  DrawSeekProgress(game->Textures, game->Background, fraction,
                   replay ? SeekCaptionReplay : (section ? SeekCaptionSection : SeekCaptionCard));
  game->Background.PresentFrame(form.ProcessMessages);
}
