// The play state's values, its stage start and end, and its two drawing primitives.
#include "screens/State.h"

#include <algorithm>
#include <limits>
#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/Music.h"

namespace {

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t ShadeOffset = 0x444444;        // the darker bottom edge of shaded pictures
constexpr uint32_t PictureFadeStep = 0x05000000;  // alpha 255 − 5 × step: 130 at step 25
constexpr uint32_t NumberFadeStep = 0x06000000;   // alpha 255 − 6 × step: 105 at step 25
constexpr double DigitSpacing = 20;               // pixels between digits at scale 1

// The reference figure: the second place of the type's ranking row, 0 for a type without one.
constexpr int ReferencePlace = 1;

std::array<QuadVertex, 4> RectangleVertices(float width, float height, uint32_t top, uint32_t bottom,
                                            const TKitTexture& texture) {
  const float u = texture.MaxU;
  const float v = texture.MaxV;
  return {QuadVertex{0, 0, top, 0, 0}, QuadVertex{width, 0, top, u, 0}, QuadVertex{0, height, bottom, 0, v},
          QuadVertex{width, height, bottom, u, v}};
}

}  // namespace

TState::TState(TAppState& app, const TPlayField& field, std::unique_ptr<TMusicPlayer> music)
    : Music(std::move(music)), app_(app), field_(field) {}

TState::~TState() = default;

void TState::Reset() {
  AdvLineCount = -1;
  TextColour = OpaqueWhite;
  WindowFrames = -1;
  BackPicture = -1;
  PortraitCentre = -1;
  PortraitLeft = -1;
  PortraitRight = -1;
  MusicBannerTimer = -1;
  MusicBannerX = 0;  // so the first banner after a reset starts at the left edge
  MusicBannerColour = OpaqueWhite;
  StageBannerTimer = -1;
  StageBannerPicture1 = 0;
  StageBannerPicture2 = 0;
  SpellBonus = 0;
  SpellIntroTimer = 0;
  SpellPicture = 0;
  SpellCaptured = false;
  SpellResultTimer = 0;
  SpellActive = false;
  SpellTimeLeft = 0;
  BossHp = nullptr;
  BossMaxHp = nullptr;
  BossHold = nullptr;
  ClearActive = false;
  ClearCountdown = -1;
  GameOver = false;
}

void TState::BeginGame(int32_t type) {
  GameType = type;
  const int row = RankingRowIndex(type);
  ReferenceScore = row < 0 ? 0 : Rankings[size_t(row + ReferencePlace)];
}

void TState::AddScore(int32_t n) {
  Score = ScoreFigure(int64_t(Score) + n);
}

