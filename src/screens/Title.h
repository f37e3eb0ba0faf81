// The title screen: the main menu and the five screens reached from it — the confirmations of the
// main game, the extra stage and the special script, the sub-menu, and the music room that plays
// each piece with its credit text — and the choice of difficulty that follows the first two
// confirmations. Runs while AppMode is Title: Update once per frame queues the
// pictures and reads the keys (only while the title's own cooldown is 0, in each screen's order).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameValues.h"

class MenuCanvas;
class TBackgroundMusic;
class TOptionsHost;
class TOptionsScreen;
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
  TAppState& App;             // AppMode, written when a game starts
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
  // Screen numbers.
  static constexpr uint8_t MainMenu = 0;
  static constexpr uint8_t MainGameConfirm = 4;
  static constexpr uint8_t ExtraConfirm = 5;
  static constexpr uint8_t SubMenu = 6;
  static constexpr uint8_t SpecialConfirm = 7;
  static constexpr uint8_t MusicRoom = 8;
  // The row of four difficulties after はじめる (main game) or the extra stage's OK; cancel
  // goes back to the confirmation it came from.
  static constexpr uint8_t DifficultyChoice = 9;
  // The sub-menu's stage practice (position 4) and card practice (position 5).
  static constexpr uint8_t StagePracticeMenu = 20;
  static constexpr uint8_t CardPracticeList = 21;
  // The saved replays, from the sub-menu's fourth position; a watched replay comes back to it.
  static constexpr uint8_t ReplayList = 10;
  // The offer to save the game just played, before the main menu shows again.
  static constexpr uint8_t ReplaySave = 11;
  // The options screen with its key settings and records pages, the sub-menu's third item.
  static constexpr uint8_t OptionsPage = 12;
  static constexpr uint8_t QuitItem = 3;  // the main menu's last item closes the window

  static constexpr int32_t IntroFrames = 20;      // the title fades in over the opening's background
  static constexpr int32_t CrossFadeFrames = 30;  // the screen being left fades out
  static constexpr uint8_t KeyCooldown = 15;      // frames between two key actions
  static constexpr uint8_t CreditCooldown = 30;   // after a credit text is set up
  static constexpr uint32_t SelectedColour = 0xFFFFFFFF;
  static constexpr uint32_t UnselectedColour = 0xFF777777;
  static constexpr int PanelSlideFrames = 20;  // the music room's text panel slides in once, ever

  // Game types the title starts.
  static constexpr int32_t MainGameType = 1;
  static constexpr int32_t ExtraStageType = 5;
  static constexpr int32_t SpecialScriptType = 10;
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
  // The entry of the replay list the cursor is on.
  [[nodiscard]] int ChosenReplay() const;
  // Whether the title still waits for the keys held when play was left to be released.
  [[nodiscard]] bool WaitingForRelease() const { return HeldKeyGuard; }
  // Whether the frame loop's back and quit keys must leave the title alone this frame: a key
  // from before is still held, or the key settings wait for a new key.
  [[nodiscard]] bool HoldsKeys() const;
  // The frame loop's back key, where a screen takes it as its own cancel key (the options screen
  // and its pages: one level back, as bomb). False elsewhere, where the frame loop's rule holds.
  bool BackOneLevel();

  // ---- Fields, in the game's order.
  int32_t PanelFrames = 0;  // frames the music room's text panel has been shown, ever
  std::unique_ptr<TSXTextWriter> Writer;
  uint8_t Screen = MainMenu;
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

 private:
  void UpdateMainMenu(int alpha);
  void UpdateMainGameConfirm(int alpha);
  void UpdateExtraConfirm(int alpha);
  void UpdateSubMenu(int alpha);
  void UpdateSpecialConfirm(int alpha);
  void UpdateMusicRoom(int alpha);
  void UpdateDifficultyChoice(int alpha);
  void UpdatePractice(int alpha);
  void UpdateReplayList(int alpha);  // TitleReplays.cpp
  void UpdateReplaySave(int alpha);
  void ShowReplayRows();
  void UpdateOptions(int alpha);
  // What the options screen asked after a frame or a back key: the cooldown, waiting for every
  // key to be let go, leaving for the sub-menu.
  void FollowOptions(int cooldown, bool waitForRelease, bool leave);
  void OpenDifficultyChoice(int32_t gameType);
  void DrawConfirmItems(uint8_t screen);
  void SetUpCredit();
  void DrawTextPanel();

  [[nodiscard]] int BackgroundOf(uint8_t screen) const;
  void GoTo(uint8_t screen);
  void StartGame(int32_t gameType, bool withNewShip, int32_t difficulty);
  void ReleaseMusic();
  void PlayMusic(int n);

  [[nodiscard]] bool KeysOpen() const { return Cooldown == 0 && !HeldKeyGuard; }
  [[nodiscard]] bool AnyMenuKeyHeld() const;
  [[nodiscard]] bool OkHeld() const;
  [[nodiscard]] bool CancelHeld() const;
  void ConfirmSound();
  void CancelSound();

  void DrawBackground(int number, int alpha);
  void DrawPicture(TKitTexture* texture, int x, int y, uint32_t colour, int blend);
  void DrawItem(int number, int x, int y, bool selected);
  [[nodiscard]] TKitTexture* Else(int n) const;

  TAppState& app_;
  const TitleParts parts_;
  std::unique_ptr<ReplayScreens> replays_;
  std::unique_ptr<MenuCanvas> menuCanvas_;
  std::unique_ptr<TOptionsScreen> options_;
};
