// Recording and playing back games: see ReplayDesk.h.
#include "shell/ReplayDesk.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "core/FileRead.h"
#include "core/Random.h"
#include "core/ReplayCheck.h"
#include "core/Translation.h"
#include "platform/Input.h"
#include "shell/GameRoot.h"

namespace {

constexpr int HoldCooldown = 30;  // frames between two presses of the watcher's pause key

// The hash of a script file's bytes; `read` says whether it could be read (and why not).
std::uint64_t HashFile(const std::filesystem::path& file, FileReadResult& read) {
  std::string bytes;
  read = ReadWholeFile(file, ReplayScriptMaxBytes, bytes);
  return HashBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The local date and time of a saved replay, in the given strftime form.
std::string DateText(std::int64_t seconds, const char* form) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "?";
  char text[32];
  return std::strftime(text, sizeof text, form, &local) ? text : "?";
}

// The kind of practice comes before the game type: a card practice of type 3 gives "card3", a
// normal game of the same type "stage3".
std::string TypeName(const Replay& r) {
  if (r.PracticeKind == 1) return "practice" + std::to_string(r.GameType);
  if (r.PracticeKind == 2) return "card" + std::to_string(r.GameType);
  return r.GameType == TTitle::ExtraStageType ? std::string("extra") : "stage" + std::to_string(r.GameType);
}

}  // namespace

// ---- Hooks

void ReplayDesk::SessionStarting(const SessionStart& start) {
  // A replay's session starts with what the recorded one took over (SessionStartOf).
  if (playing_) return;
  FinishRecording();
  if (start.GameType == TTitle::SpecialScriptType) return;  // a story, not a game
  // A modder's stage file (and a start at a TIME) is work in progress, not a game to keep.
  if (!start.StageFile.empty() || start.AtTime > 0) return;
  // A practice the trainer helps does not play as its buttons alone would.
  if (start.Trainer.ChangesPlay()) return;
  Replay r;
  r.GameVersion = ReplayGameVersion;
  r.Seed = start.Seed.value_or(0);
  r.RandomState = GameRandomState();
  r.GameType = start.GameType;
  r.Lives = start.NewShip ? start.Lives : game_.Players.Player.Lives;
  r.Bombs = start.Bombs;
  r.Power = start.Power;
  r.Difficulty = start.Difficulty;
  r.PracticeKind = uint8_t(start.Practice);
  r.PracticeCard = start.Card;
  r.Carried = game_.World.Carry();
  recording_ = std::move(r);
  frame_ = 0;
}

void ReplayDesk::StageLoaded() {
  if (!recording_) return;
  const TProcedureTable& procedures = game_.ScriptRun.Procedures;
  std::set<std::string> files;
  for (std::size_t i = 0; i < procedures.Count(); ++i)
    if (const TSecondStringList2* p = procedures.ProcedureAt(i); p && !p->SourceFile.empty())
      files.insert(p->SourceFile);
  for (const std::string& file : files) {
    bool known = false;
    for (const ReplayScript& s : recording_->Scripts) known = known || s.File == file;
    if (known) continue;
    // Only what a replay may name is kept: a script from outside the game's folder is not.
    if (!IsReplayScriptName(file)) continue;
    FileReadResult read{};
    const std::uint64_t hash = HashFile(game_.ScriptRun.Parts.Root / file, read);
    if (read == FileReadResult::Read) recording_->Scripts.push_back({file, hash});
  }
}

void ReplayDesk::FramePolled(TInputKit& input) {
  if (game_.App.AppMode != AppMode::Playing) return;
  if (playing_) {
    InputState fed;
    if (watching_) {
      // The watcher's keys: pause holds, pause again while held leaves, shot goes on.
      const TAppState& app = game_.App;
      if (holdCooldown_ > 0) holdCooldown_ -= 1;
      const bool pause = input.ButtonDown(Button::Pause) || input.ButtonDown(app.PauseButton);
      const bool shot = input.ButtonDown(Button::Shot) || input.ButtonDown(app.ShotButton);
      if (pause && holdCooldown_ == 0) {
        holdCooldown_ = HoldCooldown;
        if (holding_) {
          StopPlaying();
          return;
        }
        holding_ = true;
      } else if (shot && holding_ && holdCooldown_ == 0) {
        holding_ = false;
      }
      for (Key k : {Key::F3, Key::F4, Key::F5})
        if (input.KeyHeld(k)) fed.Press(k);
      StudyKeys(input);
      if (!playing_) return;
    }
    if (holding_) {
      input.Replace(fed);
      return;
    }
    frame_ += 1;
    InputState recorded = StateOf(FrameInput{NextRecordedButtons()});
    recorded.keys |= fed.keys;
    input.Replace(recorded);
    return;
  }
  if (!recording_) return;
  frame_ += 1;
  const int32_t type = game_.Session.GameType;
  if (recording_->Sections.empty() || recording_->Sections.back().GameType != type) {
    ReplaySection s;
    s.GameType = type;
    s.FirstFrame = frame_;
    recording_->Sections.push_back(std::move(s));
  }
  recording_->Sections.back().Append(input.Frame().Bits);
}

