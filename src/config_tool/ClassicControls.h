// Controls of the settings dialog drawn in the classic desktop look it was laid out for: panels
// with 1-pixel bevels, push buttons with the 2-pixel button edge, check boxes with a sunken
// 13-pixel square. Drawn by hand so that every edge lands on a known pixel under any FLTK scheme.
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>

namespace confing::classic {

[[nodiscard]] constexpr Fl_Color Rgb(unsigned r, unsigned g, unsigned b) {
  return Fl_Color(r << 24 | g << 16 | b << 8);  // FLTK's packed RGB colour form
}

// The classic system colours.
inline constexpr Fl_Color Face = Rgb(212, 208, 200);
inline constexpr Fl_Color Highlight = Rgb(255, 255, 255);
inline constexpr Fl_Color Shadow = Rgb(128, 128, 128);
inline constexpr Fl_Color DarkShadow = Rgb(64, 64, 64);
inline constexpr Fl_Color WindowBack = Rgb(255, 255, 255);  // inside of a check box
inline constexpr Fl_Color Text = Rgb(0, 0, 0);

// Captions of the dialog and its message boxes.
inline constexpr Fl_Font CaptionFont = FL_HELVETICA;
inline constexpr Fl_Fontsize CaptionSize = 12;  // pixels

// Names a font with Japanese glyphs for CaptionFont. Call once before any window is made.
void UseCaptionFont();

// One ring of a 3-D edge: top and left lines in `topLeft`, right and bottom lines in
// `bottomRight`; the top-right and bottom-left corner pixels belong to the bottom-right colour.
void DrawEdgeRing(int x, int y, int w, int h, Fl_Color topLeft, Fl_Color bottomRight);

enum class TBevel {
  Raised,         // one raised ring
  RaisedLowered,  // a raised ring around a lowered one: a groove-like frame
};

// A container with a bevelled edge and no caption; children are placed in window coordinates.
class TBevelPanel : public Fl_Group {
 public:
  TBevelPanel(int x, int y, int w, int h, TBevel bevel);

 protected:
  void draw() override;

 private:
  TBevel bevel_;
};

// A push button. Space or Enter presses it when it has the focus; the focused button carries a
// dark outline and a dotted focus rectangle.
class TPushButton : public Fl_Button {
 public:
  TPushButton(int x, int y, int w, int h, const char* caption);
  int handle(int event) override;

 protected:
  void draw() override;
};

// A check box: the square at the left, vertically centred, the caption beside it.
class TCheckBox : public Fl_Check_Button {
 public:
  TCheckBox(int x, int y, int w, int h, const char* caption);

  static constexpr int BoxSize = 13;
  static constexpr int CaptionOffset = BoxSize + 4;  // caption starts this far from the left edge

 protected:
  void draw() override;
};

}  // namespace confing::classic
