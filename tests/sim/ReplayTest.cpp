// Replays through orbweave_sim: a bot's run recorded with --record plays back with --replay
// --verify in agreement for every stage; a stage file changed after the recording is caught at
// the first differing frame; damaged files and missing scripts are refused with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"
#include "core/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    // The game's own scripts, copied: a test may change them.
    fs::copy(fs::path(OW_GAME_DIR) / "data" / "Script", game_ / "data" / "Script",
             fs::copy_options::recursive);
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
  }

  // Runs the sim without drawing; returns its exit status, its standard output in out_, its
  // standard error in err_.
  int sim(const std::string& switches) {
    const std::string cmd = simtest::SimCommand(game_, switches, /*drawing=*/false) + " >" +
                            (game_ / "out.txt").string() + " 2>" + (game_ / "err.txt").string();
    const int status = std::system(cmd.c_str());
    out_ = ReadAll(game_ / "out.txt");
    err_ = ReadAll(game_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int record(int stage, int frames, unsigned seed, const std::string& more = "") {
    return sim("--start stage:" + std::to_string(stage) + " --seed " + std::to_string(seed) + " --frames " +
               std::to_string(frames) + " --bot --record " + file_.string() + " " + more);
  }
  int verify() { return sim("--replay " + file_.string() + " --verify"); }

  static int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

  testsupport::ScratchFolder folder_{"replay"};
  fs::path game_ = folder_.Path() / "game";
  fs::path file_ = folder_.Path() / "run.owr";
  std::string out_, err_;
};

// Every line of a dump the sim wrote.
std::vector<nlohmann::json> Dump(const fs::path& dump) {
  std::vector<nlohmann::json> frames;
  std::istringstream text(ReadAll(dump));
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) frames.push_back(nlohmann::json::parse(line));
  return frames;
}

// The last line of a dump the sim wrote.
nlohmann::json LastFrame(const fs::path& dump) {
  std::istringstream text(ReadAll(dump));
  std::string line, last;
  while (std::getline(text, line))
    if (!line.empty()) last = line;
  return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
}

// A bot plays each stage (stage 1 to its clear tally or its game over, the others for their
// first minute: waves, dialogue, deaths and respawns); the replay plays back frame for frame to
// the same end: the same frame, score, ship and objects.
TEST_F(ReplayRun, ABotRunOfEveryStagePlaysBackToTheSameEnd) {
  for (int stage = 1; stage <= 5; ++stage) {
    // One stage whole in the plain build; every stage's opening minute everywhere (a whole stage
    // takes half a minute to record and play back, minutes under the sanitizers).
    const int frames = OW_SANITIZED || stage > 1 ? 3600 : 32000;
    SCOPED_TRACE("stage " + std::to_string(stage));
    const fs::path recorded = game_ / "recorded.jsonl", played = game_ / "played.jsonl";
    ASSERT_EQ(record(stage, frames, 10 + unsigned(stage), "--stop-at-end --dump " + recorded.string()), 0)
        << err_;
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(file_, replay, error)) << error;
    const nlohmann::json end = LastFrame(recorded);
    EXPECT_EQ(replay.FrameCount(), end["frame"].get<std::uint32_t>());
    EXPECT_EQ(replay.GameType, stage);
    EXPECT_EQ(replay.Sections[0].Hashes.size(), replay.FrameCount() / 60 + (replay.FrameCount() % 60 != 0))
        << "one hash every 60 frames and one at the end";
    bool stageFile = false;
    for (const ReplayScript& s : replay.Scripts)
      stageFile = stageFile || s.File == "data/Script/Stage" + std::to_string(stage) + ".txt";
    EXPECT_TRUE(stageFile) << "the stage file is in the script set";

    ASSERT_EQ(sim("--replay " + file_.string() + " --verify --dump-objects --dump " + played.string()), 0)
        << out_ << err_;
    EXPECT_EQ(out_, "replay agrees: " + std::to_string(replay.FrameCount()) + " frames\n");
    const nlohmann::json again = LastFrame(played);
    for (const char* part : {"frame", "score", "player", "clear", "game_over", "time"})
      EXPECT_EQ(again[part], end[part]) << part;
    std::printf("stage %d: %u frames, score %lld, %s, replay file %ju bytes\n", stage, replay.FrameCount(),
                static_cast<long long>(replay.TotalScore()),
                end["clear"]["active"].get<bool>() ? "cleared" : "not cleared", fs::file_size(file_));
  }
}

