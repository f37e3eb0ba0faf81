// The window of orbweave_config: the controls at their pixel positions and in tab order, bound to
// the handlers of TForm1. The check boxes are copied into the form before a handler runs and back
// after FormCreate.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <string>
#include <vector>

#include "Confing.h"
#include "core/Translation.h"

namespace confing {

// The outer size 473 × 352 at 192, 114 includes the frame of a fixed-size dialog: a 3-pixel
// border on every side and a 19-pixel caption bar above the client area.
inline constexpr int DialogFrameBorder = 3;
inline constexpr int DialogCaptionBar = 19;
inline constexpr int DialogOuterLeft = 192;
inline constexpr int DialogOuterTop = 114;
inline constexpr int DialogClientWidth = 473 - 2 * DialogFrameBorder;                      // 467
inline constexpr int DialogClientHeight = 352 - DialogCaptionBar - 2 * DialogFrameBorder;  // 327

class TConfingWindow : public Fl_Double_Window {
 public:
  // Captions are looked up in translation (none: the Japanese ones).
  explicit TConfingWindow(TForm1& form, const TTranslation* translation = nullptr);

  // Runs FormCreate and shows its result in the check boxes.
  void Create();

  // The controls in tab order: Panel1, CheckBox1, Panel2, CheckBox2, Button1 … Button4.
  [[nodiscard]] Fl_Widget* Control(int index) const { return controls_[size_t(index)]; }

 private:
  static void OnClose(Fl_Widget* window, void*);
  static void OnButton(Fl_Widget* button, void* row);

  void RunHandler(void (TForm1::*handler)());
  void ShowForm();

  TForm1& form_;
  std::vector<Fl_Widget*> controls_;   // owned by the window's widget tree
  std::vector<std::string> captions_;  // the controls' captions as shown (FLTK keeps the pointers)
};

}  // namespace confing
