// The title screen: the main menu and the screens reached from it — the confirmations of the
// main game, the extra stage and the special script, the sub-menu, the music room that plays each
// piece with its credit text, the options, the replays and the practices — and the choice of
// difficulty that follows the first two confirmations. Runs while AppMode is Title: Update once
// per frame runs the screen its Screen names (TitleScreens.h lists them; each is a class of its
// own file), which queues its pictures and reads the keys (only while the title's own cooldown
// is 0, in each screen's order).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameValues.h"
#include "screens/TitleScreens.h"

class TBackgroundMusic;
class TOptionsHost;
class TBackGround;
class TGameFlow;
class TGraphicsDevice;
class TInputKit;
class TKitTexture;
class TPracticeScreen;
class TReplayShelf;
struct ReplayScreens;
class TSoundKit;
class TSXTextWriter;
class TTextureList;
struct TSettings;

// What the title works with, all owned by the composition root.
struct TitleParts {
  TGraphicsDevice& Device;    // the credit texts' writer draws on it
  TAppState& App;             // the pause button, a key the title waits to be let go
  const TSettings& Settings;  // the cleared flag, which chooses the main menu's background
  TTextureList& Textures;
  TBackGround& Background;
  TInputKit& Input;
  TSoundKit& Sound;                     // the confirm and cancel sounds
  TGameFlow& Flow;                      // starting a game, the quit item
  TBackgroundMusic* Music = nullptr;    // the music room; none: it is silent
  std::filesystem::path ScriptRoot;     // whose data/Script the card practice lists the cards of
  TReplayShelf* Replays = nullptr;      // the replay screens; none: the title has none
  TOptionsHost* OptionsHost = nullptr;  // the options screen; none: the sub-menu's third item leads nowhere
};

// The credit text of the music room, split into at most three lines: before "[r]" when it starts
// within the first 55 bytes, else the first 56 bytes.
[[nodiscard]] std::vector<std::string> SplitCreditText(const std::string& shiftJis);

class TTitle {
 public:
  // The screens by name (TTitle::MainMenu …); the list is TitleScreens.h.
  using enum TitleScreenId;
  static constexpr uint8_t QuitItem = 3;  // the main menu's last item closes the window
  // Positions of the sub-menu: 0 the special script, 1 the music room, 2 the options, 3 the
  // replays, 4 and 5 the practices. A screen reached from it comes back to its position.
  static constexpr uint8_t SubMenuPositions = 6;
  static constexpr uint8_t MusicRoomPosition = 1, OptionsPosition = 2, ReplayListPosition = 3;
  static constexpr uint8_t StagePracticePosition = 4, CardPracticePosition = 5;

  static constexpr int32_t IntroFrames = 20;      // the title fades in over the opening's background
  static constexpr int32_t CrossFadeFrames = 30;  // the screen being left fades out
  static constexpr uint8_t KeyCooldown = 15;      // frames between two key actions
  static constexpr uint8_t CreditCooldown = 30;   // after a credit text is set up
  static constexpr uint32_t SelectedColour = 0xFFFFFFFF;
  static constexpr uint32_t UnselectedColour = 0xFF777777;
  static constexpr int PanelSlideFrames = 20;  // the music room's text panel slides in once, ever

  // Game types the title starts.
  static constexpr int32_t MainGameType = GameTypeNumber(GameType::Stage1);
  static constexpr int32_t ExtraStageType = GameTypeNumber(GameType::ExtraStage);
  static constexpr int32_t SpecialScriptType = GameTypeNumber(GameType::SpecialScript);
  static constexpr int TitleMusic = 3;  // restarted when the music room is left

  explicit TTitle(const TitleParts& parts);
  ~TTitle();
  TTitle(const TTitle&) = delete;
  TTitle& operator=(const TTitle&) = delete;

