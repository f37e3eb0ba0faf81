// The title's screens: the one list of them, the scoped enum that names them (the title's
// Screen), and the interface every screen implements. A new screen is one line in the list below
// and one file with its class and its maker; the title makes every listed screen and runs the one
// its Screen names.
#pragma once

#include <cstdint>
#include <memory>

class TTitle;

// X(name, number): the screen's name and its number, which the title's Screen holds and the
// sim's dump shows (title.screen). The makers are named Make<name>Screen. MainGameConfirm is
// はじめる or back; DifficultyChoice is the row of four difficulties after はじめる or the extra
// stage's OK (cancel goes back to the confirmation it came from); ReplayList the saved replays,
// from the sub-menu's fourth position (a watched replay comes back to it); ReplaySave the offer to
// save the game just played, before the main menu shows again; OptionsPage the options with their
// key settings and records pages, the sub-menu's third item; StagePracticeMenu and
// CardPracticeList the sub-menu's fifth and sixth positions.
#define ORBWEAVE_TITLE_SCREENS(X) \
  X(MainMenu, 0)                  \
  X(MainGameConfirm, 4)           \
  X(ExtraConfirm, 5)              \
  X(SubMenu, 6)                   \
  X(SpecialConfirm, 7)            \
  X(MusicRoom, 8)                 \
  X(DifficultyChoice, 9)          \
  X(ReplayList, 10)               \
  X(ReplaySave, 11)               \
  X(OptionsPage, 12)              \
  X(StagePracticeMenu, 20)        \
  X(CardPracticeList, 21)         \
  X(TrainerPage, 22)

enum class TitleScreenId : uint8_t {
#define ORBWEAVE_TITLE_SCREEN_ID(name, number) name = number,
  ORBWEAVE_TITLE_SCREENS(ORBWEAVE_TITLE_SCREEN_ID)
#undef ORBWEAVE_TITLE_SCREEN_ID
};

// One screen of the title. It works through the title it belongs to: the cursor, the cooldown,
// the moves between screens, the keys, sounds and pictures (TTitle's "what the screens work
// with").
class TitlePage {
 public:
  explicit TitlePage(TTitle& title) : title_(title) {}
  virtual ~TitlePage() = default;
  TitlePage(const TitlePage&) = delete;
  TitlePage& operator=(const TitlePage&) = delete;

  // On arrival by a move of the title (GoTo): it is the title's screen, the cursor on 0.
  virtual void Enter() {}
  // One title frame on this screen: its pictures queued under the title's fade `alpha`, and what
  // the frame's keys do here (only while the title's keys are open), in the screen's own order.
  virtual void Update(int alpha) = 0;
  // Its background picture (BackTextures number), which a cross-fade away from it shows.
  [[nodiscard]] virtual int Background() const;
  // Whether the frame loop's back and quit keys must leave the title alone this frame.
  [[nodiscard]] virtual bool HoldsKeys() const { return false; }
  // The frame loop's back key, where this screen takes it as its own: true when it did.
  virtual bool Back() { return false; }

 protected:
  // Its background under the title's fade, first of its pictures.
  void DrawBackground(int alpha);

  TTitle& title_;
};

// A screen over the main menu's picture: the main menu, the confirmations of the main game and
// the extra stage, and the difficulty row under them.
class TitlePictureScreen : public TitlePage {
 public:
  using TitlePage::TitlePage;
  [[nodiscard]] int Background() const override;
};

// The makers, one per listed screen (none: the title has no such screen, and it does nothing).
#define ORBWEAVE_TITLE_SCREEN_MAKER(name, number) \
  std::unique_ptr<TitlePage> Make##name##Screen(TTitle& title);
ORBWEAVE_TITLE_SCREENS(ORBWEAVE_TITLE_SCREEN_MAKER)
#undef ORBWEAVE_TITLE_SCREEN_MAKER
