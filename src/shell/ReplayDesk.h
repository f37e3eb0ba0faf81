// Records every game as it is played and plays a recorded one back. Recording is always on: a
// play session (not the special script) starts a replay, every play frame adds the buttons the
// game received after key mapping, every 60th frame a hash of the play state, each stage a
// section; when play ends the replay waits to be saved or dropped. Playing back starts the
// session the replay describes (with what the recorded game took over from the one before), feeds
// the recorded buttons instead of the devices' and compares the hashes as they come.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/ReplayFile.h"
#include "core/Settings.h"
#include "screens/ReplayShelf.h"

class GameRoot;
class TInputKit;
struct SessionStart;

inline constexpr const char* ReplayGameVersion = "orbweave 1.01";

class ReplayDesk final : public TReplayShelf {
 public:
  explicit ReplayDesk(GameRoot& game) : game_(game) {}

  // Where saved replays go: replays/ beside data/ (the player's folder when installed).
  std::filesystem::path Folder = "replays";
  // Whether the title offers to save a game at its end (the game does; orbweave_sim only when
  // asked, so its runs end on the title as they always have).
  bool OfferSave = false;

  // ---- The title's replay screens
  [[nodiscard]] bool HasUnsaved() const override { return OfferSave && finished_.has_value(); }
  bool SaveUnsaved(const std::string& name, std::string& message) override;
  void DropUnsaved() override { finished_.reset(); }
  [[nodiscard]] std::vector<ReplayListing> List() const override;
  bool Watch(const std::filesystem::path& file, std::string& message) override;
  [[nodiscard]] std::string WatchMessage(const TTranslation& translation) const override;

  // ---- Hooks of the game (the composition root and the frame)
  // Inside StartSession, after the stage before was unloaded and the seed applied, before the
  // ship and the stage: a recording begins (a playback's session brings what it took over).
  void SessionStarting(const SessionStart& start);
  // After a stage's scripts were loaded: their files join the recording's script set.
  void StageLoaded();
  // Right after the frame's poll. Playing back: the devices' state (whose pause and shot keys
  // hold and go on, whose F3–F5 fast-forward) gives way to the recorded buttons. Recording: the
  // frame's buttons are kept.
  void FramePolled(TInputKit& input);
  // The watcher holds the replay (paused): the game's frame does not run.
  [[nodiscard]] bool Holding() const { return holding_; }
  // After the frame's screen update: hashes, the stage's score, the end of play.
  void FrameDone();

  // ---- Recording
  // Ends the recording now (the run stops while still in play): the final state is hashed.
  void FinishRecording();
  // The finished recording waiting to be saved, if any.
  [[nodiscard]] const std::optional<Replay>& Finished() const { return finished_; }
  // The file name a saved replay gets: date, game type and score ("20261216-0140_stage1_1500000.owr").
  [[nodiscard]] static std::string FileNameFor(const Replay& replay);

  // ---- Playing back
  // False, with one line, when the scripts the replay ran on are not here.
  [[nodiscard]] bool CheckScripts(const Replay& replay, std::string& error) const;
  // Starts the replay's session (AppMode Playing). `watching`: a person watches in the game —
  // the pause key holds it, and its end goes back to where it was started from. False, with one
  // line, when the game cannot reach the replay's start (nothing plays then).
  [[nodiscard]] bool Play(Replay replay, bool verify, bool watching, std::string& error);
  [[nodiscard]] bool Replaying() const { return playing_.has_value(); }
  // Whether the running session is being recorded.
  [[nodiscard]] bool Recording() const { return recording_.has_value(); }
  // The playback has run to its end or stopped: whether it agreed, and if not where and how.
  struct Outcome {
    bool Ended = false;
    bool Agreed = true;
    std::uint32_t Frame = 0;  // the first frame that differed
    std::string Parts;        // what differed there
    std::uint32_t FramesPlayed = 0;
  };
  [[nodiscard]] const Outcome& Result() const { return outcome_; }
  // Scripts of the replay whose bytes differ from the files here (noted, not refused).
  [[nodiscard]] const std::string& ScriptNote() const { return scriptNote_; }
  // Leaves the playback now (the watcher went back), everything of the player's put back.
  void StopPlaying();
  // Jumps the playback to just after frame `frame` (held to the replay's length): the replay's
  // session starts again and its recorded frames run up to there undrawn, so what shows is what
  // playing it that far shows. `progress` hears the frames run (the game draws a bar). False when
  // nothing plays.
  bool SeekTo(std::uint32_t frame, const std::function<void(int32_t frames)>& progress = {});
  // The frame a seek runs to while it runs, else 0.
  [[nodiscard]] std::uint32_t SeekTarget() const { return seekTarget_; }
  // The frame the playback stands at, and its length.
  [[nodiscard]] std::uint32_t PlayedFrames() const { return frame_; }
  [[nodiscard]] std::uint32_t PlayLength() const { return playLength_; }
  // The playback's own speed (100, 50 or 25 %): the game paces the same frames slower.
  int SlowMotion = 100;

 private:
  // The player's own game while a replay plays: put back after a watched one; its settings and
  // records after any.
  struct SetAside {
    SessionCarry Carry;
    std::uint64_t RandomState;
    TSettings Settings;
  };
  void EndPlayback();
  // The watcher's study keys, read from the devices before the recorded buttons replace them:
  // left and right jump 10 s back and on, up and down to the start of the stage before or after,
  // S changes the slow motion (100, 50, 25 %), bomb while held runs one frame.
  void StudyKeys(const TInputKit& input);
  // The recorded buttons of the next frame, read run by run.
  [[nodiscard]] ReplayButtons NextRecordedButtons();

  GameRoot& game_;
  std::optional<Replay> recording_;
  std::optional<Replay> finished_;
  std::uint32_t frame_ = 0;  // frames of the recording or the playback so far

  std::optional<Replay> playing_;
  std::optional<SetAside> playerState_;
  bool verify_ = false;
  bool watching_ = false;
  bool holding_ = false;
  int holdCooldown_ = 0;
  uint32_t studyHeld_ = 0;  // the study keys held in the last frame (edges act)
  bool steppingOne_ = false;
  std::uint32_t seekTarget_ = 0;                // a held playback runs this one frame
  std::size_t nextSection_ = 0, nextHash_ = 0;  // the next recorded hash to compare
  std::size_t runSection_ = 0, run_ = 0;        // the run being fed, and frames of it fed
  std::uint32_t runFramesFed_ = 0;
  std::uint32_t playLength_ = 0;
  Outcome outcome_;
  std::string scriptNote_;
};