// The title's list plays a saved replay in the game (AppMode play, the recorded buttons fed
// frame by frame); the pause key holds it and shot lets it go on; it runs to the recorded end in
// agreement, and then the list shows again.
TEST_F(ReplayRun, WatchingFromTheListPlaysTheReplayInTheGameAndComesBack) {
  const fs::path recorded = game_ / "recorded.jsonl", watched = game_ / "watched.jsonl";
  ASSERT_EQ(record(2, 600, 4, "--dump " + recorded.string()), 0) << err_;
  fs::create_directory(game_ / "replays");
  fs::rename(file_, game_ / "replays" / "one.owr");
  // Main menu: down twice to その他; sub-menu: down three times to リプレイ; the list: shot.
  // Held from frame 400 to 469.
  std::ofstream(game_ / "keys.txt") << "40 down\n60 down\n80 shot\n120 down\n140 down\n160 down\n180 shot\n"
                                       "230 shot\n400 pause\n470 shot\n";
  ASSERT_EQ(sim("--start title --frames 1000 --input " + (game_ / "keys.txt").string() + " --dump " +
                watched.string()),
            0)
      << err_;
  const std::vector<nlohmann::json> frames = Dump(watched), original = Dump(recorded);
  ASSERT_EQ(original.size(), 600u);
  std::vector<nlohmann::json> played;  // the replay's frames, as the game ran them
  for (const nlohmann::json& f : frames) {
    const int n = f["frame"].get<int>();
    if (n >= 400 && n < 470) {
      EXPECT_EQ(f["time"], frames[398]["time"]) << "held at frame " << n;
      continue;
    }
    if (f["app_mode"] == 0 && n > 230) played.push_back(f);
  }
  // The 600th frame ends the replay, already back on the title.
  ASSERT_EQ(played.size(), 599u);
  for (std::size_t k : {std::size_t(0), std::size_t(300), std::size_t(598)}) {
    EXPECT_EQ(played[k]["score"], original[k]["score"]) << "frame " << k + 1;
    EXPECT_EQ(played[k]["player"], original[k]["player"]) << "frame " << k + 1;
    EXPECT_EQ(played[k]["counts"], original[k]["counts"]) << "frame " << k + 1;
  }
  EXPECT_EQ(frames.back()["app_mode"], 3);
  EXPECT_EQ(frames.back()["title"]["screen"], 10) << "back to the list";
}

TEST_F(ReplayRun, AChangedBulletSpeedIsCaughtAtTheFirstDifferingFrame) {
  ASSERT_EQ(record(1, 1800, 5), 0) << err_;
  const fs::path stage = game_ / "data" / "Script" / "Stage1.txt";
  std::string text = ReadAll(stage);
  const std::string from = "BU03(2*V,", to = "BU03(2.5*V,";
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), to);
  std::ofstream(stage, std::ios::binary | std::ios::trunc) << text;

  EXPECT_EQ(verify(), 1);
  ASSERT_EQ(lines(out_), 1) << out_;
  EXPECT_EQ(out_.rfind("replay differs at frame ", 0), 0u) << out_;
  EXPECT_NE(out_.find("bullets"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("TIME"), std::string::npos) << "the stage's clock runs on: " << out_;
  EXPECT_NE(err_.find("Stage1.txt"), std::string::npos) << "the changed script is noted: " << err_;
}

