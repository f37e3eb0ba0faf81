// Modal message boxes of the settings dialog.
#include "MessageBoxes.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ClassicControls.h"

namespace confing {

namespace {

constexpr int TextTop = 16;
constexpr int TextToButtons = 16;
constexpr int MinimumWidth = 120;

}  // namespace

// The window starts at a placeholder size and gets its real one once the text is measured. FLTK
// labels keep only the pointer they are given, so the strings are held as members for the window's
// lifetime.
TMessageWindow::TMessageWindow(std::string_view text, std::string_view caption, TMessageButtons buttons,
                               const TTranslation* translation)
    : Fl_Double_Window(0, 0, MinimumWidth, 100),
      text_(text),
      caption_(caption),
      cancel_(translation ? translation->Game("キャンセル") : "キャンセル") {
  fl_open_display();  // text is measured with the display's fonts
  fl_font(classic::CaptionFont, classic::CaptionSize);
  int textW = 0, textH = 0;
  // A starting width of 0 means no wrapping, so textW comes back as the full width of the text.
  fl_measure(text_.c_str(), textW, textH, 0);

  const int buttonCount = buttons == TMessageButtons::OkCancel ? 2 : 1;
  const int buttonsW = buttonCount * ButtonWidth + (buttonCount - 1) * ButtonGap;
  // With two buttons buttonsW is 2 * 75 + 6 = 156, so the box is at least 180 wide; with one, 75 +
  // 24 = 99 gives way to the minimum of 120.
  const int width = std::max({MinimumWidth, textW + 2 * Margin, buttonsW + 2 * Margin});
  const int buttonsTop = TextTop + textH + TextToButtons;
  // Resized while still empty, so no child is scaled along with the window.
  size(width, buttonsTop + ButtonHeight + Margin);
  label(caption_.c_str());
  color(classic::Face);
  if (buttons == TMessageButtons::Ok) answer_ = TMessageResult::Ok;  // the only answer there is

  auto* message = new Fl_Box(Margin, TextTop, width - 2 * Margin, textH, text_.c_str());
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  message->labelfont(classic::CaptionFont);
  message->labelsize(classic::CaptionSize);
  message->labelcolor(classic::Text);

  int left = (width - buttonsW) / 2;
  // Made first, so it has the focus when the box opens.
  auto* ok = new classic::TPushButton(left, buttonsTop, ButtonWidth, ButtonHeight, "OK");
  ok->callback(OnButton, long(TMessageResult::Ok));
  ok->shortcut(FL_Enter);  // also when nothing has the focus yet
  if (buttonCount == 2) {
    left += ButtonWidth + ButtonGap;
    auto* cancel = new classic::TPushButton(left, buttonsTop, ButtonWidth, ButtonHeight, cancel_.c_str());
    cancel->callback(OnButton, long(TMessageResult::Cancel));
  }
  end();
  set_modal();
}

// The answer is stored before hiding, because hiding ends the wait loop in Show, which then reads
// it.
void TMessageWindow::OnButton(Fl_Widget* button, long answer) {
  auto* self = static_cast<TMessageWindow*>(button->window());
  self->answer_ = TMessageResult(answer);
  self->hide();
}

TMessageResult TFltkMessageBoxes::Show(std::string_view text, std::string_view caption,
                                       TMessageButtons buttons) {
  const auto shown = [this](std::string_view japanese, std::string_view context = {}) {
    return translation_ ? translation_->Game(japanese, context) : std::string(japanese);
  };
  TMessageWindow box(shown(text), shown(caption, "message box caption"), buttons, translation_);
  // Looked up before the box is shown, as afterwards the box itself would be the first window.
  // With no window open, the box is centred by the screen size.
  if (const Fl_Window* over = Fl::first_window()) {
    box.position(over->x() + (over->w() - box.w()) / 2, over->y() + (over->h() - box.h()) / 2);
  } else {
    box.position((Fl::w() - box.w()) / 2, (Fl::h() - box.h()) / 2);
  }
  box.show();
  while (box.shown()) Fl::wait();
  return box.Answer();
}

}  // namespace confing
