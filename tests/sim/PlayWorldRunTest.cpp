// A whole stage played through the play world: the game (orbweave_sim) plays a boss stage to its
// clear and records it; then a PlayWorld alone — no play state drawing it, no window, no sound
// device and no composition root around it — is started as the recording says and stepped on the
// recorded buttons, and every state hash the game kept agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "common/ScratchFolder.h"
#include "core/Random.h"
#include "core/ReplayFile.h"
#include "core/Settings.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "play/PlayWorld.h"
#include "script/StageLinks.h"
#include "sim/SimSupport.h"

namespace {

namespace fs = std::filesystem;

// Where play leads: GAMETERMINATE and the end of a scene leave for a title that is not there.
class LeaveToTitle final : public TStageExit {
 public:
  explicit LeaveToTitle(TAppState& app) : app_(app) {}
  void LeaveForTitle(int) override { app_.AppMode = AppMode::Title; }

 private:
  TAppState& app_;
};

// The world and what it works with: the game folder's pictures, sounds and settings, a graphics
// device that draws nothing and a sound kit without a device. The world counts the play time and
// steps the spell card's clock and bonus and the clear tally itself.
struct LoneWorld {
  explicit LoneWorld(const fs::path& game)
      : textures(game.string()), settings(ReadSettings((game / "data" / "information.ini").string())) {
    textures.LoadAll();
    sounds.Load(game.string());
    BindFixedChannels(sound, sounds);
    background.ResetScene();
    world = std::make_unique<PlayWorld>(PlayWorldParts{.App = app,
                                                       .Field = field,
                                                       .Device = device,
                                                       .Textures = textures,
                                                       .Sound = sound,
                                                       .Sounds = sounds,
                                                       .Background = background,
                                                       .Settings = settings,
                                                       .Exit = exit,
                                                       .Music = nullptr,
                                                       .ScriptRoot = game});
  }
  // One frame, its drawing dropped.
  FrameOutcome Step(const FrameInput& input) {
    const FrameOutcome outcome = world->Step(input);
    background.Scene->DiscardQueued();
    return outcome;
  }

  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit sound;
  TTextureList textures;
  TSoundList sounds;
  TBackGround background{device, &textures, field};
  TSettings settings;
  LeaveToTitle exit{app};
  std::unique_ptr<PlayWorld> world;
};

class PlayWorldRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    fs::copy_file(fs::path(OW_TEST_DIR) / "fixtures" / "BossFight.txt",
                  game_ / "data" / "Script" / "Stage1.txt");
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
  }

  // The game plays the boss stage to the first frame of its clear tally, recording it: the ship
  // keeps firing from its place, and strays left into a laser in the second card.
  Replay Record() {
    std::ofstream(game_ / "input.txt") << "1-1150 shot\n745-767 left\n768-790 right\n";
    const fs::path file = game_ / "run.owr";
    const std::string cmd = simtest::SimCommand(
        game_,
        "--seed 7 --start stage:1 --frames 3000 --stop-at-end --input " + (game_ / "input.txt").string() +
            " --record " + file.string() + " 2>" + (game_ / "stderr.txt").string(),
        /*drawing=*/false);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << simtest::ReadAll(game_ / "stderr.txt");
    Replay replay;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(file, replay, error)) << error;
    return replay;
  }

  testsupport::ScratchFolder folder_{"playworld"};
  fs::path game_ = folder_.Path();
};

