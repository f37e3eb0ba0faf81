// The title and the opening on a headless scene: generated pictures of distinct sizes (so a
// queued quad tells which picture it is), injected input, a sound kit without a device whose
// menu channels hold a long wave (so a restart shows as position 0), and a game flow and music
// that write down what the title starts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "common/ScratchFolder.h"
#include "core/GameValues.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "screens/GameFlow.h"
#include "screens/Opening.h"
#include "screens/Title.h"

namespace titletest {

using statetest::AlphaOf;
using statetest::MakePicture;

// Pictures: Else n is (30 + n) × 10, Back n is (200 + n) × 100, the title logo 123 × 45.
inline int ElseWidth(int n) {
  return 30 + n;
}
inline int BackWidth(int n) {
  return 200 + n;
}

// The game's flow as the title drives it, written down. A session starts as the game's own flow
// starts it: AppMode Playing.
class FlowCalls final : public TGameFlow {
 public:
  explicit FlowCalls(TAppState& app) : app_(app) {}
  void StartSession(const SessionStart& start) override {
    app_.AppMode = AppMode::Playing;
    if (start.NewShip) Respawns += 1;
    Started.push_back(start.GameType);
    Difficulties.push_back(start.Difficulty);
    Sessions.push_back(start);
  }
  void CloseWindow() override { Closes += 1; }
  void LeaveForTitle(int) override {}

  int Closes = 0;
  int Respawns = 0;                    // sessions started with a new ship
  std::vector<int32_t> Started;        // game types, in order
  std::vector<int32_t> Difficulties;   // and the difficulty each was started at
  std::vector<SessionStart> Sessions;  // each start as described

 private:
  TAppState& app_;
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest()
      : textures("/nonexistent-orbweave-data"), background(device, &textures, field, "/nonexistent") {
    textures.ElseTextures.resize(130);
    for (int n = 0; n < 130; ++n) textures.ElseTextures[size_t(n)] = MakePicture(ElseWidth(n), 10);
    textures.BackTextures.resize(62);
    for (int n = 0; n < 62; ++n) textures.BackTextures[size_t(n)] = MakePicture(BackWidth(n), 100);
    textures.TitlePicture = MakePicture(123, 45);
    // One second of a tone on the menu channels: a restart shows as position 0.
    menuWave = TSoundWave::FromSamples(std::vector<int16_t>(44100 * 2, 1000));
    sound.Channels[10].SetWave(menuWave.get());
    sound.Channels[11].SetWave(menuWave.get());

    app.AppMode = AppMode::Title;
  }

  // One frame with the given input held. The previous frame's quads are dropped and the menu
  // channels move on a little, so a sound played in this frame is found at position 0.
  void Frame(const InputState& held = {}) {
    background.Scene->Render(nullptr);
    std::vector<int16_t> out(64 * 2);
    sound.Pull(out.data(), 64);
    input.Inject(held);
    input.Poll();
    shown->Update();
  }
  void Frames(int n, const InputState& held = {}) {
    for (int i = 0; i < n; ++i) Frame(held);
  }
  // A title already shown past its intro, on the given screen and cursor, keys open.
  void OnScreen(TitleScreenId screen, uint8_t cursor) {
    title.IntroFade = 0;
    title.CrossFade = 0;
    title.Screen = screen;
    title.Cursor = cursor;
    title.Cooldown = 0;
  }

  static InputState Ok() {
    InputState s;
    s.padButtons.set(0);
    return s;
  }
  static InputState Cancel() {
    InputState s;
    s.padButtons.set(1);
    return s;
  }
  static InputState Keys(std::initializer_list<Key> keys) {
    InputState s;
    for (Key k : keys) s.Press(k);
    return s;
  }

  [[nodiscard]] bool Played(int channel) const {
    return sound.Channels[size_t(channel)].Playing() && sound.Channels[size_t(channel)].Position() == 0;
  }
  [[nodiscard]] bool ConfirmPlayed() const { return Played(11); }
  [[nodiscard]] bool CancelPlayed() const { return Played(10); }

  const std::vector<QueuedQuad>& Quads() const { return background.Scene->ScreenQueue(); }
  std::vector<QueuedQuad> QuadsOf(const TKitTexture* texture) const {
    std::vector<QueuedQuad> found;
    for (const QueuedQuad& q : Quads())
      if (q.texture == texture) found.push_back(q);
    return found;
  }
  TKitTexture* Else(int n) { return textures.ElseTextures[size_t(n)].get(); }
  TKitTexture* Back(int n) { return textures.BackTextures[size_t(n)].get(); }
  // The one quad of a picture; fails the test when there is not exactly one.
  QueuedQuad QuadOf(const TKitTexture* texture) {
    const std::vector<QueuedQuad> found = QuadsOf(texture);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? QueuedQuad{} : found.front();
  }

  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TTextureList textures;
  TBackGround background;
  TInputKit input;
  TSoundKit sound;
  std::unique_ptr<TSoundWave> menuWave;
  TSettings settings;
  // Where the card practice reads stage files: a folder of the test's own, empty unless the test
  // writes some.
  testsupport::ScratchFolder scripts{"title"};
  std::filesystem::path scriptRoot = scripts.Path();
  FlowCalls flow{app};
  std::vector<std::string> music;
  worldtest::MusicLog musicLog{music};
  // The title's parts; with a host, the sub-menu's third item opens the options screen.
  TitleParts Parts(TOptionsHost* optionsHost = nullptr) {
    return TitleParts{.Device = device,
                      .App = app,
                      .Settings = settings,
                      .Textures = textures,
                      .Background = background,
                      .Input = input,
                      .Sound = sound,
                      .Flow = flow,
                      .Music = &musicLog,
                      .ScriptRoot = scriptRoot,
                      .OptionsHost = optionsHost};
  }
  TTitle title{Parts()};
  TTitle* shown = &title;  // the title Frame updates
  int& closes = flow.Closes;
  int& respawns = flow.Respawns;
  std::vector<int32_t>& started = flow.Started;
  std::vector<int32_t>& difficulties = flow.Difficulties;
};

}  // namespace titletest
