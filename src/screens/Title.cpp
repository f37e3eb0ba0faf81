// The title screen's frame: the fades, the cooldown and the screen its Screen names, the moves
// between screens and out of the title, and the keys, sounds and pictures every screen works with.
#include "screens/Title.h"

#include <cmath>
#include <cstdio>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "lang/TextLines.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "screens/GameFlow.h"
#include "screens/MenuCanvas.h"
#include "screens/PracticeScreen.h"
#include "screens/ReplayScreen.h"

namespace {

// BackTextures numbers.
constexpr int OpeningBackground = 30;  // under the title while it fades in
constexpr int TitleBackground = 0;
constexpr int ClearedTitleBackground = 1;  // once the whole game has been cleared

// Confirmation and cancel/cursor sounds, bound at start-up.
constexpr int ConfirmChannel = 11;
constexpr int CancelChannel = 10;

}  // namespace

int TitlePage::Background() const {
  return TTitle::MenuBackground;
}

void TitlePage::DrawBackground(int alpha) {
  title_.DrawBackground(Background(), alpha);
}

int TitlePictureScreen::Background() const {
  return title_.MainBackground();
}

TTitle::TTitle(const TitleParts& parts) : app_(parts.App), parts_(parts) {
  Writer = std::make_unique<TSXTextWriter>(&parts.Device, 16);
  Writer->SetFontHeight(20);
  Practice = std::make_unique<TPracticeScreen>(parts, parts.ScriptRoot);
#define ORBWEAVE_MAKE_TITLE_SCREEN(name, number) pages_[number] = Make##name##Screen(*this);
  ORBWEAVE_TITLE_SCREENS(ORBWEAVE_MAKE_TITLE_SCREEN)
#undef ORBWEAVE_MAKE_TITLE_SCREEN
}

bool TTitle::HoldsKeys() const {
  const TitlePage* page = Page(Screen);
  return HeldKeyGuard || (page && page->HoldsKeys());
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

void TTitle::ShowOptionsOverPause() {
  OptionsOverPause = true;
  Screen = OptionsPage;
  Cursor = 0;
  if (TitlePage* page = Page(OptionsPage)) page->Enter();
  HeldKeyGuard = true;  // the shot that chose the item waits to be let go
}

bool TTitle::BackKey() {
  if (TitlePage* page = Page(Screen); page && page->Back()) return false;
  if (Screen == MainMenu && Cursor == QuitItem) return true;
  // No move: the main menu at once, without a cross-fade.
  Screen = MainMenu;
  Cursor = QuitItem;
  return false;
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
  if (TitlePage* page = Page(Screen)) page->Update(alpha);
}

// ---- Moves between screens and out of the title

int TTitle::MainBackground() const {
  return parts_.Settings.AllCrear ? ClearedTitleBackground : TitleBackground;
}

int TTitle::BackgroundOf(TitleScreenId screen) const {
  const TitlePage* page = Page(screen);
  return page ? page->Background() : MenuBackground;
}

void TTitle::GoTo(TitleScreenId screen) {
  PreviousBackground = BackgroundOf(Screen);
  CrossFade = -CrossFadeFrames;
  Screen = screen;
  Cursor = 0;
  if (TitlePage* page = Page(screen)) page->Enter();
}

void TTitle::StartGame(int32_t gameType, bool withNewShip, int32_t difficulty) {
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

ReplayScreens& TTitle::ReplayState() {
  if (!replays_) replays_ = std::make_unique<ReplayScreens>();
  return *replays_;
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
