// Hand-drawn classic controls of the settings dialog.
#include "ClassicControls.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <array>
#include <string_view>

namespace confing::classic {

namespace {

// Alternate pixels, as the desktop draws its focus rectangles.
void DrawFocusRect(int x, int y, int w, int h) {
  // Below two pixels either way, opposite sides would fall on the same line, so nothing is drawn.
  if (w < 2 || h < 2) return;
  fl_color(Text);
  // Only even offsets are lit, counted from the top left corner: a width of 7 lights columns 0, 2,
  // 4 and 6 on both the top and bottom rows.
  for (int i = 0; i < w; i += 2) {
    fl_point(x + i, y);
    fl_point(x + i, y + h - 1);
  }
  for (int j = 0; j < h; j += 2) {
    fl_point(x, y + j);
    fl_point(x + w - 1, y + j);
  }
}

// The 7 × 7 tick of a checked box, one string per row.
constexpr std::array<std::string_view, 7> TickRows = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

void DrawTick(int x, int y) {
  fl_color(Text);
  for (int row = 0; row < int(TickRows.size()); ++row) {
    for (int col = 0; col < int(TickRows[size_t(row)].size()); ++col) {
      // Blank cells are left alone, so the box background drawn beforehand shows through.
      if (TickRows[size_t(row)][size_t(col)] == 'X') fl_point(x + col, y + row);
    }
  }
}

bool HasVisibleFocus(const Fl_Widget* widget) {
  return Fl::focus() == widget && Fl::visible_focus();
}

}  // namespace

void UseCaptionFont() {
  // The leading space is the "plain" style code: without it Xft takes the first letter as the
  // style and falls back to a font without Japanese glyphs.
  Fl::set_font(CaptionFont, " IPAPGothic");
}

// The bottom right colour owns the two shared corners. In a 4 by 4 ring the left and top lines
// cover offsets 0 to 2, while the right and bottom lines run the full 0 to 3.
void DrawEdgeRing(int x, int y, int w, int h, Fl_Color topLeft, Fl_Color bottomRight) {
  if (w < 1 || h < 1) return;
  fl_color(topLeft);
  fl_yxline(x, y + h - 2, y);
  fl_xyline(x, y, x + w - 2);
  fl_color(bottomRight);
  fl_yxline(x + w - 1, y, y + h - 1);
  fl_xyline(x, y + h - 1, x + w - 1);
}

TBevelPanel::TBevelPanel(int x, int y, int w, int h, TBevel bevel) : Fl_Group(x, y, w, h), bevel_(bevel) {
  // A new Fl_Group makes itself the current group, so without this the widgets constructed next
  // would be adopted by the panel.
  Fl_Group::end();  // children are added explicitly
  box(FL_FLAT_BOX);
  color(Face);
}

void TBevelPanel::draw() {
  fl_rectf(x(), y(), w(), h(), Face);
  DrawEdgeRing(x(), y(), w(), h(), Highlight, Shadow);
  // The inner ring sits one pixel in with the colours swapped, which turns the raised edge into a
  // groove.
  if (bevel_ == TBevel::RaisedLowered) DrawEdgeRing(x() + 1, y() + 1, w() - 2, h() - 2, Shadow, Highlight);
  draw_children();
}

TPushButton::TPushButton(int x, int y, int w, int h, const char* caption) : Fl_Button(x, y, w, h, caption) {
  box(FL_FLAT_BOX);
  color(Face);
  labelfont(CaptionFont);
  labelsize(CaptionSize);
  labelcolor(Text);
}

// Enter runs the callback directly, without changing value(), and returning 1 marks the key as
// used. Everything else keeps the stock button behaviour.
int TPushButton::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this &&
      (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

void TPushButton::draw() {
  int bx = x(), by = y(), bw = w(), bh = h();
  fl_rectf(bx, by, bw, bh, Face);
  const bool focused = HasVisibleFocus(this);
  if (focused) {
    // The button that Enter would press wears a dark outline.
    DrawEdgeRing(bx, by, bw, bh, Text, Text);
    // Only the bevel shrinks to fit inside the outline; the caption and focus rectangle below use
    // the widget's own bounds, so gaining focus does not move them.
    ++bx, ++by, bw -= 2, bh -= 2;
  }
  const bool pressed = value() != 0;
  if (pressed) {
    DrawEdgeRing(bx, by, bw, bh, DarkShadow, DarkShadow);
    DrawEdgeRing(bx + 1, by + 1, bw - 2, bh - 2, Shadow, Shadow);
  } else {
    DrawEdgeRing(bx, by, bw, bh, Highlight, DarkShadow);
    DrawEdgeRing(bx + 1, by + 1, bw - 2, bh - 2, Face, Shadow);
  }
  const int shift = pressed ? 1 : 0;  // the caption sinks with the pressed button
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  fl_draw(label(), x() + shift, y() + shift, w(), h(), FL_ALIGN_CENTER);
  if (focused) DrawFocusRect(x() + 4, y() + 4, w() - 8, h() - 8);
}

TCheckBox::TCheckBox(int x, int y, int w, int h, const char* caption) : Fl_Check_Button(x, y, w, h, caption) {
  box(FL_FLAT_BOX);
  color(Face);
  labelfont(CaptionFont);
  labelsize(CaptionSize);
  labelcolor(Text);
}

void TCheckBox::draw() {
  fl_rectf(x(), y(), w(), h(), Face);
  const int bx = x();
  const int by = y() + (h() - BoxSize) / 2;
  DrawEdgeRing(bx, by, BoxSize, BoxSize, Shadow, Highlight);
  DrawEdgeRing(bx + 1, by + 1, BoxSize - 2, BoxSize - 2, DarkShadow, Face);
  fl_rectf(bx + 2, by + 2, BoxSize - 4, BoxSize - 4, WindowBack);
  // The two rings take offsets 0 and 1 and the fill starts at 2, so offset 3 leaves one pixel of
  // background beside the tick.
  if (value()) DrawTick(bx + 3, by + 3);

  // Keeps a long caption from painting over neighbouring widgets; the pop at the end must stay
  // paired with it.
  fl_push_clip(x(), y(), w(), h());
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const int textX = x() + CaptionOffset;
  fl_draw(label(), textX, y(), w() - CaptionOffset, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  if (HasVisibleFocus(this)) {
    // A starting width of 0 tells fl_measure not to wrap. It measures in the current font, so
    // fl_font has to come first.
    int textW = 0, textH = 0;
    fl_measure(label(), textW, textH, 0);
    DrawFocusRect(textX - 1, y() + (h() - textH) / 2 - 1, textW + 3, textH + 2);
  }
  fl_pop_clip();
}

}  // namespace confing::classic
