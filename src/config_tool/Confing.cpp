// The settings dialog's handlers on data/information.ini.
#include "Confing.h"

#include <system_error>
#include <utility>

#include "core/DifficultyRecords.h"
#include "core/IniFile.h"
#include "core/Settings.h"

namespace fs = std::filesystem;

namespace confing {

namespace {

enum class WriteOutcome { Written, NoFile, Failed };

// Whether something is at the path; an error finding out counts as something being there, so a
// file we cannot reach is reported rather than taken for absent.
bool SomethingAt(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec) || ec;
}

// The file is read afresh for every write, as the profile API does, so rankings the game wrote
// while the dialog was open are kept. Never creates the file.
template <typename Edit>
WriteOutcome EditSettings(const fs::path& path, Edit&& edit) {
  TIniFile ini(path);
  if (!ini.Exists()) return SomethingAt(path) ? WriteOutcome::Failed : WriteOutcome::NoFile;
  std::forward<Edit>(edit)(ini);
  if (ini.UpdateFile()) return WriteOutcome::Written;
  // Removed in the meantime: as absent, nothing to write to.
  return SomethingAt(path) ? WriteOutcome::Failed : WriteOutcome::NoFile;
}

}  // namespace

TForm1::TForm1(fs::path settingsFile, TMessageBoxes& messages)
    : settingsFile_(std::move(settingsFile)), messages_(messages) {}

void TForm1::FormCreate() {
  CheckBox1 = false;
  CheckBox2 = false;
  const TIniFile ini(settingsFile_);
  if (!ini.Exists()) return;
  CheckBox2 = ini.ReadBool(SettingsKeys::FullScreen.Section, SettingsKeys::FullScreen.Key, false);
  CheckBox1 = ini.ReadBool(SettingsKeys::WhetherMusic.Section, SettingsKeys::WhetherMusic.Key, false);
}

void TForm1::Button1Click() {
  const WriteOutcome outcome = EditSettings(settingsFile_, [this](TIniFile& ini) {
    ini.WriteBool(SettingsKeys::FullScreen.Section, SettingsKeys::FullScreen.Key, CheckBox2);
    ini.WriteBool(SettingsKeys::WhetherMusic.Section, SettingsKeys::WhetherMusic.Key, CheckBox1);
  });
  if (outcome == WriteOutcome::Failed) {
    // The dialog stays open: the player can retry or cancel knowing the settings were not kept.
    messages_.Show(SaveFailedText, FailureCaption, TMessageButtons::Ok);
    return;
  }
  closeRequested_ = true;
}

void TForm1::Button2Click() {
  closeRequested_ = true;
}

void TForm1::Button3Click() {
  if (messages_.Show(ClearConfirmText, ClearConfirmCaption, TMessageButtons::OkCancel) !=
      TMessageResult::Ok) {
    return;
  }
  const WriteOutcome outcome = EditSettings(settingsFile_, [](TIniFile& ini) {
    // The 36 ranking keys, in the order the game writes them, then the other difficulties'.
    for (int i = 0; i < RankingCount; ++i) ini.WriteInteger(SettingsKeys::RankingSection, RankingKey(i), 0);
    for (const std::string_view difficulty : RecordedDifficultyNames)
      for (int i = 0; i < DifficultyRecordCount; ++i)
        ini.WriteInteger(DifficultyRecordsSection, DifficultyRecordKey(difficulty, i), 0);
  });
  if (outcome == WriteOutcome::Failed) {
    messages_.Show(ClearFailedText, FailureCaption, TMessageButtons::Ok);
    return;
  }
  // Also without the file: there is nothing left to delete.
  messages_.Show(ClearDoneText, ClearDoneCaption, TMessageButtons::Ok);
}

void TForm1::Button4Click() {}

}  // namespace confing
