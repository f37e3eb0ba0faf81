// The settings dialog's window under the virtual display: placement, bevels, buttons, check boxes,
// tab order and the wiring of its buttons, checked on pixels of its off-screen picture.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ClassicControls.h"
#include "ConfigToolSupport.h"
#include "ConfingWindow.h"
#include "WindowPicture.h"
#include "core/Settings.h"

namespace {

using namespace confing;

using configtest::TGameFolder;
using configtest::TPicture;
using configtest::TScriptedMessages;

// Draws the dialog into an off-screen picture and compares single pixels with four fixed bevel
// colours. Render turns a window into a TPicture, TextPixels counts dark pixels in an area, and
// the tests combine both with the expected rectangles. The later tests drive the live window
// instead, through synthetic FLTK events and widget callbacks, and check focus, visibility and the
// settings file. The fixture prepares the caption font before each test and skips the test when
// there is no display.
constexpr std::uint32_t Face = 0xD4D0C8;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Shadow = 0x808080;
constexpr std::uint32_t Dark = 0x404040;

struct Rect {
  int x, y, w, h;
};
// Window coordinates; the check boxes lie 8, 16 into their panels.
constexpr Rect Panel2{16, 8, 329, 97};
constexpr Rect Panel1{16, 136, 329, 121};
// From Panel2 at 16, 8 the offset gives 24, 24; from Panel1 at 16, 136 it gives 24, 152.
constexpr Rect CheckBox2{24, 24, 265, 17};
constexpr Rect CheckBox1{24, 152, 297, 17};
// The first two lie below Panel1, which ends at y 257; the other two stand to its right, past x
// 345.
constexpr Rect Buttons[] = {{248, 280, 73, 25}, {344, 280, 75, 25}, {360, 144, 75, 33}, {360, 208, 75, 33}};

class ConfingLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once and the test body does not run, so nothing touches FLTK
    // without a display.
    if (!configtest::HaveDisplay()) GTEST_SKIP() << "no display";
    classic::UseCaptionFont();
  }
};

// Copies the renderer's result into the tests' own picture type, which has At for reading pixels.
TPicture Render(Fl_Window& window) {
  const TRgbPicture rendered = RenderWindow(window);
  return TPicture{rendered.width, rendered.height, rendered.rgb};
}

// Each channel must be below 96, so smoothed glyph edges count only when dark. Dark (64 per
// channel) passes as text while Shadow (128) does not, so areas to be counted have to leave out
// the dark bevel lines.
bool IsText(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFF) < 96 && (rgb >> 8 & 0xFF) < 96 && (rgb & 0xFF) < 96;
}

int TextPixels(const TPicture& picture, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) n += IsText(picture.At(i, j)) ? 1 : 0;
  }
  return n;
}

// The sunken square of a check box, 13 pixels, vertically centred at the left of the control.
void ExpectCheckBoxSquare(const TPicture& p, const Rect& box, bool ticked) {
  // The control is 17 pixels high and the square 13, which leaves (17 - 13) / 2 = 2 above it: for
  // CheckBox2 at y 24 the square covers rows 26 to 38.
  const int x = box.x, y = box.y + 2;
  EXPECT_EQ(p.At(x, y + 6), Shadow);
  EXPECT_EQ(p.At(x + 1, y + 6), Dark);
  EXPECT_EQ(p.At(x + 12, y + 6), White);
  EXPECT_EQ(p.At(x + 6, y), Shadow);
  EXPECT_EQ(p.At(x + 6, y + 12), White);
  EXPECT_EQ(p.At(x + 2, y + 2), White);
  EXPECT_EQ(p.At(x - 1, y + 6), Face);
  // The 9 by 9 inside, offsets 2 to 10. The ring at offset 1 is Dark and would be counted as part
  // of the tick.
  const int tick = TextPixels(p, x + 2, y + 2, 9, 9);
  if (ticked) {
    EXPECT_GE(tick, 15);
  } else {
    EXPECT_EQ(tick, 0);
  }
  // The caption starts a few pixels right of the square.
  EXPECT_GT(TextPixels(p, x + 15, box.y, 150, box.h), 40);
}

TEST_F(ConfingLayout, WindowHasItsCaptionAndOuterPlace) {
  TScriptedMessages messages;
  TForm1 form("no-such-folder/information.ini", messages);
  TConfingWindow window(form);
  EXPECT_STREQ(window.label(), "Confing");
  // A 3-pixel dialog border and a 19-pixel caption bar make the outer 473 × 352 at 192, 114.
  EXPECT_EQ(window.w() + 2 * 3, 473);
  EXPECT_EQ(window.h() + 19 + 2 * 3, 352);
  // Worked back, the client area is 467 by 327 and starts at 195, 136.
  EXPECT_EQ(window.x() - 3, 192);
  EXPECT_EQ(window.y() - 19 - 3, 114);
}

