// The settings dialog's message boxes on FLTK: a caption, one line of text, no icon, and OK or OK
// and キャンセル centred below. OK has the focus, so Enter answers OK; Escape and the close box
// answer Cancel.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <string>
#include <string_view>

#include "Confing.h"
#include "core/Translation.h"

namespace confing {

class TMessageWindow : public Fl_Double_Window {
 public:
  // The cancel button's caption is looked up in translation (none: Japanese).
  TMessageWindow(std::string_view text, std::string_view caption, TMessageButtons buttons,
                 const TTranslation* translation = nullptr);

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
  std::string cancel_;
  TMessageResult answer_ = TMessageResult::Cancel;
};

// Shows each box modally, centred over the window that was active, and waits for its answer.
// Texts and captions are looked up in the translation given (none: shown as the form gives them).
class TFltkMessageBoxes : public TMessageBoxes {
 public:
  explicit TFltkMessageBoxes(const TTranslation* translation = nullptr) : translation_(translation) {}
  TMessageResult Show(std::string_view text, std::string_view caption, TMessageButtons buttons) override;

 private:
  const TTranslation* translation_;
};

}  // namespace confing
