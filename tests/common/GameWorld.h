// A whole play field for the object tests, headless: the real managers (picture and sound tables,
// background with its scene, play state, stage runner, enemy lists, player control) on a null
// graphics back end and a sound kit without a device, linked through one ObjectContext as the
// main window links them. Pictures are small generated ones whose size tells which they are;
// sounds are short generated waves. A stage is given as script text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "common/ScratchFolder.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "player/PlayerControl.h"
#include "screens/Music.h"
#include "screens/State.h"
#include "script/ScriptErrors.h"
#include "script/ScriptRun.h"

namespace worldtest {

inline std::unique_ptr<TKitTexture> MakePicture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF808080);
  auto texture = std::make_unique<TKitTexture>();
  texture->LoadFromPixels(width, height, pixels.data());
  return texture;
}

// Script errors collected instead of printed.
class ErrorLog {
 public:
  ErrorLog() {
    ForgetReportedScriptErrors();
    previous_ = SetScriptErrorSink([this](const ScriptErrorReport& r) { Reports.push_back(r); });
  }
  ~ErrorLog() {
    SetScriptErrorSink(previous_);
    ForgetReportedScriptErrors();
  }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;
  [[nodiscard]] bool Mentions(const std::string& text) const {
    return std::any_of(Reports.begin(), Reports.end(),
                       [&](const ScriptErrorReport& r) { return r.Reason.find(text) != std::string::npos; });
  }
  std::vector<ScriptErrorReport> Reports;

 private:
  ScriptErrorSink previous_;
};

class GameWorld : public ::testing::Test {
 protected:
  // Picture sizes: bullets 10 + n wide and 8 high (slot 7 left empty), enemies 32 + n, the halo
  // 64, the explosion sheet 256 × 64, the ship 32 × 48, the marker 64, items 16.
  GameWorld() {
    sounds.Sounds.resize(SoundListCount);
    for (int n = 0; n < SoundListCount; ++n)
      sounds.Sounds[size_t(n)] = TSoundWave::FromSamples(std::vector<int16_t>(44100 * 2, int16_t(100 + n)));
    BindFixedChannels(kit, sounds);

    std::filesystem::create_directories(folder.Path() / "data" / "Script");
    runner.Links.Root = folder.Path();
    runner.Links.Enemies = &enemies;
    runner.Links.Background = &background;
    runner.Links.Textures = &textures;
    runner.Links.Sound = &kit;
    runner.Links.RunNovel = [] {};
    runner.Links.RunAdv = [] {};
    players.Player.Lives = TPlayer::StartLives;
    context.Players = &players;
    ConnectObjects(context);
    state.Reset();
    app.AppMode = Playing;
  }
  ~GameWorld() override { state.Hooks.Player = nullptr; }

  // Before the player control is made, as at start-up: its shots take bullet picture 0.
  static bool FillPictures(TTextureList& textures) {
    fillSlots(textures.PlayerTextures, 12,
              [](int n) { return n == 11 ? MakePicture(64, 64) : MakePicture(32, 48); });
    fillSlots(textures.BulletTextures, 131, [](int n) { return n == 7 ? nullptr : MakePicture(10 + n, 8); });
    fillSlots(textures.EnemySmallTextures, 5, [](int n) { return MakePicture(32 + n, 32 + n); });
    fillSlots(textures.EnemyBossTextures, 31, [](int) { return MakePicture(64, 80); });
    fillSlots(textures.ElseTextures, 81, [](int) { return MakePicture(16, 16); });
    fillSlots(textures.EffectTextures, 12, [](int n) {
      return n == 1 ? MakePicture(256, 64) : (n == 10 ? MakePicture(64, 64) : MakePicture(40, 40));
    });
    return true;
  }
  template <class Make>
  static void fillSlots(TextureSlots& slots, int count, Make make) {
    slots.clear();
    for (int n = 0; n < count; ++n) slots.push_back(make(n));
  }

  // Loads Stage1 with this text (a TYPE list, the procedures, OPENING and MAIN are up to the test).
  void LoadStage(const std::string& text) {
    std::ofstream(folder.Path() / "data" / "Script" / "Stage1.txt") << text;
    runner.LoadStage(1);
    ASSERT_TRUE(runner.Loaded);
  }
  // A stage of enemy procedures only: MAIN does nothing, OPENING sets the shot mode.
  void LoadProcedures(const std::string& names, const std::string& bodies,
                      const std::string& shotMode = "VERTICAL") {
    LoadStage("TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\n" + names + "END;\nIMPLEMENTATION\n" +
              "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(" + shotMode + ");\nEND;\n" +
              "PROCEDURE MAIN;\nBEGIN\nEND;\n" + bodies);
  }
  // An enemy made as CREATEENEMY makes it.
  TEnemyBase* Spawn(const std::string& procedure) {
    TSecondStringList2* p = runner.Procedures.Find(procedure);
    EXPECT_NE(p, nullptr) << procedure;
    if (!p) return nullptr;
    runner.Links.CreateEnemy(*p);
    return enemies.Enemies.back();
  }

  // One play frame as the frame loop runs it (without the layers): the scene of the last frame is
  // dropped first, so Quads() shows this frame's drawing.
  void Frame() {
    background.Scene->Render(nullptr);
    input.Poll();
    runner.RunFrame();
    players.Update();
    enemies.Process();
    state.Update();
    players.DrawSlowMarker();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Holds these keys from the next frame on.
  void Hold(std::initializer_list<Key> keys, std::initializer_list<int> padButtons = {}) {
    InputState s;
    for (Key k : keys) s.Press(k);
    for (int b : padButtons) s.padButtons.set(size_t(b));
    input.Inject(s);
  }
  // The ship at a place, out of the way of anything, with no invincibility left.
  void ParkShip(float x, float y) {
    players.Respawn();
    players.Player.X = x;
    players.Player.Y = y;
    players.Player.InvincibleTimer = 0;
  }

  [[nodiscard]] const std::vector<QueuedQuad>& Quads() const { return background.Scene->ScreenQueue(); }
  [[nodiscard]] std::vector<QueuedQuad> QuadsOf(const TKitTexture* texture) const {
    std::vector<QueuedQuad> found;
    for (const QueuedQuad& q : Quads())
      if (q.texture == texture) found.push_back(q);
    return found;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> BulletsOf() const {
    std::vector<T*> found;
    for (TBulletBase* b : enemies.Bullets)
      if (auto* t = dynamic_cast<T*>(b)) found.push_back(t);
    return found;
  }

  ErrorLog errors;  // first: it outlives every object that may report
  testsupport::ScratchFolder folder{"world"};
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TTextureList textures{"/nonexistent-orbweave-data"};
  const bool picturesMade = FillPictures(textures);
  TBackGround background{device, &textures, field, "/nonexistent"};
  TSoundKit kit;
  TSoundList sounds;
  TInputKit input;
  TSettings settings;
  PlaySession session{settings};
  TState state{app, field, session};
  TScriptRun runner{device, field};
  TEnemyControl enemies;
  ObjectContext context{.Field = field,
                        .App = app,
                        .Textures = textures,
                        .Background = background,
                        .Sound = kit,
                        .Sounds = sounds,
                        .Input = input,
                        .State = state,
                        .Session = session,
                        .Settings = settings,
                        .Runner = runner,
                        .Enemies = enemies,
                        .Players = nullptr,
                        .Makers = {}};
  TPlayerControl players{context};
};

}  // namespace worldtest
