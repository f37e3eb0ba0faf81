// The player's options put in effect: keys and pad buttons, volumes, the window; and saved in the
// settings file the moment they change. The shutdown's write of the settings and records.
#include <filesystem>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GAME.h"
#include "shell/GameRoot.h"

void AssignPlayerKeys(TInputKit& input, const TPlayerOptions& options) {
  for (size_t i = 0; i < KeyActions.size(); ++i) {
    // An action without a key the kit knows gets its usual one.
    Key key = KeyFromSdlName(options.Keys[i]);
    if (key == Key::None) key = KeyFromSdlName(KeyActions[i].Default);
    input.AssignKey(0, KeyActions[i].Button, key);
  }
  for (size_t i = 0; i < PadActions.size(); ++i)
    (void)input.AssignPadButton(PadActions[i].Button, options.PadButtons[i]);
}

void SetPlayerVolumes(TSoundKit& sound, const TPlayerOptions& options) {
  // Channel 0 holds the music, streamed or WAVE; every other channel plays effects.
  for (int channel = 0; channel < SoundChannelCount; ++channel)
    sound.Channels[size_t(channel)].SetPlayerLevel(channel == 0 ? options.BgmVolume : options.SeVolume);
}

void GameRoot::ChangeOptions(const TPlayerOptions& options) {
  const TPlayerOptions before = Settings.Options;
  Settings.Options = options;
  // The start-up keys first, so a key given back by one action is free again.
  AssignGameKeys(Input);
  AssignPlayerKeys(Input, options);
  SetPlayerVolumes(Sound, options);
  if (before.WindowScale != options.WindowScale || before.SmoothScaling != options.SmoothScaling)
    Device.SetScaling(options.WindowScale, options.SmoothScaling);
  if (options.ChosenLanguage && options.ChosenLanguage != before.ChosenLanguage)
    ApplyLanguage(Device, Textures, *options.ChosenLanguage);
  (void)SavePlayerOptions(SettingsPath().string(), options);
}

void ApplyLanguage(TGraphicsDevice& device, TTextureList& textures, Language language) {
  device.Translation().SetLanguage(language);
  textures.SelectLanguage(language);
  device.SetCaption(Utf8ToShiftJis(device.Translation().Game(GameCaption)));
}

Language GameRoot::CurrentLanguage() const {
  return Device.Translation().Current();
}

bool GameRoot::FullScreen() const {
  return Device.FullScreen();
}

void GameRoot::ChangeFullScreen(bool fullScreen) {
  if (fullScreen) {
    Device.SetFullScreenMode(TGraphicsDevice::ScreenWidth(), TGraphicsDevice::ScreenHeight());
  } else {
    Device.SetBorderless(false);
    Device.SetWindowMode(TGraphicsDevice::ScreenWidth(), TGraphicsDevice::ScreenHeight());
  }
  // Chosen here, it is also how the next run starts: the shutdown writes it back as held.
  Settings.FullScreen = fullScreen;
  ScriptRun.FullScreen = fullScreen;
  TIniFile ini(SettingsPath().string());
  if (!ini.Exists()) return;
  ini.WriteBool(SettingsKeys::FullScreen.Section, SettingsKeys::FullScreen.Key, fullScreen);
  (void)ini.UpdateFile();
}

namespace {

int32_t NowMilliseconds(const RecordsFile& records) {
  return records.NowMilliseconds ? records.NowMilliseconds() : records.StartMilliseconds;
}

}  // namespace

int64_t GameRoot::RunningMilliseconds() const {
  return int64_t(Settings.AllTime) + (int64_t(NowMilliseconds(records_)) - records_.StartMilliseconds);
}

void GameRoot::SaveRecords() {
  TSettings values = Settings;
  values.FullScreen = ScriptRun.FullScreen;
  (void)WriteSettings(SettingsPath().string(), values, records_.StartMilliseconds, NowMilliseconds(records_));
}
