// Start-up and shutdown of the main window.
#include <cmath>
#include <cstdio>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "platform/SoundOgg.h"
#include "platform/TextEncoding.h"
#include "player/PlayerControl.h"
#include "screens/Music.h"
#include "screens/Opening.h"
#include "screens/State.h"
#include "screens/Title.h"
#include "script/Dialogue.h"
#include "script/ScriptRun.h"
#include "shell/GAME.h"

TForm1::TForm1(const Options& options) : options_(options) {
  Clock = [] { return platform::ClockSeconds(); };
  ProcessMessages = [this] {
    if (platform::PumpEvents().quitRequested) Close();
  };
}

namespace {
constexpr const char* SettingsFile = "data/information.ini";
}

TForm1::~TForm1() {
  if (loaded_) FormDestroy();
  // The play state (with the music player) and the sound kit end with the process; the player
  // goes first, as it holds the kit's channel 0.
  state_.reset();
  session_.reset();
  sound_.reset();
}

TMusicPlayer* TForm1::Music() const {
  return state_ ? state_->Music.get() : nullptr;
}

int GetNowTime() {
  return int(std::nearbyint(platform::ClockSeconds() * 1000.0));
}

bool TForm1::FormCreate() {
  App.AppMode = Loading;
  platform::SetHeadless(options_.headless);
  TGraphicsDevice::Options deviceOptions;
  deviceOptions.captionShiftJis = Utf8ToShiftJis(GameCaption);
  deviceOptions.left = 377;
  deviceOptions.top = 135;
  deviceOptions.hidden = options_.headless;
  device_ = std::make_unique<TGraphicsDevice>(deviceOptions);
  if (!device_->Ok()) return false;
  device_->SetWindowMode(640, 480);
  input_ = std::make_unique<TInputKit>();
  sound_ = std::make_unique<TSoundKit>();
  // Without a sound card the game runs silent; orbweave_sim pulls the mix itself.
  (void)sound_->Open(!options_.headless);
  startMilliseconds_ = GetNowTime();
  return true;
}

void TForm1::showLoadingPicture() {
  TSXScene& scene = *background_->Scene;
  device_->BeginScene();
  device_->Clear(true, false, 0xFF000000, 1.0f);
  if (loadingPicture_ && !loadingPicture_->Empty()) {
    const float w = float(loadingPicture_->Width), h = float(loadingPicture_->Height);
    const float u = loadingPicture_->MaxU, v = loadingPicture_->MaxV;
    scene.PushQuad(0, 0,
                   {QuadVertex{0, 0, 0xFFFFFFFF, 0, 0}, QuadVertex{w, 0, 0xFFFFFFFF, u, 0},
                    QuadVertex{0, h, 0xFFFFFFFF, 0, v}, QuadVertex{w, h, 0xFFFFFFFF, u, v}},
                   0, true, false, BlendAlpha, loadingPicture_.get());
  }
  scene.Render(background_->RootFrame.get());
  device_->EndScene();
  device_->Present();
}

void TForm1::Timer1Timer() {
  if (loaded_) return;  // the sequence never runs twice
  App.AppMode = Loading;

  // Managers, in creation order. The play state (with the music player) and the stage runner
  // take their places between the sound table and the background.
  textures_ = std::make_unique<TTextureList>();
  sounds_ = std::make_unique<TSoundList>();
  // The play state and its music player: without the Ogg Vorbis libraries the game ends here,
  // before anything is saved.
  session_ = std::make_unique<PlaySession>(Settings);
  state_ = std::make_unique<TState>(App, Field, *session_,
                                    std::make_unique<TMusicPlayer>(*sound_, RequireOggVorbis()));
  scriptRun_ = std::make_unique<TScriptRun>(*device_, Field);
  background_ = std::make_unique<TBackGround>(*device_, textures_.get(), Field);

  // The stage runner's start-up routine.
  // 1. The loading picture, shown at once. A missing picture leaves the screen black instead of
  //    ending the game.
  loadingPicture_ = std::make_unique<TKitTexture>();
  if (!loadingPicture_->LoadFromFile("data/Graphic/Other/10.bmp")) loadingPicture_.reset();
  showLoadingPicture();
  // 2. Settings and records (defaults when the file does not exist).
  Settings = ReadSettings(SettingsFile);
  if (TMusicPlayer* music = state_->Music.get()) {
    music->WhetherMusic = Settings.WhetherMusic;
    music->MusicVolume = Settings.MusicVolume;
  }
  scriptRun_->FullScreen = Settings.FullScreen;
  // 3. Display mode.
  if (scriptRun_->FullScreen) {
    device_->SetBorderless(true);
    device_->SetFullScreenMode(640, 480);
    showLoadingPicture();
  } else {
    device_->SetWindowMode(640, 480);
  }
  // 4. Plain scene, the tables, frame interval and random seed.
  background_->ResetScene();
  textures_->LoadAll();
  sounds_->Load(".");
  Pacer.FrameInterval = FrameInterval;
  SeedGameRandom(options_.fixedSeed ? options_.seed : uint32_t(GetNowTime()));

  // 5. The object lists, the player control, then the screens.
  enemies_ = std::make_unique<TEnemyControl>();
  objects_ = std::make_unique<ObjectContext>(ObjectContext{.Field = Field,
                                                           .App = App,
                                                           .Textures = *textures_,
                                                           .Background = *background_,
                                                           .Sound = *sound_,
                                                           .Sounds = *sounds_,
                                                           .Input = *input_,
                                                           .State = *state_,
                                                           .Session = *session_,
                                                           .Settings = Settings,
                                                           .Runner = *scriptRun_,
                                                           .Enemies = *enemies_,
                                                           .Players = nullptr,
                                                           .Makers = {}});
  players_ = std::make_unique<TPlayerControl>(*objects_);
  objects_->Players = players_.get();
  title_ = std::make_unique<TTitle>(*device_, App, *state_);
  opening_ = std::make_unique<TOpening>(App, *title_);
  dialogue_ = std::make_unique<TDialogueScenes>(*scriptRun_);
  wireManagers();
  loaded_ = true;  // from here on FormDestroy releases what was made
  if (options_.beforeLinkCheck) options_.beforeLinkCheck(*this);
  // A part of the game left unlinked would fail at the first command that needs it, perhaps deep
  // in a stage: the game refuses to start instead.
  if (const std::vector<std::string> missing = MissingLinks(); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    const std::string message = "The game cannot start: not linked: " + names;
    std::fprintf(stderr, "%s\n", message.c_str());
    if (!options_.headless) platform::ShowMessage("orbweave", message.c_str());
    startupFailed_ = true;
    Close();
    return;
  }

  AssignGameKeys(*input_);
  App.ShotButton = 0;
  App.BombButton = 1;
  App.SlowButton = 5;
  App.PauseButton = 4;
  App.QuitButton = 16;
  BindFixedChannels(*sound_, *sounds_);
  state_->PlayMusic(3);

  App.AppMode = Opening;
}

