// One run of the game: the score, the game type, the spell card in progress and the boss it
// belongs to, the stage clear and the game over. Bosses, the player and the stage change it only
// through the intent methods below; the play state's HUD steps its timers once per play frame and
// draws it. Plain values and the records it ranks into: it can be inspected, compared and started
// afresh without touching anything else of the game.
#pragma once

#include <cstdint>

#include "core/GameValues.h"
#include "core/Settings.h"

// What the spell card shows in a frame, as StepSpellCard leaves it.
struct SpellCardFrame {
  bool IntroShown = false;  // the introduction is running: the name rises, the bar fills
  int32_t IntroFrame = 0;   // its frame, 1–180 (0 only in a pause right at the declaration)
  bool ClockShown = false;  // false in the frame the card times out
};

// What the spell card's result shows in a frame, as StepSpellResult leaves it.
struct SpellResultFrame {
  bool Running = false;  // a result is held (and a boss registered)
  int32_t Timer = 0;     // frames of the result left, as this frame shows them
  int32_t Bonus = 0;     // the bonus as it was paid (the result ends by setting it to 0)
};

class PlaySession {
 public:
  static constexpr int32_t SpellIntroFrames = 180;
  static constexpr int32_t SpellResultFrames = 180;
  static constexpr int32_t SpellBonusDrain = 7;         // points the bonus loses every frame of the card
  static constexpr int32_t ClearCountdownFrames = 300;  // the five-second pause before the result
  static constexpr int32_t ClearBaseBonus = 1000000;

  // records: the rankings a game's score enters and the unlock of the extra stage; kept for the
  // life of the session.
  explicit PlaySession(TSettings& records) : Records(records) {}
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // ---- A game
  // The per-stage values back to their start (GameStart and the stage unload): spell card, boss,
  // stage clear, game over. Score, PlayFrames and the records are kept.
  void ResetStage();
  // A stage of this type begins: GameType, and the reference figure of the first panel row (the
  // second place of the type's ranking row at the chosen Difficulty, 0 for a type without one).
  void BeginGame(int32_t type);
  // Points added exactly, the score held at the largest (or smallest) figure the records file can
  // store instead of wrapping round.
  void AddScore(int32_t points);
  // Ranks Score in the row of GameType at the chosen Difficulty (types without a row rank
  // nothing), then Score := 0.
  void RecordScore();
  // STAGEADJUSTMENT: the stage-clear tally starts.
  void StartStageClear();
  // The last ship is lost.
  void LastShipLost() { GameOver = true; }

  // ---- The boss of the spell cards
  // A boss registers its HP, MaxHP and Immune flag (a later boss replaces an earlier one); its
  // destruction calls ForgetBoss so they are never touched again.
  void RegisterBoss(int32_t* hp, int32_t* maxHp, bool* immune);
  void ForgetBoss(const bool* immune);

  // ---- Spell cards, as the boss commands declare them. Declaring a card by any of them restarts
  // its introduction.
  void StartSpellCard();
  // SETSPELLNAME: a new card, not yet failed.
  void DeclareSpellCard();
  void SetSpellPicture(int32_t picture);
  void SetSpellTime(int32_t frames);
  void SetSpellBonus(int32_t bonus);
  // SPELLADJUSTMENT: the card ends now and its result starts.
  void EndSpellCard();
  // The ship was hit during a card: the card is no longer captured and its bonus halves.
  void CaptureFailed();
  // A bomb during a card halves its bonus.
  void BombUsed();

  // ---- The frame, as the play state's HUD runs it. A frozen (paused) step changes nothing.
  // Counts every play frame, paused and dialogue frames too.
  void CountPlayFrame();
  // The card's introduction (holding the boss), its bonus draining and its clock counting down;
  // a card whose clock has passed zero ends and its result starts. Only while SpellActive.
  SpellCardFrame StepSpellCard(bool frozen);
  // The result: holds the boss, pays the bonus in its second frame, lets the boss go at its end.
  SpellResultFrame StepSpellResult(bool frozen);
  // The stage clear: the countdown, then a frame that adds the clear bonus (the frames played,
  // the ship's grazes and the base bonus). True from the frame after, while the result shows.
  bool StepStageClear(bool frozen, int32_t graze);

  // ---- Fields, in the game's order.
  int32_t Score = 0;       // points of the current stage
  int32_t PlayFrames = 0;  // play frames since program start
  int32_t GameType = 0;
  int32_t ReferenceScore = 0;  // the first panel row, fixed at stage start
  // The difficulty chosen on the title (RankEasy … RankLunatic); kept from stage to stage.
  int32_t Difficulty = RankNormal;

  int32_t SpellBonus = 0;
  int32_t SpellIntroTimer = -1;  // −1 idle, else frames since the card was declared
  int32_t SpellPicture = 0;      // set by the boss; nothing shows it
  bool SpellCaptured = false;
  int32_t SpellResultTimer = 0;  // frames left of the result display
  bool SpellActive = false;
  int32_t SpellTimeLeft = 0;  // frames left on the card's clock
  int32_t* BossHp = nullptr;  // the current boss's HP, MaxHP and Immune; null = no boss
  int32_t* BossMaxHp = nullptr;
  bool* BossHold = nullptr;

  bool ClearActive = false;
  int32_t ClearCountdown = 0;  // frames until the result screen; −1 while it shows
  int32_t ClearFrames = 0;     // PlayFrames when the result was computed
  int32_t ClearBonus = 0;

  bool GameOver = false;  // the last ship is lost

  // Spell cards declared (SETSPELLNAME) since the stage began: the number of the card running.
  int32_t SpellCardsDeclared = 0;

  TSettings& Records;

 private:
  // A score or bonus figure from its exact sum: held at the largest (or smallest) value the
  // records file can store instead of wrapping round.
  [[nodiscard]] static int32_t ScoreFigure(int64_t sum);
};
