// The title screen's frame: fades, keys and pictures of the six screens and the difficulty choice.
#include "screens/Title.h"

#include <cmath>
#include <cstdio>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/Settings.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/TextEncoding.h"
#include "screens/GameFlow.h"
#include "screens/MenuCanvas.h"
#include "screens/MusicCatalog.h"
#include "screens/OptionsScreen.h"
#include "screens/PracticeScreen.h"
#include "screens/ReplayScreen.h"
#include "script/TextLines.h"

namespace {

// BackTextures numbers.
constexpr int OpeningBackground = 30;  // under the title while it fades in
constexpr int TitleBackground = 0;
constexpr int ClearedTitleBackground = 1;  // once the whole game has been cleared
constexpr int MenuBackground = 20;         // sub-menu, special script and music room

// ElseTextures numbers.
constexpr int MainMenuItems[] = {10, 11, 13, 15};
constexpr int StartItem = 35, BackItem = 36;
constexpr int ExtraConfirmPicture = 34;
constexpr int MusicRoomItem = 12;
constexpr int ReplayMenuItem = 100;  // the sub-menu's replay item
constexpr int StagePracticeItem = 115, CardPracticeItem = 116;
// Positions of the sub-menu: 0 the special script, 1 the music room, 2 the options, 3 the replays,
// 4 and 5 the practices.
constexpr int SubMenuPositions = 6;
constexpr int ReplayListItem = 3;
constexpr int StagePracticePosition = 4, CardPracticePosition = 5;
constexpr int OptionsItem = 81, OptionsPosition = 2;
constexpr int TextPanel = 20;
constexpr int FirstPieceItem = 70;  // 70–76: pieces 1–7
// 易 普 難 極, in RANK order, and the caption above them.
constexpr int DifficultyItems[RankCount] = {23, 24, 26, 27};
constexpr int DifficultyCaption = 28;

// Confirmation and cancel/cursor sounds, bound at start-up.
constexpr int ConfirmChannel = 11;
constexpr int CancelChannel = 10;

constexpr int CreditLineCount = 3;
constexpr int MusicRoomPieces = 7;      // cursor 0–6 plays piece cursor + 1
constexpr int MusicRoomPositions = 10;  // 7–9 light nothing and play nothing
constexpr int MusicRoomColumnStep = 3;  // left and right jump between the two columns

struct Point {
  int x, y;
};
constexpr Point MusicRoomItems[MusicRoomPieces] = {{50, 100},  {50, 150},  {50, 200}, {50, 250},
                                                   {350, 100}, {350, 150}, {350, 200}};
// The difficulty row lies under both confirmations' items.
constexpr Point DifficultyCaptionAt = {160, 300};
constexpr Point FirstDifficultyItem = {160, 330};
constexpr int DifficultyItemStep = 90;

int Wrap(int value, int count) {
  return ((value % count) + count) % count;
}

// Right and left move by three, wrapping the way the music room always has: 10, 11, 12 come back
// to 0, 1, 2 and −3, −2, −1 go to 6, 7, 8 (not 7, 8, 9).
int MusicRoomColumnMove(int cursor, int step) {
  const int c = cursor + step * MusicRoomColumnStep;
  if (c >= MusicRoomPositions) return c - MusicRoomPositions;
  if (c < 0) return c + MusicRoomPositions - 1;
  return c;
}

}  // namespace

std::vector<std::string> SplitCreditText(const std::string& shiftJis) {
  return CutMarkedLines(shiftJis, CreditLineCount);
}

TTitle::TTitle(const TitleParts& parts) : app_(parts.App), parts_(parts) {
  Writer = std::make_unique<TSXTextWriter>(&parts.Device, 16);
  Writer->SetFontHeight(20);
  Practice = std::make_unique<TPracticeScreen>(parts, parts.ScriptRoot);
  if (parts.OptionsHost) {
    menuCanvas_ = std::make_unique<MenuCanvas>(parts.Device, parts.Textures, parts.Background);
    options_ = std::make_unique<TOptionsScreen>(
        OptionsScreenParts{*menuCanvas_, parts.Input, parts.Sound, parts.Settings, *parts.OptionsHost});
  }
}

bool TTitle::HoldsKeys() const {
  return HeldKeyGuard || (Screen == OptionsPage && options_ && options_->CapturingKeys());
}

