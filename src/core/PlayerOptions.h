// The player's own options in data/information.ini, beside the game's original keys: the window,
// the volumes, the frame-rate figure (section Options) and the keys and pad buttons of the five
// actions (section Keys). The settings tool and older files know nothing of them: an absent or
// malformed value is its default, and nothing else in the file reads or writes these sections.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/FrameInput.h"
#include "core/Language.h"

class TIniFile;

inline constexpr std::string_view OptionsSection = "Options";
inline constexpr std::string_view KeysSection = "Keys";

inline constexpr int32_t MaxWindowScale = 8;  // 0 fits the desktop
inline constexpr int32_t MaxVolumePercent = 100;

// An action the player can move to another key: its key in section Keys, the input-kit button it
// drives and the key it starts on (SDL key names).
struct KeyAction {
  std::string_view Key;
  int Button;
  std::string_view Default;
};
inline constexpr std::array<KeyAction, 5> KeyActions = {{
    {"Shot", int(Button::Shot), "Z"},
    {"Bomb", int(Button::Bomb), "X"},
    {"Slow", int(Button::Slow), "D"},
    {"Pause", int(Button::Pause), "Escape"},
    {"Quit", int(Button::Quit), "F1"},
}};
// The same for pad buttons (SDL game controller button names); quitting has no pad button.
inline constexpr std::array<KeyAction, 4> PadActions = {{
    {"PadShot", int(Button::Shot), "a"},
    {"PadBomb", int(Button::Bomb), "b"},
    {"PadSlow", int(Button::Slow), "rightshoulder"},
    {"PadPause", int(Button::Pause), "start"},
}};

struct TPlayerOptions {
  int32_t WindowScale = 0;  // 0 the largest whole multiple that fits the desktop, 1–8 that multiple
  bool SmoothScaling = false;
  int32_t BgmVolume = MaxVolumePercent;  // % of the music's level, channel 0
  int32_t SeVolume = MaxVolumePercent;   // % of every effect channel's level
  bool ShowFps = true;
  bool ShowSpellName = true;  // a spell card's name stays at the top of the field for the whole card
  // The language the player chose (key Language); none until one is chosen, when the game
  // follows the desktop's locale. Never written while none is chosen.
  std::optional<Language> ChosenLanguage;
  std::array<std::string, KeyActions.size()> Keys;        // SDL key names, KeyActions order
  std::array<std::string, PadActions.size()> PadButtons;  // SDL button names, PadActions order

  TPlayerOptions();
  bool operator==(const TPlayerOptions&) const = default;
};

// The options a file holds; absent and malformed values are the defaults, numbers out of range
// are held to their range, and a key name that is empty or already taken by an earlier action
// gives the action its default.
[[nodiscard]] TPlayerOptions ReadPlayerOptions(const TIniFile& ini);
// Writes both sections into the file's text (UpdateFile puts them in the file).
void WritePlayerOptions(TIniFile& ini, const TPlayerOptions& options);
// Reads the file, writes the options and puts it back at once, atomically. Does nothing when the
// file does not exist (the game never makes it); false when nothing was written.
bool SavePlayerOptions(const std::string& path, const TPlayerOptions& options);

// The next volume up or down in steps of 10, held within 0–100.
[[nodiscard]] int32_t StepVolume(int32_t volume, int direction);
