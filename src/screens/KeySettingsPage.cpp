// Rebinding a key or pad button: OK on a cell waits for every key to be let go, then takes the
// first key (or pad button) pressed.
#include "screens/KeySettingsPage.h"

#include <algorithm>

#include "core/Settings.h"
#include "platform/Input.h"
#include "screens/MenuCanvas.h"

namespace {

constexpr int Caption = 93;
// Else picture numbers, indexed by row, so they must stand in the order of KeyActions.
constexpr int ActionLabels[KeyActions.size()] = {95, 96, 97, 98, 99};
constexpr int BackLabel = 91;
constexpr int KeyCooldown = 15;

constexpr int CaptionX = 60, CaptionY = 30;
constexpr int LabelX = 110, KeyX = 330, PadX = 500, HeadingY = 82, FirstRowY = 110, RowStep = 40;

// Escape is not listed because capture() takes it as the cancel before acceptKey() is asked.
constexpr Key Reserved[] = {Key::Up,      Key::Down,    Key::Left,    Key::Right,   Key::Keypad1,
                            Key::Keypad2, Key::Keypad3, Key::Keypad4, Key::Keypad6, Key::Keypad7,
                            Key::Keypad8, Key::Keypad9, Key::Tab,     Key::F3,      Key::F4,
                            Key::F5,      Key::F11};

// The row of an action's pad button in PadActions, −1 for an action without one (quit).
int PadRowOf(int row) {
  // Matched by Button, so the two tables need not share an order. The row must be an action's: it
  // indexes KeyActions unchecked, so callers rule out the back row first.
  for (size_t i = 0; i < PadActions.size(); ++i)
    if (PadActions[i].Button == KeyActions[size_t(row)].Button) return int(i);
  return -1;
}

// In C++ the remainder of a negative value is negative, hence the second step: with a count of 6,
// −1 gives −1, then 5, and 6 gives 0.
int Wrap(int value, int count) {
  return ((value % count) + count) % count;
}

}  // namespace

bool IsReservedKey(Key key) {
  return std::find(std::begin(Reserved), std::end(Reserved), key) != std::end(Reserved);
}

// captureArmed_ needs no reset here, since Update clears it whenever a rebind starts.
void TKeySettingsPage::Open() {
  row_ = 0;
  column_ = 0;
  capturing_ = false;
}

PageResult TKeySettingsPage::Update(bool keysOpen) {
  PageResult result;
  // A rebind in progress runs even when keysOpen is false; only the menu navigation waits for it.
  if (capturing_) {
    result = capture();
  } else if (keysOpen) {
    TInputKit& input = parts_.Input;
    const Direction2 d = input.Direction();
    const bool onAction = row_ < int(KeyActions.size());
    if (input.ButtonDown(Button::Shot)) {
      PlayMenuSound(parts_.Sound, true);
      result.cooldown = KeyCooldown;
      if (onAction) {
        capturing_ = true;
        captureArmed_ = false;
      } else {
        result.back = true;
      }
    } else if (input.ButtonDown(Button::Bomb)) {
      PlayMenuSound(parts_.Sound, false);
      result.cooldown = KeyCooldown;
      result.back = true;
    } else if (d.y != 0 || d.x != 0) {
      // Back is the row after the last action, so moving up from row 0 lands on it. Left and right
      // both just swap the two columns.
      row_ = Wrap(row_ + d.y, Rows);
      if (d.x != 0) column_ = 1 - column_;
      // Quitting has no pad button, and back has one column.
      if (row_ >= int(KeyActions.size()) || PadRowOf(row_) < 0) column_ = 0;
      PlayMenuSound(parts_.Sound, false);
      result.cooldown = KeyCooldown;
    }
  }
  draw();
  return result;
}