TEST_F(ReplayRun, DamagedCutAndForeignFilesAndMissingScriptsAreRefusedWithOneLine) {
  ASSERT_EQ(record(2, 300, 1), 0) << err_;
  const std::string good = ReadAll(file_);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
  const Case cases[] = {{"a flipped byte", flipped},
                        {"cut short", good.substr(0, good.size() - 7)},
                        {"a foreign file", "[Screen]\nFullScreen=0\n"},
                        {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(verify(), 2);
    EXPECT_EQ(lines(err_), 1) << err_;
    EXPECT_EQ(err_.rfind("replay refused: ", 0), 0u) << err_;
  }
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << good;
  fs::remove(game_ / "data" / "Script" / "Stage2.txt");
  EXPECT_EQ(verify(), 2);
  EXPECT_EQ(err_, "replay refused: the replay's script data/Script/Stage2.txt is not here\n");
}

// A game played, paused and left, then a new game from the title: the new one shows score 0 and
// no grazes from its first frame, none of the first game's items lie on its field, and its
// replay plays back in agreement.
TEST_F(ReplayRun, AGameStartedAfterOneLeftThroughThePauseStartsAfreshAndPlaysBack) {
  const fs::path input = game_ / "input.txt", dump = game_ / "dump.jsonl";
  std::ofstream(input) << "1-480 shot\n500 pause\n540 pause\n600-680 shot\n";
  ASSERT_EQ(sim("--start stage:1 --seed 1 --frames 1500 --dump-objects --input " + input.string() +
                " --record " + file_.string() + " --dump " + dump.string()),
            0)
      << err_;
  const std::vector<nlohmann::json> frames = Dump(dump);
  ASSERT_GE(frames.size(), 700u);
  ASSERT_GT(frames[499]["score"].get<int>(), 0) << "the first game scored";
  ASSERT_EQ(frames[599]["app_mode"], 3) << "and was left for the title";
  std::size_t started = 600;
  while (started < frames.size() && frames[started]["app_mode"] != 0) ++started;
  ASSERT_LT(started, frames.size()) << "a new game starts";
  const nlohmann::json& first = frames[started];
  EXPECT_EQ(first["score"], 0);
  EXPECT_EQ(first["player"]["graze"], 0);
  EXPECT_EQ(first["counts"]["items"], 0);
  EXPECT_EQ(first["counts"]["effects"], 0);
  EXPECT_EQ(frames[680]["score"], 0);
  EXPECT_EQ(verify(), 0) << out_ << err_;
}

// A replay is a stranger's file: whatever its start or its script names say, --verify refuses it
// with one line naming why and a non-zero exit, before it plays, and reads nothing outside the
// game's script folder (its scripts are not even looked at: no note of changed scripts).
TEST_F(ReplayRun, StrangersReplaysAreRefusedWithOneLineNamingWhy) {
  ASSERT_EQ(record(2, 300, 1), 0) << err_;
  Replay good;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(file_, good, error)) << error;
  const fs::path scripts = game_ / "data" / "Script";
  fs::create_directory(scripts / "Folder.txt");
  ASSERT_EQ(mkfifo((scripts / "Pipe.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", scripts / "Zero.txt");
  struct Case {
    const char* what;
    std::string says;  // in the refusal's line
    void (*change)(Replay&);
  };
  const Case cases[] = {
      {"a folder as a script", "data/Script/Folder.txt is not a file",
       [](Replay& r) {
         r.Scripts.push_back({"data/Script/Folder.txt", 1});
       }},
      {"a FIFO as a script", "data/Script/Pipe.txt is not a file",
       [](Replay& r) {
         r.Scripts.push_back({"data/Script/Pipe.txt", 1});
       }},
      {"a device as a script", "data/Script/Zero.txt is not a file",
       [](Replay& r) {
         r.Scripts.push_back({"data/Script/Zero.txt", 1});
       }},
      {"an absolute device", "script /dev/zero is not a file of the game's script folder",
       [](Replay& r) {
         r.Scripts.push_back({"/dev/zero", 1});
       }},
      {"an absolute path", "script /etc/passwd is not a file of the game's script folder",
       [](Replay& r) {
         r.Scripts.push_back({"/etc/passwd", 1});
       }},
      {"a path up and out", "script ../../../../etc/passwd is not a file of the game's script folder",
       [](Replay& r) {
         r.Scripts.push_back({"../../../../etc/passwd", 1});
       }},
      {"up and out from inside", "is not a file of the game's script folder",
       [](Replay& r) {
         r.Scripts.push_back({"data/Script/../../../../../etc/passwd", 1});
       }},
      {"bombs", "bombs is out of range", [](Replay& r) { r.Bombs = INT32_MAX; }},
      {"lives", "lives is out of range", [](Replay& r) { r.Lives = INT32_MIN; }},
      {"power", "power is out of range",
       [](Replay& r) { r.Power = std::numeric_limits<float>::quiet_NaN(); }},
      {"power", "power is out of range", [](Replay& r) { r.Power = std::numeric_limits<float>::infinity(); }},
      {"game type", "game type is out of range", [](Replay& r) { r.GameType = 10; }},
      {"difficulty", "difficulty is out of range", [](Replay& r) { r.Difficulty = 7; }},
      {"practice kind", "practice kind is out of range", [](Replay& r) { r.PracticeKind = 3; }},
      {"practice kind", "practice kind is out of range", [](Replay& r) { r.PracticeKind = 255; }},
      {"card", "practice card is out of range",
       [](Replay& r) {
         r.PracticeKind = 2;
         r.PracticeCard = INT32_MAX;
       }},
      {"card 0", "practice card is out of range",
       [](Replay& r) {
         r.PracticeKind = 2;
         r.PracticeCard = 0;
       }},
      {"card -1", "practice card is out of range",
       [](Replay& r) {
         r.PracticeKind = 2;
         r.PracticeCard = -1;
       }},
      {"card 1000", "practice card is out of range",
       [](Replay& r) {
         r.PracticeKind = 2;
         r.PracticeCard = 1000;
       }},
      {"shot mode", "shot mode is out of range", [](Replay& r) { r.Carried.ShotMode = 9; }},
      {"name", "name length is out of range", [](Replay& r) { r.Name = std::string(4096, 'A'); }},
      {"name", "name is not one line", [](Replay& r) { r.Name = "AB\nCD"; }},
      {"no frame", "the replay plays no frame",
       [](Replay& r) {
         r.Sections.resize(1);
         r.Sections[0].Runs.clear();
         r.Sections[0].Hashes.clear();
       }},
      {"a card stage 2 does not declare", "stage 2 has no spell card 60 to start at",
       [](Replay& r) {
         r.PracticeKind = 2;
         r.PracticeCard = 60;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay bad = good;
    c.change(bad);
    const std::vector<std::uint8_t> bytes = EncodeReplay(bad);  // with its correct checksum
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(verify(), 2) << out_ << err_;
    EXPECT_EQ(lines(err_), 1) << err_;
    EXPECT_EQ(err_.rfind("replay refused: ", 0), 0u) << err_;
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
    EXPECT_EQ(out_, "") << "nothing was vouched for";
  }
}

// The watcher's jump: a playback sought to one minute shows the state playing it for a minute
// shows, and plays on from there frame for frame.
TEST_F(ReplayRun, ASeekToAMinuteShowsWhatPlayingToAMinuteShows) {
  ASSERT_EQ(record(2, 4000, 7), 0) << err_;
  const fs::path played = folder_.Path() / "played.jsonl", sought = folder_.Path() / "sought.jsonl";
  ASSERT_EQ(sim("--replay " + file_.string() + " --dump-hash --dump-objects --dump " + played.string()), 0)
      << err_;
  ASSERT_EQ(sim("--replay " + file_.string() + " --replay-seek 1:3600 --dump-hash --dump-objects --dump " +
                sought.string()),
            0)
      << err_;
  const auto whole = Dump(played), jumped = Dump(sought);
  ASSERT_EQ(whole.size(), 4000u);
  ASSERT_EQ(jumped.size(), 400u) << "the frames after the minute";
  for (size_t k = 0; k < jumped.size(); ++k) {
    const nlohmann::json& a = whole[3600 + k];
    const nlohmann::json& b = jumped[k];
    for (const char* what : {"hash", "time", "score", "player", "objects", "spell", "mode", "game_type"})
      ASSERT_EQ(b[what], a[what]) << what << " at the replay's frame " << 3601 + k;
  }
  EXPECT_NE(jumped.front()["hash"], whole.front()["hash"]);
}

// The watcher's study keys: right jumps ten seconds on (the state is the recorded one there),
// bomb while the playback is held runs one frame, left jumps back.
TEST_F(ReplayRun, TheWatcherJumpsAndStepsThroughAReplay) {
  const fs::path recorded = game_ / "recorded.jsonl", watched = game_ / "watched.jsonl";
  ASSERT_EQ(record(2, 2000, 4, "--dump " + recorded.string()), 0) << err_;
  fs::create_directory(game_ / "replays");
  fs::rename(file_, game_ / "replays" / "one.owr");
  std::ofstream(game_ / "keys.txt") << "40 down\n60 down\n80 shot\n120 down\n140 down\n160 down\n180 shot\n"
                                       "230 shot\n300 right\n400 pause\n440 bomb\n480 shot\n520 left\n";
  ASSERT_EQ(sim("--start title --frames 700 --input " + (game_ / "keys.txt").string() + " --dump " +
                watched.string()),
            0)
      << err_;
  const std::vector<nlohmann::json> frames = Dump(watched), original = Dump(recorded);
  ASSERT_GE(frames.size(), 600u);
  // The replay's frame each run frame shows, found by its state in the recording.
  auto recordedFrame = [&](const nlohmann::json& f) {
    for (std::size_t i = 0; i < original.size(); ++i)
      if (original[i]["player"] == f["player"] && original[i]["score"] == f["score"] &&
          original[i]["time"] == f["time"] && original[i]["counts"] == f["counts"])
        return int(i) + 1;
    return -1;
  };
  const int before = recordedFrame(frames[298]);
  ASSERT_GT(before, 0);
  EXPECT_EQ(recordedFrame(frames[299]), before + 601) << "ten seconds on, then the frame itself";
  EXPECT_EQ(frames[420]["time"], frames[410]["time"]) << "held";
  EXPECT_EQ(frames[460]["time"].get<int>(), frames[410]["time"].get<int>() + 1) << "one frame stepped";
  EXPECT_EQ(frames[470]["time"], frames[460]["time"]) << "held again";
  const int beforeBack = recordedFrame(frames[518]);
  ASSERT_GT(beforeBack, 600);
  EXPECT_EQ(recordedFrame(frames[519]), beforeBack - 599) << "ten seconds back, then the frame itself";
}

}  // namespace
