// The key settings page of the options screen: each action's key and pad button, rebound by
// pressing the new one. Escape cancels a rebind; a key or button another action has, a direction
// and the keys with fixed meanings (Tab, F3–F5, F11) are refused.
#pragma once

#include "screens/OptionsScreen.h"

enum class Key : uint8_t;

class TKeySettingsPage {
 public:
  static constexpr int Rows = int(KeyActions.size()) + 1;  // the actions, then back

  explicit TKeySettingsPage(const OptionsScreenParts& parts) : parts_(parts) {}

  void Open();
  PageResult Update(bool keysOpen);
  [[nodiscard]] bool Capturing() const { return capturing_; }
  [[nodiscard]] int Row() const { return row_; }
  [[nodiscard]] int Column() const { return column_; }

 private:
  PageResult capture();
  [[nodiscard]] bool acceptKey(Key key) const;
  [[nodiscard]] bool acceptPadButton(const std::string& name) const;
  void draw();

  OptionsScreenParts parts_;
  int row_ = 0;
  int column_ = 0;  // 0 key, 1 pad button
  bool capturing_ = false;
  bool captureArmed_ = false;  // every key was let go since the rebind began
};

// Keys no action may take: the directions and the keys the game reads for itself.
[[nodiscard]] bool IsReservedKey(Key key);