void ReplayDesk::FrameDone() {
  if (playing_) {
    if (holding_ || frame_ == 0) return;
    const bool last = frame_ >= playLength_;
    if (verify_) {
      // The recorded hashes of this frame, in order: every section keeps its own.
      while (nextSection_ < playing_->Sections.size()) {
        const std::vector<ReplayStateHash>& hashes = playing_->Sections[nextSection_].Hashes;
        if (nextHash_ >= hashes.size()) {
          ++nextSection_;
          nextHash_ = 0;
          continue;
        }
        const ReplayStateHash& recorded = hashes[nextHash_];
        if (recorded.Frame > frame_) break;
        ++nextHash_;
        if (recorded.Frame < frame_) continue;
        const ReplayStateHash played = game_.World.Hash(frame_);
        if (played != recorded) {
          outcome_.Agreed = false;
          outcome_.Frame = frame_;
          outcome_.Parts = DifferingParts(recorded, played);
          EndPlayback();
          return;
        }
      }
      if (!last && game_.App.AppMode != AppMode::Playing) {
        // The recorded game went on; this one has left play.
        outcome_.Agreed = false;
        outcome_.Frame = frame_;
        outcome_.Parts = "runner mode";
        EndPlayback();
        return;
      }
    }
    if (last || game_.App.AppMode != AppMode::Playing) EndPlayback();
    return;
  }
  if (!recording_ || recording_->Sections.empty()) return;
  ReplaySection& section = recording_->Sections.back();
  const bool inPlay = game_.App.AppMode == AppMode::Playing;
  if (inPlay && game_.Session.GameType == section.GameType) section.Score = game_.Session.Score;
  if (!inPlay) {
    FinishRecording();
    return;
  }
  if (frame_ % ReplayHashPeriod == 0) section.Hashes.push_back(game_.World.Hash(frame_));
}

// ---- Recording

void ReplayDesk::FinishRecording() {
  if (!recording_) return;
  if (!recording_->Sections.empty()) {
    // The state as play ended, unless this frame's hash was just taken.
    std::vector<ReplayStateHash>& hashes = recording_->Sections.back().Hashes;
    if (hashes.empty() || hashes.back().Frame != frame_) hashes.push_back(game_.World.Hash(frame_));
    finished_ = std::move(recording_);
  }
  recording_.reset();
}

// ---- Playing back

bool ReplayDesk::CheckScripts(const Replay& replay, std::string& error) const {
  for (const ReplayScript& s : replay.Scripts) {
    // The reader refused any other name; a replay made in memory is held to the same.
    if (!IsReplayScriptName(s.File)) {
      error = "the replay's script " + s.File + " is not a file of the game's script folder";
      return false;
    }
    FileReadResult read{};
    (void)HashFile(game_.ScriptRun.Parts.Root / s.File, read);
    if (read != FileReadResult::Read) {
      error = "the replay's script " + s.File + " " + FileReadProblem(read);
      return false;
    }
  }
  return true;
}

