// Practice beside the play world: what the running session practises, the card practice's seek to
// its card, the cards play meets recorded as met, and a practised card followed to its end
// (captured or not) and recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "play/SessionStart.h"

class PlayWorld;
class TStageExit;
struct TSettings;

// What the running session practises, and how its card went.
struct PracticeRun {
  int32_t Kind = PracticeNone;
  int32_t Stage = 0;               // the game type practised
  int32_t Card = 0;                // PracticeCard: the card played, from 1
  int32_t SeekFrames = 0;          // frames the seek to the card ran
  int32_t ExpectedSeekFrames = 0;  // what it took last time, or a first guess
  bool CardFound = false;          // the seek reached the card and play took over there
  bool CardOver = false;           // it ended (captured, failed or timed out) and is recorded
  bool Captured = false;           // ended by the ship, never hit and never lost
  int32_t LivesAtStart = 0;        // the ship's lives at the hand-over
  int32_t FramesSinceOver = 0;
  // PracticeStage from a section: its number (from 1), the TIME the next one starts at (0: the
  // section runs to the stage's end), whether it has ended and whether the ship was hit in it.
  int32_t Section = 0;
  int32_t SeekTarget = 0;  // the TIME its seek runs to
  int32_t SectionEnd = 0;
  // The trainer changes play (invincible, lives, bombs or power held): nothing is recorded.
  bool Trained = false;
  bool SectionOver = false;
  bool SectionHit = false;
};

class CardPractice {
 public:
  // `exit` leaves play for the title when a practised card is over or not there; the records are
  // saved to `settingsPath`, the game's settings file.
  CardPractice(PlayWorld& world, TSettings& settings, TStageExit& exit, std::filesystem::path settingsPath)
      : world_(world), settings_(settings), exit_(exit), settingsPath_(std::move(settingsPath)) {}

  // A session starts: what it practises.
  void SessionStarting(const SessionStart& start) {
    Run = PracticeRun{.Kind = start.Practice, .Stage = start.GameType, .Card = start.Card};
    if (start.Practice == PracticeStage) Run.Section = start.Section;
    Run.SeekTarget = start.AtTime;
    Run.Trained = start.Trainer.ChangesPlay();
  }
  // A section practice stands at its section (after the seek): an attempt is recorded, and from
  // here the section is followed to its end.
  void StartSection();
  // A stage was loaded: none of its cards is met yet.
  void StageStarted() { cardsSeen_ = 0; }
  // The card practice's start: the stage runs ahead to its card (`progress` hears how far), which
  // is then recorded as met and attempted; a stage without it goes back to the list.
  void StartCard(const std::function<void(int32_t frames)>& progress);
  // After a play frame: the cards play meets are recorded as met, a practised card that ended is
  // recorded and its practice ends.
  void AfterPlayFrame();

  PracticeRun Run;

 private:
  void FollowCard();
  void FollowSection();
  void SaveRecords();

  PlayWorld& world_;
  TSettings& settings_;
  TStageExit& exit_;
  const std::filesystem::path settingsPath_;
  int32_t shieldSeen_ = 0, livesSeen_ = 0;                     // the ship as the section last saw it
  int32_t cardsSeen_ = 0;                                      // cards of the stage already recorded as met
  std::map<std::pair<int32_t, int32_t>, int32_t> seekFrames_;  // (stage, card) → frames its seek ran
};
