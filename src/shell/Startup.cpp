// Start-up and shutdown of the main window.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/PictureCache.h"
#include "platform/Sound.h"
#include "platform/SoundOgg.h"
#include "screens/Music.h"
#include "shell/GAME.h"
#include "shell/StageSeek.h"

TForm1::TForm1(const Options& options, GameFolders folders)
    : options_(options), folders_(std::move(folders)) {
  Clock = [] { return platform::ClockSeconds(); };
  ProcessMessages = [this] {
    const platform::EventResult events = platform::PumpEvents();
    if (events.toggleFullScreen) ToggleFullScreen();
    if (events.quitRequested) Close();
  };
}

TForm1::~TForm1() {
  if (loaded_) FormDestroy();
  // The managers (with the music player) and the sound kit end with the process; the player goes
  // first, as it holds the kit's channel 0.
  root_.reset();
  sound_.reset();
}

void TForm1::ToggleFullScreen() {
  if (device_) device_->ToggleFullScreen();
}

bool TForm1::CloseRequested() const {
  return closeRequested_ || (root_ && root_->CloseRequested());
}

int GetNowTime() {
  return int(std::nearbyint(platform::ClockSeconds() * 1000.0));
}

bool TForm1::FormCreate() {
  App.AppMode = AppMode::Loading;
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

void TForm1::showLoadingPicture(TBackGround& background) {
  TSXScene& scene = *background.Scene;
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
  scene.Render(background.RootFrame.get());
  device_->EndScene();
  device_->Present();
}

void TForm1::Timer1Timer() {
  if (loaded_) return;  // the sequence never runs twice
  App.AppMode = AppMode::Loading;
  // Keyed pictures come from the data's own cache, then the player's (where a picture the data
  // does not hold, a modder's, is keyed once and kept). The browser's data package leaves the
  // cache out (it would double the download) and keys each picture when first drawn, keeping
  // nothing in the page's storage.
#if defined(__EMSCRIPTEN__)
  SetPictureCacheFolders({}, {});
#else
  SetPictureCacheFolders({folders_.Root / KeyedPictureFolder}, folders_.PlayerFile("picture-cache"));
#endif

  // The managers, in creation order, through the composition root: the picture and sound tables
  // and the music player (without the Ogg Vorbis libraries the game ends here, before anything is
  // saved), the background, then the start-up routine below, then the rest of the game.
  GameRoot::Options options;
  auto music = std::make_unique<TMusicPlayer>(*sound_, RequireOggVorbis());
  TMusicPlayer& player = *music;
  options.Music = std::move(music);
  options.Records = RecordsFile{.Path = folders_.SettingsPath(),
                                .StartMilliseconds = startMilliseconds_,
                                .NowMilliseconds = [] { return int32_t(GetNowTime()); }};
  options.StartUp = [this, &player](const GameRoot::Tables& tables) { loadingRoutine(tables, player); };
  root_ = std::make_unique<GameRoot>(App, Field, *device_, *input_, *sound_, std::move(options));
  // Replays are saved among the player's files; the player is asked at the end of each game (a
  // headless run, the sim or a test, is asked nothing unless it says so).
  root_->Replays.Folder = folders_.PlayerFile("replays");
  (void)RemoveStaleReplayTemporaries(root_->Replays.Folder);  // left by a save killed before its rename
  root_->Replays.OfferSave = !options_.headless;
  loaded_ = true;  // from here on FormDestroy releases what was made
  root_->SeekProgress = [this](int32_t frames) { PresentSeekProgress(*this, frames); };

  AssignGameKeys(*input_);
  AssignPlayerKeys(*input_, root_->Settings.Options);
  App.ShotButton = int32_t(Button::Shot);
  App.BombButton = int32_t(Button::Bomb);
  App.SlowButton = int32_t(Button::Slow);
  App.PauseButton = int32_t(Button::Quit);
  App.QuitButton = int32_t(Button::Close);
  BindFixedChannels(*sound_, root_->Sounds);
  SetPlayerVolumes(*sound_, root_->Settings.Options);
  if (root_->Music) root_->Music->PlayMusic(3);

  App.AppMode = AppMode::Opening;
}

void TForm1::loadingRoutine(const GameRoot::Tables& tables, TMusicPlayer& music) {
  // 1. The loading picture, shown at once. A missing picture leaves the screen black instead of
  //    ending the game.
  loadingPicture_ = std::make_unique<TKitTexture>();
  if (!loadingPicture_->LoadFromFile("data/Graphic/Other/10.bmp")) loadingPicture_.reset();
  showLoadingPicture(tables.Background);
  // 2. Settings and records (defaults when the file does not exist); the music player keeps its
  //    own switch and level. A shutdown write that was killed before its rename left a hidden
  //    temporary file beside them: it goes first.
  const std::string settingsFile = folders_.SettingsPath().string();
  (void)RemoveStaleTemporaries(settingsFile);
  tables.Settings = ReadSettings(settingsFile);
  music.WhetherMusic = tables.Settings.WhetherMusic;
  music.MusicVolume = tables.Settings.MusicVolume;
  // 3. Display mode, at the player's window scale.
  device_->SetScaling(tables.Settings.Options.WindowScale, tables.Settings.Options.SmoothScaling);
  if (tables.Settings.FullScreen) {
    device_->SetBorderless(true);
    device_->SetFullScreenMode(640, 480);
    showLoadingPicture(tables.Background);
  } else {
    device_->SetWindowMode(640, 480);
  }
  // 4. Plain scene, the tables, frame interval and random seed.
  tables.Background.ResetScene();
  tables.Textures.LoadAll();
  device_->Translation().Load(".");
  ApplyLanguage(*device_, tables.Textures,
                StartingLanguage(language_, tables.Settings.Options.ChosenLanguage, followLocale_,
                                 [](const char* name) { return std::getenv(name); }));
  tables.Sounds.Load(".");
  Pacer.FrameInterval = FrameInterval;
  SeedGameRandom(options_.fixedSeed ? options_.seed : uint32_t(GetNowTime()));
}

void AssignGameKeys(TInputKit& input) {
  input.AssignKey(1, int(Button::Shot), Key::None);
  input.AssignKey(1, int(Button::Bomb), Key::None);
  input.AssignKey(0, int(Button::Pause), Key::Escape);
  input.AssignKey(1, int(Button::Pause), Key::P);
  input.AssignKey(0, int(Button::Quit), Key::F1);
}

void TForm1::FormDestroy() {
  if (!loaded_) return;
  loaded_ = false;
  // The settings and records are written while every manager still exists; then the managers
  // go with the root.
  root_->SaveRecords();
  root_.reset();
  loadingPicture_.reset();
}
