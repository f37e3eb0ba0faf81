// A whole game for the tests, headless: every manager made and linked by the game's own
// composition root (GameRoot) on a null graphics back end and a sound kit without a device, with
// no music player. Pictures are small generated ones whose size tells which they are; sounds are
// short generated waves. A stage is given as script text, in a scratch folder of the test's own.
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
#include "common/CapturedErrors.h"
#include "common/ScratchFolder.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GameRoot.h"

namespace worldtest {

inline std::unique_ptr<TKitTexture> MakePicture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF808080);
  auto texture = std::make_unique<TKitTexture>();
  texture->LoadFromPixels(width, height, pixels.data());
  return texture;
}

// The background music as the game asks for it, written down ("play 3", "wave", "release").
class MusicLog final : public TBackgroundMusic {
 public:
  explicit MusicLog(std::vector<std::string>& calls) : calls_(calls) {}
  void PlayMusic(int n) override { calls_.push_back("play " + std::to_string(n)); }
  void PlayWaveMusic() override { calls_.push_back("wave"); }
  void ReleaseStream() override { calls_.push_back("release"); }

 private:
  std::vector<std::string>& calls_;
};

class GameWorld : public ::testing::Test {
 protected:
  GameWorld() {
    BindFixedChannels(kit, sounds);
    players.Player.Lives = TPlayer::StartLives;
    state.Reset();
    app.AppMode = AppMode::Playing;
  }

  // The root's options: pictures and sounds of our own (the built game's folder gives the 3-D
  // backgrounds a stage start loads), the stage scripts in the scratch folder, no logo, and music
  // that is only written down.
  static GameRoot::Options WorldOptions(const std::filesystem::path& scripts,
                                        std::vector<std::string>& music) {
    std::filesystem::create_directories(scripts / "data" / "Script");
    GameRoot::Options options;
    options.PictureRoot = OW_GAME_DIR;
    options.ScriptRoot = scripts;
    options.LogoFile = "";
    options.Music = std::make_unique<MusicLog>(music);
    options.StartUp = [](const GameRoot::Tables& tables) {
      FillPictures(tables.Textures);
      FillSounds(tables.Sounds);
    };
    return options;
  }

  // Picture sizes: bullets 10 + n wide and 8 high (slot 7 left empty), enemies 32 + n, the halo
  // 64, the explosion sheet 256 × 64, the ship 32 × 48, the marker 64, items 16. The player's
  // shots take bullet picture 0 when they are made, after this.
  static void FillPictures(TTextureList& textures) {
    fillSlots(textures.PlayerTextures, 12,
              [](int n) { return n == 11 ? MakePicture(64, 64) : MakePicture(32, 48); });
    fillSlots(textures.BulletTextures, 131, [](int n) { return n == 7 ? nullptr : MakePicture(10 + n, 8); });
    fillSlots(textures.EnemySmallTextures, 5, [](int n) { return MakePicture(32 + n, 32 + n); });
    fillSlots(textures.EnemyBossTextures, 31, [](int) { return MakePicture(64, 80); });
    fillSlots(textures.ElseTextures, 81, [](int) { return MakePicture(16, 16); });
    fillSlots(textures.EffectTextures, 12, [](int n) {
      return n == 1 ? MakePicture(256, 64) : (n == 10 ? MakePicture(64, 64) : MakePicture(40, 40));
    });
  }
  static void FillSounds(TSoundList& sounds) {
    sounds.Sounds.resize(SoundListCount);
    for (int n = 0; n < SoundListCount; ++n)
      sounds.Sounds[size_t(n)] = TSoundWave::FromSamples(std::vector<int16_t>(44100 * 2, int16_t(100 + n)));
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
    root.StageObjects.CreateEnemy(*p);
    return enemies.Enemies.back();
  }

  // One play frame as the frame loop runs it (without the layers): the scene of the last frame is
  // dropped first, so Quads() shows this frame's drawing.
  void Frame() {
    background.Scene->Render(nullptr);
    FastForwardFrame();
  }
  // A frame that fast-forward does not render: its quads join those still queued.
  void FastForwardFrame() {
    input.Poll();
    root.PlayInput = input.Frame();  // what the frame loop hands the play frame
    runner.RunFrame();
    players.Update();
    enemies.Process();
    root.RouteOutcome(root.World.RunRules());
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

  CapturedErrors errors;  // first: it outlives every object that may report
  testsupport::ScratchFolder folder{"world"};
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit kit;
  TInputKit input;
  std::vector<std::string> music;  // what the game asked of the background music
  GameRoot root{app, field, device, input, kit, WorldOptions(folder.Path(), music)};
  // The root's managers under the names the tests use.
  TTextureList& textures = root.Textures;
  TBackGround& background = root.Background;
  TSoundList& sounds = root.Sounds;
  TSettings& settings = root.Settings;
  PlaySession& session = root.Session;
  TStageOverlays& overlays = root.Overlays;
  TState& state = root.State;
  TScriptRun& runner = root.ScriptRun;
  TEnemyControl& enemies = root.Enemies;
  ObjectContext& context = root.Objects;
  TPlayerControl& players = root.Players;
};

}  // namespace worldtest
