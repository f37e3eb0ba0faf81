// The title's two practice screens. Stage practice: a stage (1–4 or the extra stage), lives 1–9,
// bombs 0–9, power and difficulty are chosen, and the stage is played alone, unranked. Card
// practice: every spell card of the game by stage (a card play has not met yet shows ？？？), with
// its captures and attempts; choosing one starts its stage run ahead to that card, with the ship
// chosen on the stage practice screen. The title runs them as two of its screens and owns this.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TrainerOptions.h"
#include "play/StageSections.h"
#include "screens/Title.h"

class TKitTexture;
class TSXTextWriter;
class TTextureList;
class TBackGround;

// How the ship and the stage of a practice are chosen; kept while the game runs.
struct PracticeChoice {
  static constexpr int StageCount = 5;  // main stages 1–4, then the extra stage (type 5)
  static constexpr int MinLives = 1, MaxLives = 9;
  static constexpr int MaxBombs = 9;
  static constexpr int PowerSteps = 9;  // power 1.0, 1.5 … 5.0
  int Stage = 1;
  int Lives = 3;
  int Bombs = 3;
  int PowerStep = 0;
  int Difficulty = RankNormal;
  int Section = 0;  // of the stage (from 1, StageSections), 0 the whole stage
  TrainerOptions Trainer{};

  [[nodiscard]] float Power() const { return 1.0f + 0.5f * float(PowerStep); }
};

// One line of the card list.
struct PracticeCardEntry {
  int Stage = 0;     // 1–5
  int Card = 0;      // from 1, in the order play meets them
  std::string Name;  // Shift-JIS, as the script gives it
};

class TPracticeScreen {
 public:
  enum class Outcome { Stay, Back, Started, Trainer };
  // The menu's rows, top to bottom.
  enum Row : int {
    StageRow,
    LivesRow,
    BombsRow,
    PowerRow,
    DifficultyRow,
    SectionRow,
    TrainerRow,
    StartRow,
    RowCount
  };
  // The trainer page's rows.
  enum TrainerRowId : int {
    InvincibleRow,
    LivesHeldRow,
    BombsHeldRow,
    PowerHeldRow,
    SpeedRow,
    CirclesRow,
    KeysRow,
    HitLogRow,
    TrainerBackRow,
    TrainerRowCount
  };
  static constexpr int VisibleCards = 10;  // rows of the card list on screen at once

  TPracticeScreen(const TitleParts& parts, std::filesystem::path scriptRoot);
  ~TPracticeScreen();
  TPracticeScreen(const TPracticeScreen&) = delete;
  TPracticeScreen& operator=(const TPracticeScreen&) = delete;

  // One frame of the stage practice menu / the card list, keys read while `keysOpen`; `cooldown`
  // is the title's, set after every key action.
  Outcome UpdateStageMenu(int alpha, bool keysOpen, uint8_t& cooldown);
  Outcome UpdateCardList(int alpha, bool keysOpen, uint8_t& cooldown);
  // The trainer's page: up and down choose, left, right and shot change (shot on もどる and
  // bomb go back to the menu: Back).
  Outcome UpdateTrainerPage(int alpha, bool keysOpen, uint8_t& cooldown);
  // The sections of the chosen stage (read from its file once per stage shown).
  [[nodiscard]] const std::vector<StageSection>& Sections();
  // The card list is read from the stage files again the next time it shows.
  void ForgetCards();

  // The card list: every SETSPELLNAME of the stage files 1–5, by stage.
  [[nodiscard]] static std::vector<PracticeCardEntry> ListCards(const std::filesystem::path& scriptRoot);

  PracticeChoice Choice;
  int MenuRow = StageRow;
  int CardCursor = 0;
  int TrainerRowAt = InvincibleRow;

 private:
  void LoadCards();
  void StartStage();
  void StartCard(const PracticeCardEntry& card);
  // A session of the chosen ship and difficulty.
  void Start(int32_t gameType, int32_t practice, int32_t card);
  void ChangeValue(int step);
  void ChangeTrainer(int step);
  void DrawTrainer(int alpha);
  void DrawSection(int x, int y, bool selected);
  void DrawOnOff(bool on, int x, int y, bool selected);
  void DrawMenu(int alpha);
  void DrawCards(int alpha);
  void DrawValue(int row, int x, int y, bool selected);
  void DrawDigits(int value, int x, int y, bool selected, float scale = 1);
  void DrawPicture(TKitTexture* texture, int x, int y, uint32_t colour, int blend);
  void DrawItem(int number, int x, int y, bool selected);
  void ConfirmSound();
  void CancelSound();
  [[nodiscard]] TKitTexture* Else(int n) const;

  const TitleParts parts_;
  const std::filesystem::path scriptRoot_;
  std::unique_ptr<TSXTextWriter> writer_;
  bool cardsLoaded_ = false;
  std::vector<PracticeCardEntry> cards_;
  std::vector<std::unique_ptr<TKitTexture>> cardNames_;  // as shown: the name, or ？？？
  int sectionsStage_ = 0;                                // whose sections are read
  std::vector<StageSection> sections_;
};

// The picture shown while a seek runs ahead to a practised card: the menu background, a caption
// and a bar filled to `fraction` (0–1). Queued into the background's scene.
// The caption says what is sought (Graphic/Else): a spell card, a section, a replay's frame.
inline constexpr int SeekCaptionCard = 124, SeekCaptionReplay = 166, SeekCaptionSection = 167;
void DrawSeekProgress(TTextureList& textures, TBackGround& background, double fraction,
                      int caption = SeekCaptionCard);