  // One title frame: the fades, the cooldown, the current screen with its keys and pictures.
  void Update();
  // The main menu, as other screens leave it for the title: the cursor stays where it was; a
  // cooldown above 0 also becomes the title's own. A key still held from play does nothing on
  // the title until every key has been let go once (HeldKeyGuard).
  void ShowMainMenu(int cooldown);
  // Back from a practice (PracticeStage or PracticeCard): its menu, as it was left.
  void ShowPractice(int32_t kind, int cooldown);
  // The list of saved replays, as a watched replay leaves the title at its end.
  void ShowReplays();
  // The options screen over a paused game (the pause menu's オプション): leaving it goes back to
  // the pause (TGameFlow::BackToPause), not to the sub-menu.
  void ShowOptionsOverPause();
  // Set while the options screen was opened from the pause.
  bool OptionsOverPause = false;
  // The entry of the replay list the cursor is on.
  [[nodiscard]] int ChosenReplay() const;
  // Whether the title still waits for the keys held when play was left to be released.
  [[nodiscard]] bool WaitingForRelease() const { return HeldKeyGuard; }
  // Whether the frame loop's back and quit keys must leave the title alone this frame: a key
  // from before is still held, or the screen holds them (the key settings wait for a new key).
  [[nodiscard]] bool HoldsKeys() const;
  // The frame loop's back key on the title: a screen that takes it as its own cancel key has it
  // (the options screen and its pages: one level back, as bomb); from the main menu's quit item
  // it closes the window (true); from anywhere else the main menu shows with the cursor on the
  // quit item.
  [[nodiscard]] bool BackKey();

  // ---- Fields, in the game's order.
  int32_t PanelFrames = 0;  // frames the music room's text panel has been shown, ever
  std::unique_ptr<TSXTextWriter> Writer;
  TitleScreenId Screen = MainMenu;
  int32_t CrossFade = 0;  // −30 … 0; while negative the previous background fades out
  int32_t PreviousBackground = 0;
  int32_t IntroFade = IntroFrames;
  uint8_t Cursor = 0;
  uint8_t Cooldown = 0;
  std::unique_ptr<TKitTexture> CreditLine1, CreditLine2, CreditLine3;
  std::string PendingCredit;              // Shift-JIS, waiting to be split into the three lines
  int32_t ChoiceGameType = MainGameType;  // what the difficulty choice starts
  std::unique_ptr<TPracticeScreen> Practice;
  // Set when play hands over to the title; cleared in the first title frame with no menu key
  // (OK, cancel, a direction, back) held, so a shot held through a game over starts nothing.
  bool HeldKeyGuard = false;

  // ---- What the screens work with (TitleScreens.h)
  [[nodiscard]] const TitleParts& Parts() const { return parts_; }
  // The screen of that name; none when the title has no such screen.
  [[nodiscard]] TitlePage* Page(TitleScreenId screen) const { return pages_[size_t(screen)].get(); }
  // Moves to a screen: the one left fades out, the cursor goes to 0, the new screen is entered.
  void GoTo(TitleScreenId screen);
  // A session of that game type, as the title starts a game (the flow makes AppMode Playing).
  void StartGame(int32_t gameType, bool withNewShip, int32_t difficulty);
  void ReleaseMusic();
  void PlayMusic(int n);
  // What the two replay screens keep between frames.
  [[nodiscard]] ReplayScreens& ReplayState();
  [[nodiscard]] bool HasReplayState() const { return replays_ != nullptr; }

  // A cursor moved by `value` steps on a row of `count` positions, wrapping round.
  [[nodiscard]] static int Wrap(int value, int count) { return ((value % count) + count) % count; }
  [[nodiscard]] bool KeysOpen() const { return Cooldown == 0 && !HeldKeyGuard; }
  [[nodiscard]] bool OkHeld() const;
  [[nodiscard]] bool CancelHeld() const;
  void ConfirmSound();
  void CancelSound();

  // BackTextures numbers: the main menu's picture (its cleared variant once the whole game has
  // been cleared) and the one under the sub-menu and the screens reached from it.
  [[nodiscard]] int MainBackground() const;
  static constexpr int MenuBackground = 20;
  [[nodiscard]] int BackgroundOf(TitleScreenId screen) const;
  void DrawBackground(int number, int alpha);
  void DrawPicture(TKitTexture* texture, int x, int y, uint32_t colour, int blend);
  void DrawItem(int number, int x, int y, bool selected);
  [[nodiscard]] TKitTexture* Else(int n) const;

 private:
  [[nodiscard]] bool AnyMenuKeyHeld() const;

  TAppState& app_;
  const TitleParts parts_;
  std::unique_ptr<ReplayScreens> replays_;
  std::array<std::unique_ptr<TitlePage>, 256> pages_;  // by screen number
};