TEST_F(ConfingLayout, PanelsButtonsAndCheckBoxesSitOnTheirPixels) {
  TScriptedMessages messages;
  TForm1 form("no-such-folder/information.ini", messages);
  TConfingWindow window(form);
  window.Create();
  const TPicture p = Render(window);
  // Fatal checks, because At does not test its range: on a smaller picture the probes below would
  // read beyond the pixel data.
  ASSERT_EQ(p.width, 467);
  ASSERT_EQ(p.height, 327);

  // Panel2: a raised ring around a lowered one.
  const int midY2 = Panel2.y + Panel2.h / 2, midX = Panel2.x + 100;
  // The probes run along row 56 and column 116. Row 56 lies below the check box, which ends at row
  // 40, so only the bevel and the bare face are met.
  EXPECT_EQ(p.At(Panel2.x - 1, midY2), Face);
  EXPECT_EQ(p.At(Panel2.x, midY2), White);
  EXPECT_EQ(p.At(Panel2.x + 1, midY2), Shadow);
  EXPECT_EQ(p.At(Panel2.x + 2, midY2), Face);
  EXPECT_EQ(p.At(Panel2.x + Panel2.w - 2, midY2), White);
  EXPECT_EQ(p.At(Panel2.x + Panel2.w - 1, midY2), Shadow);
  EXPECT_EQ(p.At(Panel2.x + Panel2.w, midY2), Face);
  EXPECT_EQ(p.At(midX, Panel2.y), White);
  EXPECT_EQ(p.At(midX, Panel2.y + 1), Shadow);
  EXPECT_EQ(p.At(midX, Panel2.y + Panel2.h - 2), White);
  EXPECT_EQ(p.At(midX, Panel2.y + Panel2.h - 1), Shadow);
  EXPECT_EQ(p.At(Panel2.x + Panel2.w - 1, Panel2.y), Shadow);  // top-right corner: the lower colour

  // Panel1: one raised ring.
  const int midY1 = Panel1.y + Panel1.h / 2;
  // Row 196 here. The second pixel from each side is already Face, where Panel2 has its inner
  // ring.
  EXPECT_EQ(p.At(Panel1.x, midY1), White);
  EXPECT_EQ(p.At(Panel1.x + 1, midY1), Face);
  EXPECT_EQ(p.At(Panel1.x + Panel1.w - 2, midY1), Face);
  EXPECT_EQ(p.At(Panel1.x + Panel1.w - 1, midY1), Shadow);
  EXPECT_EQ(p.At(midX, Panel1.y), White);
  EXPECT_EQ(p.At(midX, Panel1.y + Panel1.h - 1), Shadow);
  EXPECT_EQ(p.At(midX, Panel1.y + Panel1.h), Face);

  // A button's bevel is uneven: one white line at the left and top, but Shadow and then Dark at
  // the right and bottom. The pixel just outside each edge must be Face, which fixes the size
  // exactly.
  for (const Rect& b : Buttons) {
    SCOPED_TRACE("button at " + std::to_string(b.x) + ", " + std::to_string(b.y));
    const int my = b.y + b.h / 2;
    EXPECT_EQ(p.At(b.x - 1, my), Face);
    EXPECT_EQ(p.At(b.x, my), White);
    EXPECT_EQ(p.At(b.x + b.w - 2, my), Shadow);
    EXPECT_EQ(p.At(b.x + b.w - 1, my), Dark);
    EXPECT_EQ(p.At(b.x + b.w, my), Face);
    EXPECT_EQ(p.At(b.x + 4, b.y - 1), Face);
    EXPECT_EQ(p.At(b.x + 4, b.y), White);
    EXPECT_EQ(p.At(b.x + 4, b.y + b.h - 2), Shadow);
    EXPECT_EQ(p.At(b.x + 4, b.y + b.h - 1), Dark);
    EXPECT_EQ(p.At(b.x + 4, b.y + b.h), Face);
    // Two pixels are left out on each side, so the Dark line of the bevel cannot pass for a
    // caption.
    EXPECT_GT(TextPixels(p, b.x + 2, b.y + 2, b.w - 4, b.h - 4), 15);  // the caption
  }

  // The settings path does not exist, so both boxes have to be unticked.
  ExpectCheckBoxSquare(p, CheckBox2, false);
  ExpectCheckBoxSquare(p, CheckBox1, false);
}

// The test does not call FormCreate itself: the tick has to arrive through building and creating
// the window. The two values differ, so swapped boxes would fail.
TEST_F(ConfingLayout, CheckBoxesShowWhatFormCreateRead) {
  TGameFolder folder;
  folder.WriteSettings("[Screen]\nFullScreen=1\n[Sound]\nWhetherMusic=0\n");
  TScriptedMessages messages;
  TForm1 form(folder.SettingsFile(), messages);
  TConfingWindow window(form);
  window.Create();
  const TPicture p = Render(window);
  ExpectCheckBoxSquare(p, CheckBox2, true);
  ExpectCheckBoxSquare(p, CheckBox1, false);
}