TTitle::~TTitle() = default;

void TTitle::ShowMainMenu(int cooldown) {
  Screen = MainMenu;
  if (cooldown > 0) Cooldown = uint8_t(cooldown);
  HeldKeyGuard = true;
}

void TTitle::ShowPractice(int32_t kind, int cooldown) {
  Screen = kind == PracticeCard ? CardPracticeList : StagePracticeMenu;
  Practice->ForgetCards();  // attempts, captures and met cards may have changed
  if (cooldown > 0) Cooldown = uint8_t(cooldown);
  HeldKeyGuard = true;  // as after a game: a key held from play waits to be let go
}

void TTitle::Update() {
  int alpha = 255;
  if (IntroFade > 0) {
    IntroFade -= 1;
    alpha = RoundToInt32(double((IntroFrames - IntroFade) * 255) / IntroFrames);
    DrawBackground(OpeningBackground, 255);
  } else if (CrossFade < 0) {
    CrossFade += 1;
    DrawBackground(PreviousBackground, RoundToInt32(double(-CrossFade * 255) / CrossFadeFrames));
    alpha = RoundToInt32(double((CrossFade + CrossFadeFrames) * 255) / CrossFadeFrames);
  }
  if (Cooldown > 0) Cooldown -= 1;
  // A game just played is offered for saving before the main menu comes back.
  if (Screen == MainMenu && parts_.Replays && parts_.Replays->HasUnsaved()) GoTo(ReplaySave);
  if (HeldKeyGuard && !AnyMenuKeyHeld()) HeldKeyGuard = false;

  switch (Screen) {
    case MainMenu:
      UpdateMainMenu(alpha);
      break;
    case MainGameConfirm:
      UpdateMainGameConfirm(alpha);
      break;
    case ExtraConfirm:
      UpdateExtraConfirm(alpha);
      break;
    case SubMenu:
      UpdateSubMenu(alpha);
      break;
    case SpecialConfirm:
      UpdateSpecialConfirm(alpha);
      break;
    case MusicRoom:
      UpdateMusicRoom(alpha);
      break;
    case DifficultyChoice:
      UpdateDifficultyChoice(alpha);
      break;
    case StagePracticeMenu:
    case CardPracticeList:
      UpdatePractice(alpha);
      break;
    case ReplayList:
      UpdateReplayList(alpha);
      break;
    case ReplaySave:
      UpdateReplaySave(alpha);
      break;
    case OptionsPage:
      UpdateOptions(alpha);
      break;
    default:
      break;
  }
}

// ---- Screens