// Runs once per Update while a rebind is open. It first waits for a release, then for an input
// that suits the column, and any such input ends the rebind, whether it is taken or refused.
PageResult TKeySettingsPage::capture() {
  PageResult result;
  TInputKit& input = parts_.Input;
  const Key key = input.FirstHeldKey();
  const int padButton = input.FirstHeldPadButton();
  // The OK that began the rebind is still held: wait until everything is let go.
  if (!captureArmed_) {
    // The call that arms also returns, so a new key is taken on the next call at the earliest.
    captureArmed_ = key == Key::None && padButton < 0 && !input.State().padButtons.any();
    return result;
  }
  // Edited as a copy: the settings stay as they are until the host is handed the whole set, and
  // the accept checks still compare with the old bindings.
  TPlayerOptions options = parts_.Settings.Options;
  bool done = false, accepted = false;
  if (key == Key::Escape) {
    done = true;
  } else if (column_ == 0 && key != Key::None) {
    done = true;
    if (acceptKey(key)) {
      options.Keys[size_t(row_)] = SdlKeyName(key);
      accepted = true;
    }
  } else if (column_ == 1 && padButton >= 0) {
    done = true;
    const std::string name = PadButtonName(padButton);
    if (acceptPadButton(name)) {
      // PadRowOf cannot give −1 here, because Update forces column 0 on rows without a pad button.
      options.PadButtons[size_t(PadRowOf(row_))] = name;
      accepted = true;
    }
  }
  // A pad button in the key column, or a key other than Escape in the pad column, leaves the page
  // waiting.
  if (!done) return result;
  capturing_ = false;
  if (accepted) parts_.Host.ChangeOptions(options);
  PlayMenuSound(parts_.Sound, accepted);
  result.cooldown = KeyCooldown;
  result.waitForRelease = true;  // the key just taken must not act on the page
  return result;
}

bool TKeySettingsPage::acceptKey(Key key) const {
  if (IsReservedKey(key)) return false;
  const auto& keys = parts_.Settings.Options.Keys;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The row's own key is skipped, so pressing the present key again is accepted.
    if (int(i) == row_) continue;
    // Another action's key, or its second key (P pauses too).
    if (KeyFromSdlName(keys[i]) == key || parts_.Input.AssignedKey(1, KeyActions[i].Button) == key)
      return false;
  }
  return true;
}

bool TKeySettingsPage::acceptPadButton(const std::string& name) const {
  // An empty name stands for no usable button and could not be stored as a binding.
  if (name.empty()) return false;
  // Both sides are turned back into buttons before comparing, so the check does not hang on how a
  // name is spelled.
  const int own = PadRowOf(row_);
  const auto& buttons = parts_.Settings.Options.PadButtons;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (int(i) != own && PadButtonFromName(buttons[i]) == PadButtonFromName(name)) return false;
  return true;
}

void TKeySettingsPage::draw() {
  MenuCanvas& canvas = parts_.Canvas;
  const TPlayerOptions& options = parts_.Settings.Options;
  canvas.Item(Caption, CaptionX, CaptionY, true);
  canvas.Text("キー", KeyX, HeadingY, false);
  canvas.Text("パッド", PadX, HeadingY, false);
  for (int row = 0; row < int(KeyActions.size()); ++row) {
    // Row 2, for example, is drawn at 110 + 40 × 2 = 190.
    const int y = FirstRowY + RowStep * row;
    canvas.Item(ActionLabels[row], LabelX, y, row_ == row);
    const bool waiting = capturing_ && row_ == row;
    // Only the cell being rebound shows the dots; the other column keeps its present binding in
    // view.
    const std::string key = waiting && column_ == 0 ? "……" : options.Keys[size_t(row)];
    canvas.Text(key.empty() ? "—" : key, KeyX, y + 4, row_ == row && column_ == 0);
    const int padRow = PadRowOf(row);
    if (padRow < 0) continue;
    const std::string pad = waiting && column_ == 1 ? "……" : options.PadButtons[size_t(padRow)];
    canvas.Text(pad.empty() ? "—" : pad, PadX, y + 4, row_ == row && column_ == 1);
  }
  // Ten pixels of extra space set back apart from the actions: with five of them it stands at 110
  // + 200 + 10 = 320.
  canvas.Item(BackLabel, LabelX, FirstRowY + RowStep * int(KeyActions.size()) + 10,
              row_ == int(KeyActions.size()));
  if (capturing_)
    canvas.Text(column_ == 0 ? "新しいキーを押してください（Escで取り消し）"
                             : "新しいボタンを押してください（Escで取り消し）",
                LabelX, 420, true);
}
