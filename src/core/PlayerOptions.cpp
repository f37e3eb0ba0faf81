// Reading and writing the Options and Keys sections.
#include "core/PlayerOptions.h"

#include <algorithm>
#include <cctype>

#include "core/IniFile.h"

namespace {

constexpr int32_t VolumeStep = 10;

bool SameName(std::string_view a, std::string_view b) {
  // Passing both ends makes equal compare lengths too, so a name never matches a longer one that
  // begins with it.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Names of a table read from the file: each action's own, unless it is empty or an earlier action
// has it already (then its default, if that is still free).
template <size_t N>
std::array<std::string, N> ReadNames(const TIniFile& ini, const std::array<KeyAction, N>& actions) {
  std::array<std::string, N> names;
  // Looks only at the first `before` names, those already settled; the entries after them are
  // still blank.
  auto taken = [&](std::string_view name, size_t before) {
    for (size_t i = 0; i < before; ++i)
      if (SameName(names[i], name)) return true;
    return false;
  };
  for (size_t i = 0; i < N; ++i) {
    std::string name = ini.ReadString(KeysSection, actions[i].Key, actions[i].Default);
    // With Shot absent and Bomb=Z, Shot takes its default Z, so Bomb's Z is refused and it gets X.
    if (name.empty() || taken(name, i)) name = std::string(actions[i].Default);
    // With Shot=X and Bomb absent, Bomb's default X is in use, so Bomb ends without a key. Earlier
    // actions win, so the order of the table matters.
    if (taken(name, i)) name.clear();  // the default too is in use: the action has no key here
    names[i] = name;
  }
  return names;
}

int32_t ReadRange(const TIniFile& ini, std::string_view key, int32_t fallback, int32_t low, int32_t high) {
  // The fallback covers a value that is no number; the clamp then bounds the rest, so a volume of
  // 250 becomes 100.
  return std::clamp(ini.ReadInteger(OptionsSection, key, fallback), low, high);
}

}  // namespace

TPlayerOptions::TPlayerOptions() {
  for (size_t i = 0; i < KeyActions.size(); ++i) Keys[i] = std::string(KeyActions[i].Default);
  for (size_t i = 0; i < PadActions.size(); ++i) PadButtons[i] = std::string(PadActions[i].Default);
}

TPlayerOptions ReadPlayerOptions(const TIniFile& ini) {
  // A fresh object supplies the fallback of each setting below, so the defaults are stated in one
  // place.
  TPlayerOptions o;
  o.WindowScale = ReadRange(ini, "WindowScale", o.WindowScale, 0, MaxWindowScale);
  o.SmoothScaling = ini.ReadBool(OptionsSection, "SmoothScaling", o.SmoothScaling);
  o.BgmVolume = ReadRange(ini, "BgmVolume", o.BgmVolume, 0, MaxVolumePercent);
  o.SeVolume = ReadRange(ini, "SeVolume", o.SeVolume, 0, MaxVolumePercent);
  o.ShowFps = ini.ReadBool(OptionsSection, "ShowFps", o.ShowFps);
  o.ChosenLanguage = ParseLanguage(ini.ReadString(OptionsSection, "Language", ""));
  o.ShowSpellName = ini.ReadBool(OptionsSection, "ShowSpellName", o.ShowSpellName);
  o.Keys = ReadNames(ini, KeyActions);
  o.PadButtons = ReadNames(ini, PadActions);
  return o;
}

void WritePlayerOptions(TIniFile& ini, const TPlayerOptions& o) {
  ini.WriteInteger(OptionsSection, "WindowScale", o.WindowScale);
  ini.WriteBool(OptionsSection, "SmoothScaling", o.SmoothScaling);
  ini.WriteInteger(OptionsSection, "BgmVolume", o.BgmVolume);
  ini.WriteInteger(OptionsSection, "SeVolume", o.SeVolume);
  ini.WriteBool(OptionsSection, "ShowFps", o.ShowFps);
  // Without a choice the file's Language line is left as it stands.
  if (o.ChosenLanguage) ini.WriteString(OptionsSection, "Language", LanguageCode(*o.ChosenLanguage));
  ini.WriteBool(OptionsSection, "ShowSpellName", o.ShowSpellName);
  for (size_t i = 0; i < KeyActions.size(); ++i) ini.WriteString(KeysSection, KeyActions[i].Key, o.Keys[i]);
  for (size_t i = 0; i < PadActions.size(); ++i)
    ini.WriteString(KeysSection, PadActions[i].Key, o.PadButtons[i]);
}

bool SavePlayerOptions(const std::string& path, const TPlayerOptions& options) {
  // The file is read afresh for each save, so its other sections go back as they are now.
  TIniFile ini(path);
  if (!ini.Exists()) return false;
  WritePlayerOptions(ini, options);
  return ini.UpdateFile();
}

int32_t StepVolume(int32_t volume, int direction) {
  // Clamped first, then rounded down to a multiple of the step: 47 gives 40.
  const int32_t snapped = (std::clamp(volume, 0, MaxVolumePercent) / VolumeStep) * VolumeStep;
  if (direction > 0) return std::min(snapped + VolumeStep, MaxVolumePercent);
  // Between steps, going down stops at the multiple just below: 47 gives 50 − 10 = 40, not 30. On
  // a step it moves a full one, 50 to 40, and 0 stays 0.
  if (direction < 0) return std::max((snapped == volume ? snapped : snapped + VolumeStep) - VolumeStep, 0);
  // Direction 0 returns the volume as given, neither snapped nor clamped.
  return volume;
}
