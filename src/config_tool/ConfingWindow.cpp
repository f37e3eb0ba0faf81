// The settings dialog's window, built from its control table.
#include "ConfingWindow.h"

#include <FL/Fl.H>

#include <string_view>

#include "ClassicControls.h"

namespace confing {

namespace {

enum class TControlKind { RaisedPanel, RaisedLoweredPanel, CheckBox, Button };

constexpr int OnWindow = -1;

struct TControlRow {
  std::string_view name;
  TControlKind kind;
  int parent;                    // row of the panel holding the control, or OnWindow
  int left, top, width, height;  // relative to the parent
  const char* caption;
  bool TForm1::*state = nullptr;      // check boxes: the form's copy
  void (TForm1::*click)() = nullptr;  // buttons: the handler
};

// In tab order: FLTK moves the focus through a window's children in the order they were added.
const TControlRow Controls[] = {
    {"Panel1", TControlKind::RaisedPanel, OnWindow, 16, 136, 329, 121, nullptr},
    {"CheckBox1", TControlKind::CheckBox, 0, 8, 16, 297, 17, "BGMを鳴らす　　　　(鳴らさないのを奨励)",
     &TForm1::CheckBox1},
    {"Panel2", TControlKind::RaisedLoweredPanel, OnWindow, 16, 8, 329, 97, nullptr},
    {"CheckBox2", TControlKind::CheckBox, 2, 8, 16, 265, 17, "フルスクリーンで起動する", &TForm1::CheckBox2},
    {"Button1", TControlKind::Button, OnWindow, 248, 280, 73, 25, "OK", nullptr, &TForm1::Button1Click},
    {"Button2", TControlKind::Button, OnWindow, 344, 280, 75, 25, "キャンセル", nullptr,
     &TForm1::Button2Click},
    {"Button3", TControlKind::Button, OnWindow, 360, 144, 75, 33, "記録クリア", nullptr,
     &TForm1::Button3Click},
    {"Button4", TControlKind::Button, OnWindow, 360, 208, 75, 33, "設定初期化", nullptr,
     &TForm1::Button4Click},
};

}  // namespace

TConfingWindow::TConfingWindow(TForm1& form, const TTranslation* translation)
    : Fl_Double_Window(DialogOuterLeft + DialogFrameBorder,
                       DialogOuterTop + DialogCaptionBar + DialogFrameBorder, DialogClientWidth,
                       DialogClientHeight, "Confing"),
      form_(form) {
  color(classic::Face);
  captions_.reserve(std::size(Controls));  // never moved: the widgets keep pointers into it
  for (const TControlRow& row : Controls)
    captions_.push_back(!row.caption  ? std::string()
                        : translation ? translation->Game(row.caption)
                                      : row.caption);
  for (const TControlRow& row : Controls) {
    const char* caption = row.caption ? captions_[size_t(&row - Controls)].c_str() : nullptr;
    Fl_Widget* parent =
        row.parent == OnWindow ? static_cast<Fl_Widget*>(this) : controls_[size_t(row.parent)];
    const int left = (row.parent == OnWindow ? 0 : parent->x()) + row.left;
    const int top = (row.parent == OnWindow ? 0 : parent->y()) + row.top;
    Fl_Widget* widget = nullptr;
    switch (row.kind) {
      case TControlKind::RaisedPanel:
      case TControlKind::RaisedLoweredPanel:
        widget = new classic::TBevelPanel(
            left, top, row.width, row.height,
            row.kind == TControlKind::RaisedPanel ? classic::TBevel::Raised : classic::TBevel::RaisedLowered);
        break;
      case TControlKind::CheckBox:
        widget = new classic::TCheckBox(left, top, row.width, row.height, caption);
        break;
      case TControlKind::Button:
        widget = new classic::TPushButton(left, top, row.width, row.height, caption);
        widget->callback(OnButton, const_cast<TControlRow*>(&row));
        break;
    }
    if (row.parent != OnWindow) static_cast<Fl_Group*>(parent)->add(widget);
    controls_.push_back(widget);
  }
  end();
  callback(OnClose);
}

void TConfingWindow::Create() {
  form_.FormCreate();
  ShowForm();
}

void TConfingWindow::ShowForm() {
  for (size_t row = 0; row < controls_.size(); ++row) {
    if (Controls[row].state)
      static_cast<Fl_Button*>(controls_[row])->value(form_.*Controls[row].state ? 1 : 0);
  }
}

void TConfingWindow::RunHandler(void (TForm1::*handler)()) {
  for (size_t row = 0; row < controls_.size(); ++row) {
    if (Controls[row].state)
      form_.*Controls[row].state = static_cast<Fl_Button*>(controls_[row])->value() != 0;
  }
  (form_.*handler)();
  if (form_.CloseRequested()) hide();
}

void TConfingWindow::OnButton(Fl_Widget* button, void* row) {
  auto* self = static_cast<TConfingWindow*>(button->window());
  self->RunHandler(static_cast<const TControlRow*>(row)->click);
}

void TConfingWindow::OnClose(Fl_Widget* window, void*) {
  // Escape does not close the dialog: no button of it is the cancel button. The close box ends the
  // program without writing, as キャンセル does.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  window->hide();
}

}  // namespace confing
