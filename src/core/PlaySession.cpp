// The play session's intents and its frame steps.
#include "core/PlaySession.h"

#include <algorithm>
#include <limits>

#include "core/ObjectMath.h"

namespace {

// The reference figure: the second place of the type's ranking row.
constexpr int ReferencePlace = 1;

}  // namespace

void PlaySession::ResetStage() {
  SpellBonus = 0;
  SpellIntroTimer = 0;
  SpellPicture = 0;
  SpellCaptured = false;
  SpellResultTimer = 0;
  SpellActive = false;
  SpellTimeLeft = 0;
  BossHp = nullptr;
  BossMaxHp = nullptr;
  BossHold = nullptr;
  ClearActive = false;
  // −1 is both the resting value and the state in which StepStageClear returns true, so
  // ClearActive is what tells a stage without a clear from one showing its result.
  ClearCountdown = -1;
  GameOver = false;
  SpellCardsDeclared = 0;
}

// Difficulty must be set before this call, because the reference figure comes from the ranking row
// of that difficulty and type.
void PlaySession::BeginGame(int32_t type) {
  GameType = type;
  ReferenceScore =
      RankingRowAt(Records.Rankings, Records.DifficultyRankings, Difficulty, type)[ReferencePlace];
}

void PlaySession::AddScore(int32_t points) {
  // Summing in 64 bits lets ScoreFigure clamp rather than overflow: 2147483000 + 1000 gives
  // 2147483647.
  Score = ScoreFigure(int64_t(Score) + points);
}

int32_t PlaySession::ScoreFigure(int64_t sum) {
  return int32_t(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void PlaySession::RecordScore() {
  (void)RecordRankedScore(Records.Rankings, Records.DifficultyRankings, Difficulty, GameType, Score);
  Score = 0;
}

void PlaySession::StartStageClear() {
  ClearActive = true;
  ClearCountdown = ClearCountdownFrames;
}

// The pointers are borrowed and the step methods write through BossHold, so ForgetBoss must run
// before the boss's storage goes away.
void PlaySession::RegisterBoss(int32_t* hp, int32_t* maxHp, bool* immune) {
  BossHp = hp;
  BossMaxHp = maxHp;
  BossHold = immune;
}

void PlaySession::ForgetBoss(const bool* immune) {
  if (BossHold != immune) return;  // a later boss has replaced it, or a reset did
  BossHp = nullptr;
  BossMaxHp = nullptr;
  BossHold = nullptr;
}

void PlaySession::StartSpellCard() {
  SpellIntroTimer = 0;
  SpellActive = true;
}

void PlaySession::DeclareSpellCard() {
  SpellCardsDeclared += 1;
  StartSpellCard();
  SpellCaptured = true;
}

void PlaySession::SetSpellPicture(int32_t picture) {
  SpellPicture = picture;
  StartSpellCard();
}

// Restarts the introduction from 0, as declaring a card or setting its picture does; SetSpellBonus
// alone leaves it running.
void PlaySession::SetSpellTime(int32_t frames) {
  SpellTimeLeft = frames;
  StartSpellCard();
}

void PlaySession::SetSpellBonus(int32_t bonus) {
  SpellBonus = bonus;
}

void PlaySession::EndSpellCard() {
  SpellActive = false;
  SpellResultTimer = SpellResultFrames;
}

void PlaySession::CaptureFailed() {
  if (!SpellActive) return;
  SpellCaptured = false;
  // Halves go to even, so 1001 becomes 500; each further call during the card halves it again.
  SpellBonus = RoundToInt32(double(SpellBonus) * 0.5);
}

void PlaySession::BombUsed() {
  // Halves to even.
  if (SpellActive) SpellBonus = RoundToInt32(double(SpellBonus) / 2);
}

void PlaySession::CountPlayFrame() {
  PlayFrames = WrappingAdd(PlayFrames, 1);
}

SpellCardFrame PlaySession::StepSpellCard(bool frozen) {
  SpellCardFrame frame;
  // The introduction: the boss stays immune until its last frame.
  if (SpellIntroTimer != -1) {
    // A frozen frame reports the count it stopped at and leaves the boss's immunity alone.
    int32_t c = SpellIntroTimer;
    if (!frozen) {
      c += 1;
      SpellIntroTimer = c;
      if (BossHold) *BossHold = true;
    }
    frame.IntroShown = true;
    frame.IntroFrame = c;
    if (!frozen && c == SpellIntroFrames) {
      if (BossHold) *BossHold = false;
      SpellIntroTimer = -1;
    }
  }
  if (!frozen && SpellBonus > 0) SpellBonus = SpellBonus > SpellBonusDrain ? SpellBonus - SpellBonusDrain : 0;
  if (frozen) {
    frame.ClockShown = true;
  } else if (SpellTimeLeft == -1) {
    // With 2 frames set, unfrozen calls leave 1, 0 and −1, and the fourth lands here. The time
    // stays at −1, so another call would start the result timer over.
    SpellActive = false;  // timed out
    SpellResultTimer = SpellResultFrames;
  } else {
    frame.ClockShown = true;
    SpellTimeLeft -= 1;
  }
  return frame;
}

SpellResultFrame PlaySession::StepSpellResult(bool frozen) {
  SpellResultFrame frame;
  if (SpellResultTimer <= 0 || !BossHold) return frame;
  frame.Running = true;
  int32_t r = SpellResultTimer;
  if (frozen) {
    r += 1;  // the value the last frame showed, before it counted down
  } else {
    *BossHold = true;
    // The first unfrozen frame only counts down from SpellResultFrames, so the bonus is paid once,
    // on the second. A failed capture is paid too, from its halved bonus.
    if (r == SpellResultFrames - 1) {
      AddScore(SpellBonus);
      SpellTimeLeft = 0;
    }
  }
  frame.Timer = r;
  // Copied before the last frame zeroes SpellBonus, so that frame still shows the amount.
  frame.Bonus = SpellBonus;
  if (frozen) return frame;
  SpellResultTimer -= 1;
  if (SpellResultTimer == 0) {
    *BossHold = false;
    SpellBonus = 0;
  }
  return frame;
}

bool PlaySession::StepStageClear(bool frozen, int32_t graze) {
  // One state per frame: the countdown, then a frame that computes the result, then the result
  // screen from the frame after on.
  if (ClearCountdown > 0) {
    if (!frozen) ClearCountdown -= 1;
    return false;
  }
  if (ClearCountdown == 0) {
    if (frozen) return false;
    ClearBonus = ScoreFigure(int64_t(PlayFrames) + graze + ClearBaseBonus);
    AddScore(ClearBonus);
    ClearCountdown = -1;
    ClearFrames = PlayFrames;
    return false;
  }
  // From a countdown of 2, unfrozen calls return false three times (1, 0, then the bonus frame)
  // and true from the fourth on, frozen or not.
  return ClearCountdown == -1;
}