bool ReplayDesk::Play(Replay replay, bool verify, bool watching, std::string& error) {
  FinishRecording();
  scriptNote_.clear();
  for (const ReplayScript& s : replay.Scripts) {
    FileReadResult read{};
    if (IsReplayScriptName(s.File) && HashFile(game_.ScriptRun.Parts.Root / s.File, read) != s.Hash &&
        read == FileReadResult::Read)
      scriptNote_ += (scriptNote_.empty() ? "" : ", ") + s.File;
  }
  playerState_ = SetAside{game_.World.Carry(), GameRandomState(), game_.Settings};
  verify_ = verify;
  watching_ = watching;
  holding_ = false;
  holdCooldown_ = HoldCooldown;
  SlowMotion = 100;
  studyHeld_ = ~0u;  // a key held as the playback starts acts once let go
  steppingOne_ = false;
  nextSection_ = nextHash_ = 0;
  runSection_ = run_ = 0;
  runFramesFed_ = 0;
  playLength_ = replay.FrameCount();
  playing_ = std::move(replay);
  outcome_ = Outcome{};
  frame_ = 0;
  const Replay& r = *playing_;
  const int32_t stage = r.GameType, card = r.PracticeCard;
  const bool cardPractice = r.PracticeKind == PracticeCard;
  game_.StartSession(SessionStartOf(r));
  if (playing_ && game_.App.AppMode == AppMode::Playing) return true;
  // The game never reached the replay's start (a card practice of a card its stage does not
  // declare): nothing of it was played.
  error = cardPractice ? "stage " + std::to_string(stage) + " has no spell card " + std::to_string(card) +
                             " to start at"
                       : "the replay's start cannot be reached";
  StopPlaying();
  return false;
}

// Walks the run-length coded buttons one frame per call. With runs of 3 and 2 frames, calls 1 to 3
// return the first run's buttons; call 4 finds 3 frames fed, resets the count and returns the
// second run's. Empty sections and runs are stepped over, and after the last run the answer is no
// buttons.
ReplayButtons ReplayDesk::NextRecordedButtons() {
  const std::vector<ReplaySection>& sections = playing_->Sections;
  while (runSection_ < sections.size()) {
    const std::vector<ReplayRun>& runs = sections[runSection_].Runs;
    if (run_ < runs.size() && runFramesFed_ < runs[run_].Frames) {
      runFramesFed_ += 1;
      return runs[run_].Buttons;
    }
    runFramesFed_ = 0;
    if (run_ + 1 < runs.size()) {
      run_ += 1;
    } else {
      runSection_ += 1;
      run_ = 0;
    }
  }
  return 0;
}

void ReplayDesk::StudyKeys(const TInputKit& input) {
  constexpr std::uint32_t Back = 1, On = 2, StageBack = 4, StageOn = 8, Slow = 16, Step = 32;
  const FrameInput keys = input.Frame();
  std::uint32_t held = 0;
  if (keys.DirectionX() < 0) held |= Back;
  if (keys.DirectionX() > 0) held |= On;
  if (keys.DirectionY() < 0) held |= StageBack;
  if (keys.DirectionY() > 0) held |= StageOn;
  if (input.KeyHeld(Key::S)) held |= Slow;
  if (input.ButtonDown(Button::Bomb) || input.ButtonDown(game_.App.BombButton)) held |= Step;
  const std::uint32_t pressed = held & ~studyHeld_;
  studyHeld_ = held;
  // A frame run while held: held again after it.
  if (steppingOne_) {
    steppingOne_ = false;
    holding_ = true;
  }
  if (pressed & Slow) SlowMotion = SlowMotion == 100 ? 50 : (SlowMotion == 50 ? 25 : 100);
  if ((pressed & Step) && holding_) {
    holding_ = false;
    steppingOne_ = true;
  }
  constexpr std::uint32_t TenSeconds = 600;
  const bool wasHolding = holding_;
  if (pressed & Back) (void)SeekTo(frame_ > TenSeconds ? frame_ - TenSeconds : 0, game_.SeekProgress);
  if (pressed & On) (void)SeekTo(frame_ + TenSeconds, game_.SeekProgress);
  if (pressed & (StageBack | StageOn)) {
    // The stages of the replay start at their sections' first frames.
    std::vector<std::uint32_t> starts;
    for (const ReplaySection& section : playing_->Sections) starts.push_back(section.FirstFrame - 1);
    std::uint32_t to = frame_;
    if (pressed & StageOn) {
      for (std::uint32_t s : starts)
        if (s > frame_) {
          to = s;
          break;
        }
    } else {
      // Back to the start of this stage, or of the one before when just past it.
      for (std::uint32_t s : starts)
        if (s + 60 < frame_) to = s;
      if (to == frame_) to = 0;
    }
    if (to != frame_) (void)SeekTo(to, game_.SeekProgress);
  }
  if (playing_) holding_ = holding_ || wasHolding;
}