int32_t TState::ScoreFigure(int64_t sum) {
  return int32_t(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void TState::RecordScore() {
  (void)RecordRankedScore(Rankings, GameType, Score);
  Score = 0;
}

void TState::DrawFps(int32_t value) {
  DrawNumber(600, 450, 0.6, 0, false, value);
}

void TState::PlayMusic(int n) {
  if (Music) Music->PlayMusic(n);
}

void TState::StartStageClear() {
  ClearActive = true;
  ClearCountdown = ClearCountdownFrames;
}

std::vector<std::string> TState::MissingLinks() const {
  std::vector<std::string> missing;
  auto check = [&](bool set, const char* name) {
    if (!set) missing.emplace_back(name);
  };
  check(Textures != nullptr, "Textures");
  check(Background != nullptr, "Background");
  check(Input != nullptr, "Input");
  check(bool(Hooks.Player), "Hooks.Player");
  check(bool(Hooks.RunnerMode), "Hooks.RunnerMode");
  check(bool(Hooks.Unload), "Hooks.Unload");
  check(bool(Hooks.GameStart), "Hooks.GameStart");
  check(bool(Hooks.ShowTitleMainMenu), "Hooks.ShowTitleMainMenu");
  return missing;
}

void TState::RegisterBoss(int32_t* hp, int32_t* maxHp, bool* immune) {
  BossHp = hp;
  BossMaxHp = maxHp;
  BossHold = immune;
}

void TState::ForgetBoss(const bool* immune) {
  if (BossHold != immune) return;  // a later boss has replaced it, or a reset did
  BossHp = nullptr;
  BossMaxHp = nullptr;
  BossHold = nullptr;
}

TSettings TState::ToSettings() const {
  TSettings s;
  s.Rankings = Rankings;
  s.AllTime = AllTime;
  s.PlayTime = PlayTime;
  s.MusicVolume = MusicVolume;
  s.SEVolume = SEVolume;
  s.WhetherMusic = WhetherMusic;
  s.AllCrear = AllCrear;
  s.WhetherExtraOpen = WhetherExtraOpen;
  s.FullScreen = fullScreen_;
  return s;
}

void TState::FromSettings(const TSettings& settings) {
  Rankings = settings.Rankings;
  AllTime = settings.AllTime;
  PlayTime = settings.PlayTime;
  MusicVolume = settings.MusicVolume;
  SEVolume = settings.SEVolume;
  WhetherMusic = settings.WhetherMusic;
  AllCrear = settings.AllCrear;
  WhetherExtraOpen = settings.WhetherExtraOpen;
  fullScreen_ = settings.FullScreen;
  if (Music) {
    Music->WhetherMusic = WhetherMusic;
    Music->MusicVolume = MusicVolume;
  }
}

TKitTexture* TState::Label(int n) const {
  return Textures ? Textures->Get(TextureKind::Else, n) : nullptr;
}

PlayerView TState::ReadPlayer() const {
  return Hooks.Player ? Hooks.Player() : PlayerView{};
}

uint8_t TState::RunnerMode() const {
  return Hooks.RunnerMode ? Hooks.RunnerMode() : uint8_t(ModeGame);
}

bool TState::ShotHeld() const {
  return Input && (Input->ButtonDown(app_.ShotButton) || Input->ButtonDown(0));
}

void TState::DrawPicture(int x, int y, int width, int height, TKitTexture* texture, bool fadeOn, int fadeStep,
                         uint32_t colour, bool shaded) {
  if (!texture || texture->Empty()) return;
  TSXScene* scene = Background ? Background->Scene.get() : nullptr;
  if (!scene) return;
  if (width == -1) width = texture->Width;
  if (height == -1) height = texture->Height;
  if (fadeOn) colour = OpaqueWhite - uint32_t(fadeStep) * PictureFadeStep;
  const uint32_t bottom = shaded ? colour - ShadeOffset : colour;
  scene->PushQuad(float(x), float(y),
                  RectangleVertices(float(width), float(height), colour, bottom, *texture), 0,
                  /*screenSpace=*/true, /*bilinear=*/false, BlendAlpha, texture);
}

void TState::ReplaceTextPicture(std::unique_ptr<TKitTexture>& slot, std::unique_ptr<TKitTexture> picture) {
  ReplacePicture(Background ? Background->Scene.get() : nullptr, slot, std::move(picture));
}

void TState::DrawNumber(double x, double y, double scale, int fadeStep, bool fadeOn, int32_t value) {
  TSXScene* scene = Background ? Background->Scene.get() : nullptr;
  if (!scene) return;
  const std::string text = std::to_string(value);
  const int n = int(text.size());
  const uint32_t colour = fadeOn ? OpaqueWhite - uint32_t(fadeStep) * NumberFadeStep : OpaqueWhite;
  const uint32_t bottom = colour - ShadeOffset;
  for (int i = 1; i <= n; ++i) {
    const char c = text[size_t(i - 1)];
    // A minus sign has no picture: like a missing digit picture, it ends the number.
    if (c < '0' || c > '9') return;
    TKitTexture* digit = Label(c - '0');
    if (!digit || digit->Empty()) return;
    const double left = x - scale * DigitSpacing * double(n - i + 1);
    const float width = float(double(digit->Width) * scale);
    const float height = float(double(digit->Height) * scale);
    scene->PushQuad(float(left), float(y), RectangleVertices(width, height, colour, bottom, *digit), 0,
                    /*screenSpace=*/true, /*bilinear=*/true, BlendAlpha, digit);
  }
}