void TTitle::UpdateMainMenu(int alpha) {
  DrawBackground(BackgroundOf(MainMenu), alpha);
  DrawPicture(parts_.Textures.TitlePicture.get(), 50, 50, (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);

  if (KeysOpen() && OkHeld()) {
    switch (Cursor) {
      case 0:
        GoTo(MainGameConfirm);
        break;
      case 1:
        GoTo(ExtraConfirm);
        break;
      case 2:
        GoTo(SubMenu);
        break;
      case QuitItem:
        parts_.Flow.CloseWindow();
        break;
      default:
        break;
    }
    ConfirmSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && CancelHeld()) {
    Cursor = QuitItem;
    CancelSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && parts_.Input.Direction().y != 0) {
    Cursor = uint8_t(Wrap(Cursor + parts_.Input.Direction().y, 4));
    CancelSound();
    Cooldown = KeyCooldown;
  }
  for (int i = 0; i < 4; ++i) DrawItem(MainMenuItems[i], 500, 200 + 30 * i, Cursor == i);
}

void TTitle::UpdateMainGameConfirm(int alpha) {
  DrawBackground(BackgroundOf(MainGameConfirm), alpha);
  // With the cursor on "back" OK only replays the sound, every frame it is held.
  if (KeysOpen() && OkHeld()) {
    if (Cursor == 0) OpenDifficultyChoice(MainGameType);
    ConfirmSound();
  }
  if (KeysOpen() && CancelHeld()) {
    Cursor = 0;
    GoTo(MainMenu);
    CancelSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && (parts_.Input.Direction().x != 0 || parts_.Input.Direction().y != 0)) {
    if (parts_.Input.Direction().y != 0) Cursor = uint8_t(Wrap(Cursor + parts_.Input.Direction().y, 2));
    CancelSound();
    Cooldown = KeyCooldown;
  }
  DrawConfirmItems(MainGameConfirm);
}

void TTitle::UpdateExtraConfirm(int alpha) {
  DrawBackground(BackgroundOf(ExtraConfirm), alpha);
  if (KeysOpen() && OkHeld()) {
    OpenDifficultyChoice(ExtraStageType);
    ConfirmSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && CancelHeld()) {  // silently
    GoTo(MainMenu);
    Cooldown = KeyCooldown;
  }
  DrawConfirmItems(ExtraConfirm);
}

void TTitle::UpdateSubMenu(int alpha) {
  DrawBackground(BackgroundOf(SubMenu), alpha);
  if (KeysOpen() && OkHeld()) {
    if (Cursor == 0) {
      GoTo(SpecialConfirm);
    } else if (Cursor == 1) {
      ReleaseMusic();
      GoTo(MusicRoom);
    } else if (Cursor == StagePracticePosition) {
      GoTo(StagePracticeMenu);
    } else if (Cursor == CardPracticePosition) {
      Practice->ForgetCards();
      GoTo(CardPracticeList);
    } else if (Cursor == ReplayListItem && parts_.Replays) {
      GoTo(ReplayList);
      ShowReplays();
    } else if (Cursor == OptionsPosition && options_) {
      GoTo(OptionsPage);
      options_->Open();
    } else {
      GoTo(SubMenu);  // a position without a screen: a cross-fade onto itself
    }
    ConfirmSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && CancelHeld()) {
    Cursor = 0;
    GoTo(MainMenu);
    CancelSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && parts_.Input.Direction().y != 0) {
    Cursor = uint8_t(Wrap(Cursor + parts_.Input.Direction().y, SubMenuPositions));
    CancelSound();
    Cooldown = KeyCooldown;
  }
  // The special script waits unmarked at the first position.
  DrawItem(MusicRoomItem, 400, 100, Cursor == 1);
  DrawItem(StagePracticeItem, 400, 100 + 30 * (StagePracticePosition - 1), Cursor == StagePracticePosition);
  DrawItem(CardPracticeItem, 400, 100 + 30 * (CardPracticePosition - 1), Cursor == CardPracticePosition);
  if (parts_.Replays)
    DrawItem(ReplayMenuItem, 400, 100 + 30 * (ReplayListItem - 1), Cursor == ReplayListItem);
  if (options_) DrawItem(OptionsItem, 400, 100 + 30 * (OptionsPosition - 1), Cursor == OptionsPosition);
}

void TTitle::UpdateOptions(int alpha) {
  const TOptionsScreen::Result r = options_->Update(alpha, KeysOpen());
  FollowOptions(r.cooldown, r.waitForRelease, r.leave);
}

bool TTitle::BackOneLevel() {
  if (Screen != OptionsPage || !options_) return false;
  const TOptionsScreen::Result r = options_->Back();
  FollowOptions(r.cooldown, r.waitForRelease, r.leave);
  return true;
}

void TTitle::FollowOptions(int cooldown, bool waitForRelease, bool leave) {
  if (cooldown > 0) Cooldown = uint8_t(cooldown);
  if (waitForRelease) HeldKeyGuard = true;
  if (leave) {
    GoTo(SubMenu);
    Cursor = OptionsPosition;  // back on the options item
  }
}

// The practice screens keep their own cursors; cancel goes back to their place in the sub-menu.
void TTitle::UpdatePractice(int alpha) {
  const bool cards = Screen == CardPracticeList;
  const TPracticeScreen::Outcome outcome = cards ? Practice->UpdateCardList(alpha, KeysOpen(), Cooldown)
                                                 : Practice->UpdateStageMenu(alpha, KeysOpen(), Cooldown);
  if (outcome == TPracticeScreen::Outcome::Back) {
    GoTo(SubMenu);
    Cursor = uint8_t(cards ? CardPracticePosition : StagePracticePosition);
  } else if (outcome == TPracticeScreen::Outcome::Started) {
    CrossFade = 0;  // as a game start: no half-faded picture when the title comes back
  }
}

void TTitle::UpdateSpecialConfirm(int alpha) {
  DrawBackground(BackgroundOf(SpecialConfirm), alpha);
  if (KeysOpen() && OkHeld()) {
    StartGame(SpecialScriptType, false, RankNormal);
    ConfirmSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && CancelHeld()) {
    Cursor = 0;
    GoTo(SubMenu);
    CancelSound();
    Cooldown = KeyCooldown;
  }
}

void TTitle::UpdateMusicRoom(int alpha) {
  DrawBackground(BackgroundOf(MusicRoom), alpha);
  if (!PendingCredit.empty()) SetUpCredit();

  // OK sets no cooldown of its own: choosing a piece gets one from the credit set-up in the next
  // frame; positions 7–9 replay the confirmation sound every frame OK is held.
  if (KeysOpen() && OkHeld()) {
    if (Cursor < MusicRoomPieces) {
      PendingCredit = Utf8ToShiftJis(MusicCatalog[Cursor].credit);
      ReleaseMusic();
      PlayMusic(Cursor + 1);
    }
    ConfirmSound();
  }
  if (KeysOpen() && CancelHeld()) {
    Cursor = 0;
    GoTo(SubMenu);
    CancelSound();
    Cooldown = KeyCooldown;
    ReleaseMusic();
    PlayMusic(TitleMusic);
  }
  if (KeysOpen() && (parts_.Input.Direction().x != 0 || parts_.Input.Direction().y != 0)) {
    const Direction2 d = parts_.Input.Direction();
    int c = Cursor;
    if (d.y != 0) c = Wrap(c + d.y, MusicRoomPositions);
    if (d.x != 0) c = MusicRoomColumnMove(c, d.x);
    Cursor = uint8_t(c);
    CancelSound();
    Cooldown = KeyCooldown;
  }
  for (int i = 0; i < MusicRoomPieces; ++i)
    DrawItem(FirstPieceItem + i, MusicRoomItems[i].x, MusicRoomItems[i].y, Cursor == i);
  DrawTextPanel();
}

// Under the confirmation it came from: 易 普 難 極 in a row, left and right choosing. Entering
// sets a cooldown so the OK that opened the row does not also choose from it.
void TTitle::UpdateDifficultyChoice(int alpha) {
  DrawBackground(BackgroundOf(DifficultyChoice), alpha);
  const uint8_t parent = ChoiceGameType == ExtraStageType ? ExtraConfirm : MainGameConfirm;
  bool started = false;
  if (KeysOpen() && OkHeld()) {
    StartGame(ChoiceGameType, true, Cursor);
    ConfirmSound();
    // As the confirmations always did: the extra stage's start sets the cooldown, the main
    // game's does not (a shot held through the last tally is kept off the title by
    // HeldKeyGuard instead).
    if (ChoiceGameType == ExtraStageType) Cooldown = KeyCooldown;
    started = true;
  }
  if (KeysOpen() && CancelHeld()) {
    GoTo(parent);  // the cursor back on はじめる
    CancelSound();
    Cooldown = KeyCooldown;
  }
  if (KeysOpen() && parts_.Input.Direction().x != 0) {
    Cursor = uint8_t(Wrap(Cursor + parts_.Input.Direction().x, RankCount));
    CancelSound();
    Cooldown = KeyCooldown;
  }
  DrawConfirmItems(parent);
  DrawItem(DifficultyCaption, DifficultyCaptionAt.x, DifficultyCaptionAt.y, true);
  for (int i = 0; i < RankCount; ++i)
    DrawItem(DifficultyItems[i], FirstDifficultyItem.x + DifficultyItemStep * i, FirstDifficultyItem.y,
             Cursor == i);
  // Back on the title after the game, the main menu's cursor is on its first item, where the
  // confirmations left it.
  if (started) Cursor = 0;
}

void TTitle::OpenDifficultyChoice(int32_t gameType) {
  ChoiceGameType = gameType;
  GoTo(DifficultyChoice);
  Cursor = uint8_t(RankNormal);
  Cooldown = KeyCooldown;
}

// The items of a confirmation screen; under the difficulty row its choice stays lit.
void TTitle::DrawConfirmItems(uint8_t screen) {
  if (screen == ExtraConfirm) {
    DrawItem(ExtraConfirmPicture, 300, 200, true);
    return;
  }
  const bool onStart = Screen == DifficultyChoice || Cursor == 0;
  DrawItem(StartItem, 200, 200, onStart);
  DrawItem(BackItem, 200, 250, !onStart);
}

void TTitle::SetUpCredit() {
  const std::vector<std::string> lines = SplitCreditText(PendingCredit);
  std::unique_ptr<TKitTexture>* slots[CreditLineCount] = {&CreditLine1, &CreditLine2, &CreditLine3};
  // The old lines may still be queued for a render that fast-forward put off.
  TSXScene* scene = parts_.Background.Scene.get();
  for (size_t i = 0; i < CreditLineCount; ++i)
    ReplacePicture(scene, *slots[i], i < lines.size() ? Writer->MakeTextTexture(lines[i]) : nullptr);
  Cooldown = CreditCooldown;
  PendingCredit.clear();
}

void TTitle::DrawTextPanel() {
  PanelFrames += 1;
  int x = 30;
  int alpha = 255;
  if (PanelFrames > 0 && PanelFrames < PanelSlideFrames) {
    x = 90 - 3 * PanelFrames;
    alpha = RoundToInt32(double(PanelFrames * 255) / PanelSlideFrames);
  }
  DrawPicture(Else(TextPanel), x, 340, (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
  if (PanelFrames <= PanelSlideFrames) return;
  DrawPicture(CreditLine1.get(), 50, 360, SelectedColour, BlendAlpha);
  DrawPicture(CreditLine2.get(), 50, 380, SelectedColour, BlendAlpha);
  DrawPicture(CreditLine3.get(), 50, 400, SelectedColour, BlendAlpha);
}

// ---- Moves between screens and out of the title

int TTitle::BackgroundOf(uint8_t screen) const {
  if (screen == MainMenu || screen == MainGameConfirm || screen == ExtraConfirm || screen == DifficultyChoice)
    return parts_.Settings.AllCrear ? ClearedTitleBackground : TitleBackground;
  return MenuBackground;
}

void TTitle::GoTo(uint8_t screen) {
  PreviousBackground = BackgroundOf(Screen);
  CrossFade = -CrossFadeFrames;
  Screen = screen;
  Cursor = 0;
}

void TTitle::StartGame(int32_t gameType, bool withNewShip, int32_t difficulty) {
  app_.AppMode = Playing;
  // A cross-fade cut short by the start must not resume when the game comes back to the title:
  // the half-faded picture would show the last stage's 3-D background through it.
  CrossFade = 0;
  SessionStart session;
  session.GameType = gameType;
  session.NewShip = withNewShip;
  session.Difficulty = difficulty;
  parts_.Flow.StartSession(session);
}

void TTitle::ReleaseMusic() {
  if (parts_.Music) parts_.Music->ReleaseStream();
}

void TTitle::PlayMusic(int n) {
  if (parts_.Music) parts_.Music->PlayMusic(n);
}

// ---- Keys and sounds

bool TTitle::OkHeld() const {
  return parts_.Input.ButtonDown(Button::Shot);
}

bool TTitle::CancelHeld() const {
  return parts_.Input.ButtonDown(Button::Bomb);
}

bool TTitle::AnyMenuKeyHeld() const {
  const Direction2 d = parts_.Input.Direction();
  return OkHeld() || CancelHeld() || d.x != 0 || d.y != 0 || parts_.Input.ButtonDown(Button::Pause) ||
         parts_.Input.ButtonDown(app_.PauseButton);
}

void TTitle::ConfirmSound() {
  parts_.Sound.Channels[ConfirmChannel].Stop();
  parts_.Sound.Channels[ConfirmChannel].Play();
}

void TTitle::CancelSound() {
  parts_.Sound.Channels[CancelChannel].Stop();
  parts_.Sound.Channels[CancelChannel].Play();
}

// ---- Pictures

TKitTexture* TTitle::Else(int n) const {
  return parts_.Textures.Get(TextureKind::Else, n);
}

void TTitle::DrawBackground(int number, int alpha) {
  DrawPicture(parts_.Textures.Get(TextureKind::Back, number), 0, 0, (uint32_t(alpha) << 24) | 0xFFFFFF,
              BlendAlpha);
}

void TTitle::DrawItem(int number, int x, int y, bool selected) {
  DrawPicture(Else(number), x, y, selected ? SelectedColour : UnselectedColour, BlendAdd);
}

void TTitle::DrawPicture(TKitTexture* texture, int x, int y, uint32_t colour, int blend) {
  DrawScreenPicture(parts_.Background.Scene.get(), texture, x, y, colour, blend);
}
