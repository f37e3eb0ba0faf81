// The settings dialog of orbweave_config: what its handlers do to data/information.ini. No window
// here; the FLTK dialog (ConfingWindow.h) mirrors the check boxes into TForm1 and calls its handlers,
// and tests drive them directly with a scripted TMessageBoxes.
#pragma once

#include <filesystem>
#include <string_view>

namespace confing {

// Texts and captions of the message boxes (UTF-8).
inline constexpr std::string_view ClearConfirmText = "スコアデータを削除します。よろしいですかな？";
inline constexpr std::string_view ClearConfirmCaption = "確認";
inline constexpr std::string_view ClearDoneText = "削除しました";
inline constexpr std::string_view ClearDoneCaption = "終了";
// Shown instead of a success message when a file that is there cannot be read or rewritten (no
// permission, full disk, not a plain file): saying "deleted" or closing silently would hide that
// nothing changed.
inline constexpr std::string_view ClearFailedText = "スコアデータを削除できませんでした";
inline constexpr std::string_view SaveFailedText = "設定を保存できませんでした";
inline constexpr std::string_view FailureCaption = "エラー";

enum class TMessageButtons { Ok, OkCancel };
enum class TMessageResult { Ok, Cancel };

// Modal message boxes without an icon. Closing an OK-and-Cancel box any other way than with its
// OK button answers Cancel; an OK-only box always answers OK.
class TMessageBoxes {
 public:
  virtual ~TMessageBoxes() = default;
  virtual TMessageResult Show(std::string_view text, std::string_view caption, TMessageButtons buttons) = 0;
};

class TForm1 {
 public:
  TForm1(std::filesystem::path settingsFile, TMessageBoxes& messages);

  // Check box states: CheckBox1 is Sound/WhetherMusic, CheckBox2 is Screen/FullScreen.
  bool CheckBox1 = false;
  bool CheckBox2 = false;

  // Ticks the boxes from the file; without the file both stay unticked.
  void FormCreate();
  // OK: writes FullScreen and WhetherMusic if the file exists, then closes.
  void Button1Click();
  // キャンセル: closes without writing.
  void Button2Click();
  // 記録クリア: after confirmation writes 0 to the 36 ranking keys and to the other
  // difficulties' rankings (section Records) if the file exists; the dialog stays open.
  void Button3Click();
  // 設定初期化: no reset values are defined, so it does nothing.
  void Button4Click();

  // Set once OK or キャンセル has asked the dialog to close.
  [[nodiscard]] bool CloseRequested() const { return closeRequested_; }

 private:
  std::filesystem::path settingsFile_;
  TMessageBoxes& messages_;
  bool closeRequested_ = false;
};

}  // namespace confing