TEST_F(PlayWorldRun, AStageFedItsRecordedButtonsEndsWithEveryHashTheGameKept) {
  const Replay recorded = Record();
  ASSERT_EQ(recorded.Sections.size(), 1u);
  std::map<uint32_t, ReplayStateHash> hashes;
  for (const ReplayStateHash& h : recorded.Sections[0].Hashes) hashes[h.Frame] = h;
  const uint32_t frames = recorded.FrameCount();
  ASSERT_GT(frames, 1000u) << "the boss fight was played through";
  ASSERT_TRUE(hashes.count(frames)) << "the last frame is hashed";

  LoneWorld lone(game_);
  PlayWorld& world = *lone.world;
  // The session as the recording describes it, the generator's state as play began included.
  world.Start(SessionStartOf(recorded));
  ASSERT_TRUE(world.ScriptRun.Loaded);

  FrameOutcome last = FrameOutcome::None;
  size_t compared = 0;
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    last = lone.Step(FrameInput{recorded.ButtonsAt(frame)});
    const auto it = hashes.find(frame);
    if (it == hashes.end()) continue;
    const ReplayStateHash played = world.Hash(frame);
    ASSERT_EQ(played, it->second) << "frame " << frame << ": " << DifferingParts(it->second, played);
    compared += 1;
  }
  EXPECT_EQ(compared, hashes.size());
  EXPECT_EQ(last, FrameOutcome::StageCleared) << "the last frame is the clear's first";
  EXPECT_TRUE(world.Session.ClearActive);

  // The tally counts down, pays the clear bonus, and the shot confirms its result: the world says
  // so and leaves what follows to whoever runs it.
  FrameInput shot;
  shot.Press(Button::Shot);
  uint32_t confirmedAfter = 0;
  for (uint32_t n = 1; n <= 400 && !confirmedAfter; ++n)
    if (lone.Step(shot) == FrameOutcome::ClearConfirmed) confirmedAfter = n;
  // The clear's first frame counted the first of the countdown.
  EXPECT_EQ(confirmedAfter, uint32_t(PlaySession::ClearCountdownFrames) + 1)
      << "the rest of the countdown, the tally's frame, then the first frame of its result";
  EXPECT_EQ(world.Rules.ClearBonus,
            PlaySession::ClearBaseBonus + world.Session.ClearFrames + world.Players.Player.GrazeCount);
  EXPECT_EQ(world.App.AppMode, AppMode::Playing) << "the world does not leave play by itself";
}

// A recording the game made earlier of the same fight (fixtures/BossFight.owr, kept as it was
// written): the world alone, fed its buttons, still comes to every hash it holds — so a rule of
// the frame that changes since shows here, even though the game and the world would agree.
TEST_F(PlayWorldRun, AnEarlierRecordingOfTheFightStillHashesTheSame) {
  Replay recorded;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(fs::path(OW_TEST_DIR) / "fixtures" / "BossFight.owr", recorded, error)) << error;
  ASSERT_EQ(recorded.Sections.size(), 1u);
  const std::vector<ReplayStateHash>& hashes = recorded.Sections[0].Hashes;
  ASSERT_GT(hashes.size(), 10u);

  LoneWorld lone(game_);
  PlayWorld& world = *lone.world;
  world.Start(SessionStartOf(recorded));
  size_t next = 0;
  for (uint32_t frame = 1; frame <= recorded.FrameCount() && next < hashes.size(); ++frame) {
    (void)lone.Step(FrameInput{recorded.ButtonsAt(frame)});
    if (hashes[next].Frame != frame) continue;
    const ReplayStateHash played = world.Hash(frame);
    ASSERT_EQ(played, hashes[next]) << "frame " << frame << ": " << DifferingParts(hashes[next], played);
    next += 1;
  }
  EXPECT_EQ(next, hashes.size());
  EXPECT_TRUE(world.Session.ClearActive) << "the fight was won";
}

// The same start on other buttons goes elsewhere: the hashes hold the play, not the recording.
TEST_F(PlayWorldRun, OtherButtonsGiveOtherHashes) {
  const Replay recorded = Record();
  ASSERT_FALSE(recorded.Sections.empty());
  const ReplayStateHash& first = recorded.Sections[0].Hashes.at(0);

  LoneWorld lone(game_);
  PlayWorld& world = *lone.world;
  world.Start(SessionStartOf(recorded));
  FrameInput left;
  left.Bits = FrameInput::Left;  // steering away instead of firing
  for (uint32_t frame = 1; frame <= first.Frame; ++frame) (void)lone.Step(left);
  const ReplayStateHash played = world.Hash(first.Frame);
  EXPECT_NE(played, first);
  EXPECT_NE(DifferingParts(first, played).find("ship"), std::string::npos);
}

}  // namespace
