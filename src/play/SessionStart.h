// How a play session starts: the stage, the ship, the difficulty and what is practised. The
// title, a replay, orbweave_sim and tests describe a session with one; the play world starts it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameValues.h"
#include "core/ReplayFile.h"
#include "core/SessionCarry.h"
#include "core/TrainerOptions.h"

// The game type of the special script: a story, played at Normal whatever was chosen.
inline constexpr int32_t SpecialScriptGameType = 10;

// What a session practises: nothing (a game as the title starts one), one stage, or one spell card.
enum : int32_t { PracticeNone = 0, PracticeStage = 1, PracticeCard = 2 };

// A play session as it is started: the stage and the ship it starts with.
struct SessionStart {
  int32_t GameType = 1;            // 1–4 a main stage, 5 the extra stage, 10 the special script
  std::optional<uint32_t> Seed{};  // seeds the game's random generator first; none: it runs on
  bool NewShip = true;             // false: the ship stays as it is (the special script)
  static constexpr int32_t NewShipLives = 3;
  int32_t Lives = NewShipLives;    // of the new ship
  std::optional<int32_t> Bombs{};  // of the new ship; none: its usual 3
  std::optional<float> Power{};    // of the new ship; none: its usual 1.0
  // RankEasy … RankLunatic: what the stages read as RANK and whose rankings the score enters.
  int32_t Difficulty = RankNormal;
  // PracticeStage: the stage alone, unranked, back to the practice menu at its end. PracticeCard:
  // the stage run ahead to its Card-th spell card (from 1, a mid-boss's cards counted), which is
  // then played alone.
  int32_t Practice = PracticeNone;
  int32_t Card = 0;
  // PracticeStage: the section of the stage practised (from 1, see StageSections), 0 the whole
  // stage. It starts at its TIME (AtTime), through the seek.
  int32_t Section = 0;
  // The practice trainer's options; a session that practises nothing never has them.
  TrainerOptions Trainer{};
  // A stage file from anywhere (a modder's --stage): played instead of the game type's stage,
  // unranked, back to the title at its end. Empty: the game's own stages.
  std::string StageFile;
  // Play starts at this TIME of the stage: the frames before it are run without drawing, the
  // ship out of harm (the seek). 0: from the start.
  int32_t AtTime = 0;
  // A game played again (a replay): what the recorded one took over from the game before it, and
  // the generator's state as it began. None: the session goes on from what is there.
  std::optional<SessionCarry> Carried{};
  std::optional<uint64_t> RandomState{};
};

// The session a replay describes: its stage, ship, difficulty and practice, what it took over and
// the generator's state. A card practice runs its stage ahead to the card again, as the recorded
// one did: the seek's frames are the game's own, so they end in the same state.
[[nodiscard]] SessionStart SessionStartOf(const Replay& replay);
