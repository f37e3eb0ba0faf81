// The settings dialog's message boxes: caption, text, buttons and the answer each way of closing
// gives.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ClassicControls.h"
#include "ConfigToolSupport.h"
#include "MessageBoxes.h"

namespace {

using namespace confing;

// Checks the message window's layout and answers directly, then the blocking Show from end to end.
// The direct tests build a TMessageWindow, press a button or send an event, and read Answer. Show
// does not return until the box is closed, so its test arranges the press beforehand with a timer
// that runs inside that loop.
class ConfingMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!configtest::HaveDisplay()) GTEST_SKIP() << "no display";
    classic::UseCaptionFont();
  }
};

// Keeps the order of the children, so index 0 is the leftmost button in the layout test; the text
// widget is dropped by the cast. The window still owns the buttons.
std::vector<Fl_Button*> ButtonsOf(Fl_Window& window) {
  std::vector<Fl_Button*> buttons;
  for (int i = 0; i < window.children(); ++i) {
    if (auto* button = dynamic_cast<Fl_Button*>(window.child(i))) buttons.push_back(button);
  }
  return buttons;
}

TEST_F(ConfingMessageBox, ConfirmationHasOkAndCancelCentredBelowTheText) {
  TMessageWindow box(ClearConfirmText, ClearConfirmCaption, TMessageButtons::OkCancel);
  EXPECT_EQ(std::string(box.label()), "確認");
  const std::vector<Fl_Button*> buttons = ButtonsOf(box);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_STREQ(buttons[0]->label(), "OK");
  EXPECT_STREQ(buttons[1]->label(), "キャンセル");
  const int leftMargin = buttons[0]->x();
  const int rightMargin = box.w() - (buttons[1]->x() + buttons[1]->w());
  // An odd remainder cannot be halved evenly: 101 spare pixels give 50 and 51.
  EXPECT_LE(std::abs(leftMargin - rightMargin), 1);

  // The whole text fits between the margins, in the caption font.
  Fl_Widget* text = box.child(0);
  EXPECT_EQ(std::string(text->label()), std::string(ClearConfirmText));
  EXPECT_EQ(text->labelfont(), classic::CaptionFont);
  EXPECT_EQ(text->labelsize(), classic::CaptionSize);
  // A starting width of 0 asks FLTK for the natural width without wrapping.
  int textW = 0, textH = 0;
  text->measure_label(textW, textH);
  EXPECT_GT(textW, 200);
  EXPECT_LE(text->x() + textW, box.w() - TMessageWindow::Margin);
}

TEST_F(ConfingMessageBox, AnswersFollowTheButtonPressed) {
  struct Case {
    TMessageButtons buttons;
    int press;  // index of the button pressed; −1 Escape, −2 the close box
    TMessageResult answer;
  };
  // Escape and the close box mean Cancel only where a Cancel button exists; with OK alone, every
  // way out answers OK.
  const Case cases[] = {
      {TMessageButtons::OkCancel, 0, TMessageResult::Ok},
      {TMessageButtons::OkCancel, 1, TMessageResult::Cancel},
      {TMessageButtons::OkCancel, -1, TMessageResult::Cancel},
      {TMessageButtons::OkCancel, -2, TMessageResult::Cancel},
      {TMessageButtons::Ok, 0, TMessageResult::Ok},
      {TMessageButtons::Ok, -1, TMessageResult::Ok},
      {TMessageButtons::Ok, -2, TMessageResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // A new window for each case, so no answer carries over from the one before.
    TMessageWindow box("text", "caption", c.buttons);
    ASSERT_EQ(ButtonsOf(box).size(), c.buttons == TMessageButtons::Ok ? 1u : 2u);
    box.show();
    if (c.press >= 0) {
      ButtonsOf(box)[size_t(c.press)]->do_callback();
    } else if (c.press == -1) {
      Fl::e_keysym = FL_Escape;
      Fl::e_state = 0;
      Fl::handle(FL_KEYBOARD, &box);
    } else {
      Fl::handle(FL_CLOSE, &box);
    }
    EXPECT_FALSE(box.shown());
    EXPECT_EQ(box.Answer(), c.answer);
    box.hide();
  }
}

// Show runs its own loop until a button of the box is pressed, and answers with it.
struct TPress {
  int button = 0;
  int tries = 0;
};

// Timer callback. FLTK timeouts fire once, so it sets itself again every 0.01 s until a modal
// window is there, giving up after 1000 tries, about 10 seconds.
void PressWhenOpen(void* data) {
  auto* press = static_cast<TPress*>(data);
  Fl_Window* box = Fl::modal();
  if (!box) {
    if (++press->tries > 1000) std::abort();  // the box never opened: Show would wait for ever
    Fl::repeat_timeout(0.01, PressWhenOpen, data);
    return;
  }
  ButtonsOf(*box)[size_t(press->button)]->do_callback();
}

TEST_F(ConfingMessageBox, ShowWaitsForTheButtonPressed) {
  TFltkMessageBoxes boxes;
  for (const auto& [button, answer] :
       {std::pair{1, TMessageResult::Cancel}, std::pair{0, TMessageResult::Ok}}) {
    TPress press{button};
    // Has to be set before Show blocks. The pointer to the local press stays valid because the
    // timer fires while Show is still running.
    Fl::add_timeout(0.0, PressWhenOpen, &press);
    EXPECT_EQ(boxes.Show(ClearConfirmText, ClearConfirmCaption, TMessageButtons::OkCancel), answer);
    // The box must give up its modal state, or the next round's timer would find the old window.
    EXPECT_EQ(Fl::modal(), nullptr);
  }
}

}  // namespace