// A font without Japanese glyphs draws every character as the same box, or nothing.
TEST_F(ConfingLayout, JapaneseCaptionsGetRealGlyphs) {
  Fl_Double_Window window(0, 0, 40, 20);
  // FLTK adds widgets to the window under construction until end() is called, and the window then
  // deletes them; hence the plain new.
  auto* first = new Fl_Box(0, 0, 20, 20, "フ");
  auto* second = new Fl_Box(20, 0, 20, 20, "記");
  for (Fl_Box* box : {first, second}) {
    box->box(FL_FLAT_BOX);
    box->color(FL_WHITE);
    box->labelfont(classic::CaptionFont);
    box->labelsize(classic::CaptionSize);
    box->labelcolor(FL_BLACK);
  }
  window.end();
  const TPicture p = Render(window);
  int differing = 0;
  for (int y = 0; y < 20; ++y) {
    // Compares each pixel of the first cell with the one 20 columns to the right. Two identical
    // replacement boxes would give 0, and the counts below rule out empty cells.
    for (int x = 0; x < 20; ++x) differing += IsText(p.At(x, y)) != IsText(p.At(x + 20, y)) ? 1 : 0;
  }
  EXPECT_GT(TextPixels(p, 0, 0, 20, 20), 10);
  EXPECT_GT(TextPixels(p, 20, 0, 20, 20), 10);
  EXPECT_GT(differing, 10);
}

// Tab moves through CheckBox1 (Panel1), CheckBox2 (Panel2), then Button1 … Button4, and round.
TEST_F(ConfingLayout, TabFollowsTheTabOrder) {
  TScriptedMessages messages;
  TForm1 form("no-such-folder/information.ini", messages);
  TConfingWindow window(form);
  window.Create();
  window.show();
  // Numbers taken by Control: 1 and 3 are the check boxes, 4 to 7 Button1 to Button4. The final 1
  // checks the way round.
  const int order[] = {1, 3, 4, 5, 6, 7, 1};
  ASSERT_TRUE(window.Control(order[0])->take_focus());
  for (size_t i = 1; i < std::size(order); ++i) {
    // Fl::handle delivers the event without a real key press, so the key and modifiers it refers
    // to are set by hand. State 0 means no Shift, which would move the focus backwards.
    Fl::e_keysym = FL_Tab;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, &window);
    EXPECT_EQ(Fl::focus(), window.Control(order[i])) << "after Tab " << i;
  }
  window.hide();
}

TEST_F(ConfingLayout, ButtonsRunTheirHandlersWithTheBoxesAsTicked) {
  TGameFolder folder;
  folder.WriteSettings("[Screen]\nFullScreen=0\n[Sound]\nWhetherMusic=1\n[Score]\nScore1_1_1=700\n");
  TScriptedMessages messages;
  TForm1 form(folder.SettingsFile(), messages);
  TConfingWindow window(form);
  window.Create();
  window.show();
  auto* checkBox1 = static_cast<Fl_Button*>(window.Control(1));
  auto* checkBox2 = static_cast<Fl_Button*>(window.Control(3));
  EXPECT_EQ(checkBox1->value(), 1);
  EXPECT_EQ(checkBox2->value(), 0);

  window.Control(7)->do_callback();  // 設定初期化
  window.Control(6)->do_callback();  // 記録クリア, OK
  // Both boxes come from clearing: the confirmation, answered OK by the empty queue, and the
  // report. The button pressed before it shows none.
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(window.shown());

  // Setting value() runs no callback, so the new ticks reach the file only if the window passes
  // them to the form when OK is pressed.
  checkBox1->value(0);
  checkBox2->value(1);
  window.Control(4)->do_callback();  // OK
  EXPECT_FALSE(window.shown());
  // Score1_1_1 goes from 700 to 0 in place, and the other ranking keys follow it in order.
  std::string expected = "[Screen]\nFullScreen=1\n[Sound]\nWhetherMusic=0\n[Score]\nScore1_1_1=0\n";
  for (int i = 0; i < RankingCount; ++i) {
    if (RankingKey(i) != "Score1_1_1") expected += RankingKey(i) + "=0\n";
  }
  expected += configtest::ClearedRecordsSection();
  EXPECT_EQ(folder.ReadSettings(), expected);
}

TEST_F(ConfingLayout, CancelAndTheCloseBoxCloseWithoutWritingButEscapeDoesNot) {
  TGameFolder folder;
  const std::string file = "[Screen]\nFullScreen=0\n";
  folder.WriteSettings(file);
  TScriptedMessages messages;
  TForm1 form(folder.SettingsFile(), messages);
  TConfingWindow window(form);
  window.Create();
  auto* checkBox2 = static_cast<Fl_Button*>(window.Control(3));
  // Makes the window differ from the file, so closing with a save would turn FullScreen into 1.
  checkBox2->value(1);

  window.show();
  window.Control(5)->do_callback();  // キャンセル
  EXPECT_FALSE(window.shown());

  // The same window is shown again. It must survive Escape, which also leaves it open for the
  // close event that follows.
  window.show();
  Fl::e_keysym = FL_Escape;
  Fl::e_state = 0;
  Fl::handle(FL_KEYBOARD, &window);
  EXPECT_TRUE(window.shown());
  Fl::handle(FL_CLOSE, &window);
  EXPECT_FALSE(window.shown());
  EXPECT_EQ(folder.ReadSettings(), file);
}

}  // namespace
