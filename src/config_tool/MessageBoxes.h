// The settings dialog's message boxes on FLTK: a caption, one line of text, no icon, and OK or OK
// and キャンセル centred below. OK has the focus, so Enter answers OK; Escape and the close box
// answer Cancel.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <string>
#include <string_view>

#include "Confing.h"

namespace confing {

class TMessageWindow : public Fl_Double_Window {
 public:
  TMessageWindow(std::string_view text, std::string_view caption, TMessageButtons buttons);

  // The button that closed the window; Cancel until one did.
  [[nodiscard]] TMessageResult Answer() const { return answer_; }

  static constexpr int Margin = 12;
  static constexpr int ButtonWidth = 75;
  static constexpr int ButtonHeight = 23;
  static constexpr int ButtonGap = 6;

 private:
  static void OnButton(Fl_Widget* button, long answer);

  std::string text_;
  std::string caption_;
  TMessageResult answer_ = TMessageResult::Cancel;
};

// Shows each box modally, centred over the window that was active, and waits for its answer.
class TFltkMessageBoxes : public TMessageBoxes {
 public:
  TMessageResult Show(std::string_view text, std::string_view caption, TMessageButtons buttons) override;
};

}  // namespace confing
