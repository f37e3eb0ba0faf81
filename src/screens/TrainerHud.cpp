// The practice trainer over play: see TrainerHud.h.
#include "screens/TrainerHud.h"

#include <algorithm>
#include <cstddef>

#include "screens/MenuCanvas.h"

namespace {

constexpr int TrainerMark = 163;                               // トレーナー使用中, on the panel
constexpr int HitLogHeading = 157;                             // 被弾記録, the trainer page's row
constexpr int ShotLabel = 95, BombLabel = 96, SlowLabel = 97;  // the key settings' own
constexpr int MarkX = 444, MarkY = 222;
constexpr int KeysX = 40, KeysY = 420;
constexpr int LogX = 44, LogY = 60, LogStep = 22;
// Fourteen lines end at y 60 + 13 * 22 = 346, above the key display, whose top arrow is at 400.
constexpr size_t LogLines = 14;  // the last hits, as many as fit the field

}  // namespace

std::string HitLogLine(const HitRecord& hit) {
  // Short enough for the field: the class names lose the prefix every enemy bullet shares.
  std::string cause = hit.Cause;
  // The longer prefix is tried first, or "TEnemyTamaX" would come out as "TamaX" instead of "X". A
  // name is never cut to nothing: "TEnemy" alone stays whole, while "TEnemyTama" fails the first
  // size test and becomes "Tama" by the second.
  for (const char* prefix : {"TEnemyTama", "TEnemy"}) {
    if (cause.rfind(prefix, 0) == 0 && cause.size() > std::char_traits<char>::length(prefix)) {
      cause = cause.substr(std::char_traits<char>::length(prefix));
      break;
    }
  }
  // A card number wins over a section: card 7 in section 3 gives "C7", section 3 alone "S3",
  // neither "-".
  const std::string where = hit.Card > 0 ? "C" + std::to_string(hit.Card)
                                         : (hit.Section > 0 ? "S" + std::to_string(hit.Section) : "-");
  return std::to_string(hit.Frame) + "  T" + std::to_string(hit.Time) + "  " + where + "  " + cause;
}

void DrawTrainerHud(MenuCanvas& canvas, const Trainer& trainer, const TrainerHudFrame& frame) {
  const TrainerOptions& o = trainer.Options;
  // With no option on, not even the mark is drawn.
  if (!o.Any()) return;
  canvas.Item(TrainerMark, MarkX, MarkY, true);
  if (o.KeysShown) {
    const FrameInput& k = frame.Keys;
    canvas.Text(k.DirectionY() < 0 ? "↑" : "・", KeysX + 20, KeysY - 20, k.DirectionY() < 0);
    canvas.Text(k.DirectionX() < 0 ? "←" : "・", KeysX, KeysY, k.DirectionX() < 0);
    canvas.Text(k.DirectionY() > 0 ? "↓" : "・", KeysX + 20, KeysY, k.DirectionY() > 0);
    canvas.Text(k.DirectionX() > 0 ? "→" : "・", KeysX + 40, KeysY, k.DirectionX() > 0);
    canvas.Item(ShotLabel, KeysX + 70, KeysY - 6, k.Held(Button::Shot));
    canvas.Item(BombLabel, KeysX + 150, KeysY - 6, k.Held(Button::Bomb));
    canvas.Item(SlowLabel, KeysX + 210, KeysY - 6, k.Held(Button::Slow));
  }
  if (o.HitLog && frame.AttemptOver) {
    canvas.Item(HitLogHeading, LogX, LogY - 34, true);
    const std::vector<HitRecord>& hits = trainer.Hits;
    // The sizes are unsigned, so the subtraction is made only when it cannot wrap. With 20 hits
    // the log starts at index 6 and shows 6 to 19, oldest at the top.
    const size_t from = hits.size() > LogLines ? hits.size() - LogLines : 0;
    for (size_t i = from; i < hits.size(); ++i)
      canvas.Text(HitLogLine(hits[i]), LogX, LogY + LogStep * int(i - from), true);
    // An attempt without hits shows "0" in the first line's place, so the heading never stands
    // alone.
    if (hits.empty()) canvas.Text("0", LogX, LogY, true);
  }
}