bool ReplayDesk::SeekTo(std::uint32_t frame, const std::function<void(int32_t frames)>& progress) {
  if (!playing_) return false;
  const std::uint32_t target = std::min(frame, playLength_ > 0 ? playLength_ - 1 : 0);
  // From the start: the session again, then the recorded frames, as a playback runs them.
  nextSection_ = nextHash_ = 0;
  runSection_ = run_ = 0;
  runFramesFed_ = 0;
  frame_ = 0;
  holding_ = false;
  seekTarget_ = std::max<std::uint32_t>(target, 1);
  game_.StartSession(SessionStartOf(*playing_));
  while (frame_ < target && playing_ && game_.App.AppMode == AppMode::Playing) {
    frame_ += 1;
    game_.RunPlayFrame(FrameInput{NextRecordedButtons()});
    game_.DiscardFrame();
    if (progress && frame_ % 600 == 0) progress(int32_t(frame_));
  }
  seekTarget_ = 0;
  return playing_.has_value();
}

// Ends a playback early and leaves the verdict as it stands; without a playback it does nothing.
void ReplayDesk::StopPlaying() {
  if (!playing_) return;
  outcome_.FramesPlayed = frame_;
  EndPlayback();
}

void ReplayDesk::EndPlayback() {
  outcome_.Ended = true;
  outcome_.FramesPlayed = frame_;
  playing_.reset();
  holding_ = false;
  if (watching_) {
    // Back to the list it was started from, with the player's own game as it was.
    game_.ReturnToReplays();
  }
  // A watcher's game goes on as it was; a run that only checks a replay keeps its end to look at.
  // Neither lets the replay's clears and game overs into the player's records.
  if (playerState_ && watching_) {
    game_.World.PutCarry(playerState_->Carry);
    SetGameRandomState(playerState_->RandomState);
  }
  if (playerState_) game_.Settings = playerState_->Settings;
  playerState_.reset();
  // The key that left a watched replay is not also the title's back key.
  if (watching_) game_.App.InputCooldown = std::max(game_.App.InputCooldown, int32_t(HoldCooldown));
  watching_ = false;
}

// ---- The title's replay screens

std::string ReplayDesk::FileNameFor(const Replay& replay) {
  // The name is made of local time, type and score; a normal stage 2 game of 5000 points ends in
  // "_stage2_5000.owr".
  return DateText(replay.Date, "%Y%m%d-%H%M%S") + "_" + TypeName(replay) + "_" +
         std::to_string(replay.TotalScore()) + ".owr";
}

bool ReplayDesk::SaveUnsaved(const std::string& name, std::string& message) {
  // Nothing to save counts as success.
  if (!finished_) return true;
  // Date and name go into a copy, and finished_ is cleared only once the file is written. After a
  // failed write the game can therefore be saved again, under another name if wanted.
  Replay replay = *finished_;
  replay.Date = static_cast<std::int64_t>(std::time(nullptr));
  replay.Name = name;
  std::error_code ec;
  // An error here is not looked at; a folder that could not be made shows up as a failed write
  // below, with its message.
  std::filesystem::create_directories(Folder, ec);
  std::filesystem::path file = Folder / FileNameFor(replay);
  // Two games saved in the same second with the same score keep both files.
  for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
    file = Folder / (file.stem().string() + "-" + std::to_string(n) + ".owr");
  if (!WriteReplayFile(file, replay, message)) return false;
  finished_.reset();
  return true;
}

std::vector<ReplayListing> ReplayDesk::List() const {
  std::vector<std::pair<std::int64_t, ReplayListing>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".owr") continue;
    Replay r;
    std::string error;
    if (!ReadReplayFile(entry.path(), r, error)) continue;
    ReplayListing l;
    l.File = entry.path();
    l.Date = DateText(r.Date, "%Y-%m-%d %H:%M");
    l.Name = r.Name.empty() ? l.Date : r.Name;
    l.GameType = r.GameType;
    l.StageReached = r.Sections.back().GameType;
    l.Difficulty = r.Difficulty;
    l.Score = r.TotalScore();
    if (r.PracticeKind == PracticeCard) l.PracticedCard = r.PracticeCard;
    found.emplace_back(r.Date, std::move(l));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second.File > b.second.File;
  });
  std::vector<ReplayListing> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

bool ReplayDesk::Watch(const std::filesystem::path& file, std::string& message) {
  Replay replay;
  if (!ReadReplayFile(file, replay, message) || !CheckScripts(replay, message)) return false;
  return Play(std::move(replay), /*verify=*/true, /*watching=*/true, message);
}

std::string ReplayDesk::WatchMessage(const TTranslation& translation) const {
  if (!outcome_.Ended || outcome_.Agreed) return {};
  return FillIn(translation.Game("フレーム %d で記録と食い違ったため停止しました（%s）"),
                std::to_string(outcome_.Frame), outcome_.Parts);
}
