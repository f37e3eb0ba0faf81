// Helpers of the settings dialog tests: scripted message boxes, a game folder with or without a
// settings file, whole-file reads, PNG pictures.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Confing.h"
#include "common/ScratchFolder.h"
#include "core/DifficultyRecords.h"

namespace configtest {

using confing::TMessageBoxes;
using confing::TMessageButtons;
using confing::TMessageResult;

// Answers the boxes from a queue (OK once it is empty) and records every box shown.
class TScriptedMessages : public TMessageBoxes {
 public:
  struct Box {
    std::string text;
    std::string caption;
    TMessageButtons buttons;
  };
  std::vector<Box> shown;
  std::deque<TMessageResult> answers;

  TMessageResult Show(std::string_view text, std::string_view caption, TMessageButtons buttons) override;
};

// Section Records as 記録クリア leaves it when it adds the section: every key, 0.
inline std::string ClearedRecordsSection() {
  std::string text = "[Records]\n";
  for (const std::string_view difficulty : RecordedDifficultyNames)
    for (int i = 0; i < DifficultyRecordCount; ++i) text += DifficultyRecordKey(difficulty, i) + "=0\n";
  return text;
}

// A scratch folder with data/ in it; the settings file is data/information.ini.
class TGameFolder {
 public:
  TGameFolder();
  [[nodiscard]] const std::filesystem::path& Root() const { return folder_.Path(); }
  [[nodiscard]] std::filesystem::path SettingsFile() const { return Root() / "data" / "information.ini"; }
  void WriteSettings(const std::string& text) const;
  [[nodiscard]] std::string ReadSettings() const;
  [[nodiscard]] bool SettingsExist() const;
  // Entries of data/: a rewrite must leave no temporary file behind.
  [[nodiscard]] int DataEntries() const;

 private:
  testsupport::ScratchFolder folder_{"config"};
};

struct TPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  [[nodiscard]] std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

[[nodiscard]] bool LoadPng(const std::string& path, TPicture& picture);

// True when a display is there for FLTK (tests run under xvfb-run).
[[nodiscard]] bool HaveDisplay();

}  // namespace configtest
