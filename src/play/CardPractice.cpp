// Practice beside the play world: see CardPractice.h.
#include "play/CardPractice.h"

#include <algorithm>

#include "core/PracticeRecords.h"
#include "core/ReplayCheck.h"
#include "core/Settings.h"
#include "play/PlayWorld.h"
#include "play/StageSections.h"
#include "play/StageSeek.h"

void CardPractice::StartCard(const std::function<void(int32_t frames)>& progress) {
  const int32_t card = Run.Card;
  const auto key = std::make_pair(Run.Stage, card);
  // A first guess: a boss comes at about 9,000 frames and each card takes about 2,600.
  const auto known = seekFrames_.find(key);
  Run.ExpectedSeekFrames =
      known != seekFrames_.end() ? known->second : 9000 + 2600 * (std::clamp(card, 1, PracticeCardLimit) - 1);
  // Asked once before the first frame and once after each.
  int32_t frames = -1;
  auto reached = [&frames, card](const PlayWorld& world) {
    frames += 1;
    return world.Session.SpellCardsDeclared >= card;
  };
  Run.CardFound = card >= 1 && SeekStage(world_, reached, progress);
  Run.SeekFrames = frames;
  if (Run.CardFound) seekFrames_[key] = frames;
  cardsSeen_ = world_.Session.SpellCardsDeclared;
  if (!Run.CardFound) {
    // The stage has no such card: back to the list.
    exit_.LeaveForTitle(30);
    return;
  }
  Run.LivesAtStart = world_.Players.Player.Lives;
  if (Run.Trained) return;
  if (TCardRecord* record = settings_.Practice.Card(Run.Stage, card)) {
    record->Met = true;
    CountOneMore(record->Attempts);
    SaveRecords();
  }
}

void CardPractice::AfterPlayFrame() {
  const PlaySession& session = world_.Session;
  if (session.SpellCardsDeclared > cardsSeen_) {
    cardsSeen_ = session.SpellCardsDeclared;
    if (TCardRecord* record = settings_.Practice.Card(session.GameType, cardsSeen_)) record->Met = true;
  }
  if (Run.Kind == PracticeCard && Run.CardFound) FollowCard();
  if (Run.Kind == PracticeStage && Run.Section > 0) FollowSection();
}

void CardPractice::StartSection() {
  if (Run.Kind != PracticeStage || Run.Section <= 0) return;
  const std::vector<StageSection> sections = ListStageSections(Run.Stage, world_.ScriptRun.Parts.Root);
  Run.SectionEnd = size_t(Run.Section) < sections.size() ? sections[size_t(Run.Section)].Time : 0;
  const TPlayer& ship = world_.Players.Player;
  shieldSeen_ = ship.Shield;
  livesSeen_ = ship.Lives;
  if (Run.Trained) return;
  if (TSectionRecord* record = settings_.Practice.Section(Run.Stage, Run.Section)) {
    CountOneMore(record->Attempts);
    SaveRecords();
  }
}

void CardPractice::FollowSection() {
  if (Run.SectionOver) return;
  const TPlayer& ship = world_.Players.Player;
  // A hit costs shield or a ship; one the trainer's invincibility took is logged instead.
  if (ship.Shield < shieldSeen_ || ship.Lives < livesSeen_ || !ship.Alive || !world_.Training.Hits.empty())
    Run.SectionHit = true;
  shieldSeen_ = ship.Shield;
  livesSeen_ = ship.Lives;
  const PlaySession& session = world_.Session;
  const bool reachedNext = Run.SectionEnd > 0 && world_.ScriptRun.MainCount >= Run.SectionEnd;
  if (!reachedNext && !session.ClearActive && !session.GameOver) return;
  Run.SectionOver = true;
  if (session.GameOver || Run.SectionHit || Run.Trained) return;
  if (TSectionRecord* record = settings_.Practice.Section(Run.Stage, Run.Section)) {
    CountOneMore(record->Clears);
    SaveRecords();
  }
}

void CardPractice::FollowCard() {
  const PlaySession& session = world_.Session;
  if (Run.CardOver) {
    // The result shows its message, then the list; a game over waits for its own confirmation.
    Run.FramesSinceOver += 1;
    if (!session.GameOver && Run.FramesSinceOver >= PlaySession::SpellResultFrames) exit_.LeaveForTitle(30);
    return;
  }
  const TPlayer& ship = world_.Players.Player;
  const bool ended =
      !session.SpellActive || session.SpellCardsDeclared != Run.Card || session.GameOver || !ship.Alive;
  if (!ended) return;
  // A card whose clock ran out stops at −1 until its result begins.
  const bool timedOut = session.SpellTimeLeft == -1;
  Run.CardOver = true;
  Run.Captured = !timedOut && !session.GameOver && session.SpellCaptured && ship.Alive &&
                 ship.Lives == Run.LivesAtStart && session.SpellCardsDeclared == Run.Card;
  if (Run.Captured && !Run.Trained) {
    if (TCardRecord* record = settings_.Practice.Card(Run.Stage, Run.Card)) {
      CountOneMore(record->Captures);
      SaveRecords();
    }
  }
}

void CardPractice::SaveRecords() {
  (void)SavePracticeRecords(settingsPath_.string(), settings_.Practice);
}