std::vector<std::string> TForm1::MissingLinks() const {
  std::vector<std::string> missing;
  auto add = [&](const char* owner, const std::vector<std::string>& names) {
    for (const std::string& name : names) missing.push_back(std::string(owner) + "." + name);
  };
  if (scriptRun_) add("ScriptRun", scriptRun_->MissingLinks());
  if (objects_) add("Objects", objects_->MissingLinks());
  if (enemies_) add("Enemies", enemies_->MissingLinks());
  if (state_) add("State", state_->MissingLinks());
  return missing;
}

void TForm1::wireManagers() {
  TScriptRun* runner = scriptRun_.get();
  TState* state = state_.get();

  state->Textures = textures_.get();
  state->Background = background_.get();
  state->Input = input_.get();
  state->Hooks.RunnerMode = [runner] { return runner->Mode; };
  state->Hooks.Unload = [runner] { runner->Unload(); };
  state->Hooks.GameStart = [this](int32_t type) { GameStart(type); };

  ScriptRunLinks& links = runner->Links;
  links.State = state;
  links.Enemies = enemies_.get();
  links.Background = background_.get();
  links.Textures = textures_.get();
  links.Sound = sound_.get();
  links.StartMilliseconds = startMilliseconds_;
  links.NowMilliseconds = [] { return int32_t(GetNowTime()); };

  // The enemy lists, the player, CREATEENEMY, the ship's position and the panel's rows.
  ConnectObjects(*objects_);

  TTitle* title = title_.get();
  title->Textures = textures_.get();
  title->Background = background_.get();
  title->Input = input_.get();
  title->Sound = sound_.get();
  title->Hooks.CloseWindow = [this] { Close(); };
  title->Hooks.GameStart = [this](int32_t type) { GameStart(type); };
  TPlayerControl* players = players_.get();
  title->Hooks.RespawnPlayer = [players] {
    players->Respawn();
    players->Player.Lives = TPlayer::StartLives;
  };
  title->Hooks.PlayMusic = [state](int n) { state->PlayMusic(n); };
  title->Hooks.ReleaseMusic = [state] {
    if (state->Music) state->Music->ReleaseStream();
  };
  state->Hooks.ShowTitleMainMenu = [title](int cooldown) { title->ShowMainMenu(cooldown); };

  opening_->Textures = textures_.get();
  opening_->Background = background_.get();
  opening_->Input = input_.get();

  TDialogueScenes* dialogue = dialogue_.get();
  DialogueLinks& scenes = dialogue->Links;
  scenes.State = state;
  scenes.Input = input_.get();
  scenes.Sound = sound_.get();
  scenes.Sounds = sounds_.get();
  scenes.Enemies = enemies_.get();
  scenes.Textures = textures_.get();
  scenes.App = &App;
  scenes.ShowTitleMainMenu = [title](int cooldown) { title->ShowMainMenu(cooldown); };
  scenes.PlayMusic = [state](int n) { state->PlayMusic(n); };
  scenes.PlayWaveMusic = [state] {
    if (state->Music) state->Music->PlayWaveMusic();
  };
  links.RunNovel = [dialogue] { dialogue->RunNovel(); };
  links.RunAdv = [dialogue] { dialogue->RunAdv(); };
}

void AssignGameKeys(TInputKit& input) {
  input.AssignKey(1, 0, Key::None);
  input.AssignKey(1, 1, Key::None);
  input.AssignKey(0, 3, Key::Escape);
  input.AssignKey(1, 3, Key::P);
  input.AssignKey(0, 4, Key::F1);
}

void TForm1::FormDestroy() {
  if (!loaded_) return;
  loaded_ = false;
  // The stage runner goes first: its release writes the settings file from the play state.
  // Its dialogue walkers go with it.
  dialogue_.reset();
  scriptRun_.reset();
  // The runner's links and the play state's panel row reach the player through the context.
  state_->Hooks.Player = nullptr;
  enemies_.reset();
  players_.reset();
  objects_.reset();
  textures_.reset();
  sounds_.reset();
  title_.reset();
  background_.reset();
  loadingPicture_.reset();
}
