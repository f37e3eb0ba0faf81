// The novel and adventure walkers on small stage files, headless: page taking with the button
// and with Ctrl, the statement tables, line cutting and the overflow rule, music and sound
// statements, GAMEMODE and GAMETERMINATE, and script errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/GameWorld.h"
#include "objects/ObjectFakes.h"

namespace fs = std::filesystem;

namespace {

// Writes a minimal WAVE file: 0.1 s of 16-bit stereo at 44100 Hz.
void WriteWave(const fs::path& path) {
  // Binary mode keeps the bytes as written; a text stream may turn each 0x0A byte into two on
  // Windows and spoil the sizes.
  std::ofstream out(path, std::ios::binary);
  // One frame is two 16-bit samples, 4 bytes, so 4410 frames make 17640 bytes of data.
  const uint32_t frames = 4410, dataBytes = frames * 4;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows its own 8 bytes: "WAVE" (4), the format chunk (8 + 16) and
  // the data chunk's header (8) make 36, and the samples come on top, 17676 here.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // The format chunk's 16 bytes follow in fixed order: PCM (1), 2 channels, 44100 frames a second,
  // 176400 bytes a second, 4 bytes a frame, 16 bits a sample.
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  const std::vector<int16_t> samples(frames * 2, 2000);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataBytes));
}

// The dialogue scenes of a whole headless game (its stage runner's), the music written down.
class DialogueTest : public worldtest::GameWorld {
 protected:
  void SetUp() override {
    // An ofstream does not create missing folders, so the one WriteWave writes into has to exist
    // beforehand.
    fs::create_directories(root_ / "data" / "Music" / "BGM");
    sounds.Sounds[8].reset();  // an empty slot
    state.Reset();
    settings.MusicVolume = 80;  // −1000 hundredths of a decibel

    ForgetReportedScriptErrors();
    // The sink holds `this`, so TearDown must put the previous one back before the fixture is
    // destroyed.
    previousSink_ = SetScriptErrorSink([this](const ScriptErrorReport& r) { reports_.push_back(r); });
  }
  void TearDown() override {
    SetScriptErrorSink(previousSink_);
    ForgetReportedScriptErrors();
  }

  // A stage whose procedure SCENE holds the given statements (one per line), started as a scene.
  void StartScene(const std::string& body, RunnerMode mode) {
    // The stream is a temporary, flushed and closed at the end of this statement, so the file is
    // complete before LoadStage reads it. Opening it truncates the file, which lets a test start
    // one scene after another.
    std::ofstream(root_ / "data" / "Script" / "Stage1.txt")
        << "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE SCENE;\nEND;\nIMPLEMENTATION\n"
        << "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\nEND;\n"
        << "PROCEDURE SCENE;\nBEGIN\n"
        << body << "END;\n";
    run_.LoadStage(1);
    // A failed ASSERT in a helper returns from the helper alone; the calling test would run on
    // without its scene.
    ASSERT_TRUE(run_.StartScene("SCENE", mode));
  }

  // One play frame as the game runs it: the runner (and its walker), then the play state, which
  // draws the page and counts its window frames.
  void Frame(const InputState& held = {}) {
    // The input is injected and polled before the runner's frame, so a button held in this frame
    // can already turn a page in it.
    input_.Inject(held);
    input_.Poll();
    root.PlayInput = input_.Frame();
    run_.RunFrame();
    root.RouteOutcome(root.World.RunRules());
  }
  // Lets n frames pass with nothing held. Twenty of them after a page, then one with the button,
  // add up to the 21 frames between two pages.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static InputState Button() {
    InputState s;
    s.padButtons.set(0);
    return s;
  }
  static InputState Ctrl() {
    InputState s;
    s.Press(Key::Ctrl);
    return s;
  }
  // Frames (1-based) in which a page was taken, over n frames of the given input.
  std::vector<int> PagesTaken(int n, const InputState& held) {
    // A page is recognised by DialogueIndex moving. A walk that reaches the end of the list
    // without a page leaves the index as it was and is not counted here.
    std::vector<int> taken;
    for (int frame = 1; frame <= n; ++frame) {
      const int32_t before = run_.DialogueIndex;
      Frame(held);
      if (run_.DialogueIndex != before) taken.push_back(frame);
    }
    return taken;
  }
  bool Line(int i) const { return state_.Overlays.LinePictures[size_t(i)] != nullptr; }
  int LinesShown() const {
    int n = 0;
    for (const auto& p : state_.Overlays.LinePictures) n += p != nullptr;
    return n;
  }

  // The members below give the base fixture's objects the names these tests use. Base members are
  // constructed first, so the references can be bound here.
  fs::path root_ = folder.Path();
  TAppState& app_ = app;
  TSettings& settings_ = settings;
  PlaySession& session_ = session;
  TState& state_ = state;
  TEnemyControl& enemies_ = enemies;
  TScriptRun& run_ = runner;
  TInputKit& input_ = input;
  TSoundKit& sound_ = kit;
  TSoundList& sounds_ = sounds;
  TTextureList& textures_ = textures;
  std::vector<std::string>& music_ = music;
  // Gathers what the sink receives, in order; a test that runs several cases has to clear it
  // between them.
  std::vector<ScriptErrorReport> reports_;
  ScriptErrorSink previousSink_;
};

// The procedure's BEGIN is statement 0, so the pages are statements 1 to 4. DialogueIndex names
// the next statement to walk: 2 after the first page, 5 after the last.
const char* const FourPages = "@ONE;\n@TWO;\n@THREE;\n@FOUR;\n";

TEST_F(DialogueTest, FirstPageAtOnceThenEvery21FramesWithTheButton) {
  StartScene(FourPages, RunnerMode::ModeNovel);
  EXPECT_EQ(PagesTaken(70, Button()), (std::vector<int>{1, 22, 43, 64}));
  EXPECT_EQ(run_.DialogueIndex, 5) << "past BEGIN and the four pages";
}

TEST_F(DialogueTest, HoldingCtrlTurnsAPageEveryFourFrames) {
  StartScene(FourPages, RunnerMode::ModeAdv);
  // The pages come 4 frames apart. The last is taken in frame 13, and by frame 16 its wait has run
  // down to 0.
  EXPECT_EQ(PagesTaken(16, Ctrl()), (std::vector<int>{1, 5, 9, 13}));
  EXPECT_EQ(run_.PageWait, 0);
}

TEST_F(DialogueTest, WithoutInputOnlyTheFirstPageAndTheWaitRunsOut) {
  StartScene(FourPages, RunnerMode::ModeNovel);
  // Thirty frames are more than the 21 a page waits, so the wait is surely over when the button
  // comes.
  EXPECT_EQ(PagesTaken(30, {}), (std::vector<int>{1}));
  EXPECT_EQ(run_.PageWait, 0);
  // A press after the wait has run out takes the next page at once.
  EXPECT_EQ(PagesTaken(1, Button()), (std::vector<int>{1}));
  EXPECT_EQ(run_.DialogueIndex, 3);
}

TEST_F(DialogueTest, NoPageWhileTheWindowIsClosed) {
  StartScene(FourPages, RunnerMode::ModeNovel);
  // Starting a scene sets WindowFrames to 0, so the window has to be closed after StartScene, not
  // before.
  state_.Overlays.WindowFrames = -1;
  field.ShotMode = ShotMode::SLANT;  // nothing draws the window, so it stays closed
  // The runner is called directly, without the play state's half of Frame. The index stays at 0:
  // not even the BEGIN is walked.
  run_.RunFrame();
  EXPECT_EQ(run_.DialogueIndex, 0);
  EXPECT_FALSE(Line(0));
}

TEST_F(DialogueTest, NovelStatementsSetThePageFields) {
  StartScene(
      "SETPICTURECNTER(12);\nSETPICTURELEFT(10);\nSETPICTURERIGHT(-1);\nSETTEXTCOLOR($80FF0000);\n"
      "BEGIN\nEND;\n@HELLO;\n",
      RunnerMode::ModeNovel);
  Frame();
  EXPECT_EQ(state_.Overlays.PortraitCentre, 12);
  EXPECT_EQ(state_.Overlays.PortraitLeft, 10);
  EXPECT_EQ(state_.Overlays.PortraitRight, -1);
  EXPECT_EQ(state_.Overlays.TextColour, 0x80FF0000u);
  EXPECT_TRUE(Line(0));
  EXPECT_FALSE(Line(1));
  // BEGIN is 0, the four settings 1 to 4, the inner BEGIN and END 5 and 6, and the page 7, so the
  // walk stops at 8. The inner pair is stepped over like any other statement.
  EXPECT_EQ(run_.DialogueIndex, 8);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(DialogueTest, NovelPagesAreThreeLinesOf56Bytes) {
  // Three lines of 56 bytes hold 168, so 32 of the 200 are lost. The 60 bytes split into 56 and 4.
  const std::string long200(200, 'A'), long60(60, 'B');
  StartScene("@" + long200 + ";\n@" + long60 + ";\n", RunnerMode::ModeNovel);
  Frame();
  EXPECT_EQ(LinesShown(), 3) << "200 bytes: three lines, the rest lost";
  const int firstLineWidth = state_.Overlays.LinePictures[0]->Width;
  EXPECT_EQ(state_.Overlays.LinePictures[2]->Width, firstLineWidth)
      << "the third line is a full 56 bytes too";
  Frames(20);
  Frame(Button());
  EXPECT_TRUE(Line(0));
  EXPECT_TRUE(Line(1));
  EXPECT_FALSE(Line(2)) << "the old third line is released";
  EXPECT_LT(state_.Overlays.LinePictures[1]->Width, firstLineWidth / 4) << "4 bytes on the second line";
}

TEST_F(DialogueTest, GameModeReturnsToPlayAndAppliesWhatFollowsInTheSameFrame) {
  StartScene("@A;\nGAMEMODE;\nSETPICTURELEFT(11);\n", RunnerMode::ModeNovel);
  Frame();
  Frames(20);
  // The walk starts at GAMEMODE and does not stop there: the SETPICTURELEFT behind it is applied
  // before the frame ends.
  Frame(Button());
  EXPECT_EQ(run_.Mode, RunnerMode::ModeGame);
  EXPECT_EQ(state_.Overlays.WindowFrames, -1);
  EXPECT_EQ(state_.Overlays.PortraitLeft, 11);
}

TEST_F(DialogueTest, TheEndOfTheListWithoutAPageKeepsTheIndex) {
  StartScene("@A;\nSETPICTURELEFT(11);\n", RunnerMode::ModeNovel);
  Frame();
  Frames(20);
  Frame(Button());
  // The page was statement 1, so the index is 2. The next walk applies statement 2, finds no page
  // before the end and leaves the index where it was.
  EXPECT_EQ(run_.DialogueIndex, 2);
  EXPECT_EQ(state_.Overlays.PortraitLeft, 11);
  // A different value makes a second application visible. The button works in the very next frame,
  // so a walk without a page starts no new wait.
  state_.Overlays.PortraitLeft = 5;
  Frame(Button());
  EXPECT_EQ(state_.Overlays.PortraitLeft, 11) << "applied again at every page taken";
}

TEST_F(DialogueTest, ASceneWithoutPagesAppliesItsStatementsEveryFrame) {
  StartScene("SETPICTURELEFT(11);\n", RunnerMode::ModeNovel);
  for (int frame = 0; frame < 3; ++frame) {
    // Overwritten in each round, so that the 11 below can only come from this frame's walk. The
    // index stays at 0 because no page is ever reached.
    state_.Overlays.PortraitLeft = 5;
    Frame();
    EXPECT_EQ(state_.Overlays.PortraitLeft, 11);
    EXPECT_EQ(run_.DialogueIndex, 0);
  }
}

TEST_F(DialogueTest, NovelCleaningKillsBossesTooAndStageAdjustmentStartsTheTally) {
  objtest::Log log;
  StartScene("CLEANBULLET;\nCLEANENEMYWITHOUTBOSS;\nSTAGEADJUSTMENT;\n@A;\n", RunnerMode::ModeNovel);
  // Made after the stage load, which kills every enemy there is.
  auto* boss = new objtest::FakeEnemy(log, "boss", "TBoss");
  auto* small = new objtest::FakeEnemy(log, "small");
  // The enemies are handed to the control, yet read again after the frame: a killed enemy is
  // marked Dead and still exists until RemoveAllEnemies.
  enemies_.Enemies = {boss, small};
  enemies_.Bullets.push_back(new objtest::FakeBullet(log, "b", 0, 0, 1));
  Frame();
  EXPECT_TRUE(enemies_.Bullets.empty());
  EXPECT_TRUE(boss->Dead) << "a scene's CLEANENEMYWITHOUTBOSS is a CLEANENEMY";
  EXPECT_TRUE(small->Dead);
  EXPECT_TRUE(session_.ClearActive);
  enemies_.RemoveAllEnemies();  // before the log they write to goes
}

TEST_F(DialogueTest, NovelMusicFollowsTheSettingAndStartsTheBanner) {
  struct Case {
    bool musicOn;
    const char* statement;
    std::vector<std::string> music;
    int bannerTimer;
  };
  // A banner timer of -1 means no banner. One starts when the statement has a second argument, the
  // number of the title's picture, and the music is on.
  const Case cases[] = {
      {false, "SETMUSIC(1,66);", {}, -1},
      {true, "SETMUSIC(1,66);", {"play 1"}, 1},  // counted once by the frame's banner
      {true, "SETMUSIC(4);", {"play 4"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    music_.clear();
    // Clears what the case before left behind: the second starts a banner, and the third expects
    // none.
    state_.Reset();
    settings_.WhetherMusic = c.musicOn;
    // A looping sound on channel 0 shows whether the statement stopped it. With the music off the
    // statement leaves it playing.
    sound_.Channels[0].SetWave(sounds_.Sounds[7].get());
    sound_.Channels[0].PlayLooped();
    StartScene(std::string(c.statement) + "\n@A;\n", RunnerMode::ModeNovel);
    Frame();
    EXPECT_EQ(music_, c.music);
    EXPECT_EQ(sound_.Channels[0].Playing(), !c.musicOn) << "channel 0 is stopped first";
    EXPECT_EQ(state_.Overlays.MusicBannerTimer, c.bannerTimer);
    if (c.bannerTimer >= 0) {
      EXPECT_EQ(state_.Overlays.MusicTitleCell, textures_.ElseTextures[66].get());
    }
  }
}

TEST_F(DialogueTest, AdventureMusicIsTheWaveMusicWhateverTheSetting) {
  settings_.WhetherMusic = false;
  StartScene("SETMUSIC(7,79);\n@A;\n", RunnerMode::ModeAdv);
  Frame();
  // The adventure's SETMUSIC gives "wave" where the novel's gives "play" and a number, and it does
  // so with the music setting off.
  EXPECT_EQ(music_, std::vector<std::string>{"wave"});
  EXPECT_EQ(state_.Overlays.MusicTitleCell, textures_.ElseTextures[79].get());
  EXPECT_GE(state_.Overlays.MusicBannerTimer, 0);
}

TEST_F(DialogueTest, AdventureSoundEffectsPlayOnChannelNineAtTheMusicLevel) {
  StartScene("SETSE(7);\n@A;\n", RunnerMode::ModeAdv);
  Frame();
  EXPECT_TRUE(sound_.Channels[9].Playing());
  EXPECT_EQ(sound_.Channels[9].Volume(), -1000);
  EXPECT_EQ(sound_.Channels[9].Status() & SoundStatusLooping, 0) << "once";

  // An empty slot, an argument that is no number, and the number 99 are each passed over in
  // silence: no sound and no script error.
  for (const char* quiet : {"SETSE(8);", "SETSE(X);", "SETSE(99);"}) {
    SCOPED_TRACE(quiet);
    // The sound started earlier may still be playing and would be taken for the quiet statement's.
    sound_.Channels[9].Stop();
    StartScene(std::string(quiet) + "\n@A;\n", RunnerMode::ModeAdv);
    Frame();
    EXPECT_FALSE(sound_.Channels[9].Playing());
    EXPECT_EQ(run_.DialogueIndex, 3) << "the walk goes on";
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(DialogueTest, NovelSoundEffectsAreFilesOfTheMusicFolder) {
  WriteWave(root_ / "data" / "Music" / "BGM" / "Chime.wav");
  struct Case {
    bool musicOn;
    const char* statement;
    bool plays;
  };
  // The path in the last case leads back to the file that exists, so its silence comes from the
  // refused path and not from a missing file.
  const Case cases[] = {
      {true, "SETSE(chime);", true},  // names are matched without regard to case
      {false, "SETSE(CHIME);", false},
      {true, "SETSE(NOSUCH);", false},
      {true, "SETSE(../BGM/CHIME);", false},  // a plain file name only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    sound_.Channels[1].Stop();
    settings_.WhetherMusic = c.musicOn;
    StartScene(std::string(c.statement) + "\n@A;\n", RunnerMode::ModeNovel);
    Frame();
    EXPECT_EQ(sound_.Channels[1].Playing(), c.plays);
    if (c.plays) {
      EXPECT_EQ(sound_.Channels[1].Volume(), -1000);
    }
  }
}

TEST_F(DialogueTest, AdventurePagesAccumulateAndOverflowBackToTheTop) {
  // Pages of 5, 5, 5 and 2 lines, cut at "[R]" (upper-cased by the preparation).
  const std::string five = "@A[R]B[R]C[R]D[R]E;\n";
  StartScene(five + five + five + "@F[R]G;\n@H;\n", RunnerMode::ModeAdv);
  struct Step {
    int advLineCount;
    int linesShown;
  };
  // AdvLineCount is the last slot filled, of twelve. Two pages of five reach 4 and then 9. The
  // third fills slots 10 and 11, loses its other three lines and sets the count to -1. The fourth
  // takes slots 0 and 1 over the old lines, so twelve still show.
  const Step steps[] = {{4, 5}, {9, 10}, {-1, 12}, {1, 12}};
  for (const Step& s : steps) {
    // One frame with Ctrl and three without make up the 4 frames between pages, so each step takes
    // exactly one page.
    Frame(Ctrl());
    Frames(3);
    EXPECT_EQ(state_.Overlays.AdvLineCount, s.advLineCount) << run_.DialogueIndex;
    EXPECT_EQ(LinesShown(), s.linesShown) << run_.DialogueIndex;
  }
  // A page that finds no slot free shows nothing and also starts the next page at the top.
  state_.Overlays.AdvLineCount = 11;
  Frame(Ctrl());
  EXPECT_EQ(state_.Overlays.AdvLineCount, -1);
}

TEST_F(DialogueTest, ClearingTheTextReleasesEveryLineAndTheWalkGoesOn) {
  // The C++ literal "\\;" is the script statement \; which clears the text. It is statement 2, and
  // the page behind it is shown in the same walk, alone in slot 0.
  StartScene("@A[R]B[R]C;\n\\;\n@D;\n", RunnerMode::ModeAdv);
  Frame();
  EXPECT_EQ(LinesShown(), 3);
  Frames(20);
  Frame(Button());
  EXPECT_EQ(LinesShown(), 1);
  EXPECT_EQ(state_.Overlays.AdvLineCount, 0);
  EXPECT_EQ(run_.DialogueIndex, 4);
}

TEST_F(DialogueTest, AdventureStatementsIncludingTheBackPicture) {
  StartScene("SETBACKPICTURE(25);\nSETPICTURECNTER(31);\nSETTEXTCOLOR(-1);\n@A;\n", RunnerMode::ModeAdv);
  Frame();
  EXPECT_EQ(state_.Overlays.BackPicture, 25);
  EXPECT_EQ(state_.Overlays.PortraitCentre, 31);
  // -1 is taken as a 32-bit value with its bits all set.
  EXPECT_EQ(state_.Overlays.TextColour, 0xFFFFFFFFu);
}

TEST_F(DialogueTest, GameTerminateLeavesTheStageForTheTitle) {
  StartScene("@A;\nGAMETERMINATE;\nSETPICTURELEFT(11);\n", RunnerMode::ModeAdv);
  Frame();
  Frames(20);
  Frame(Button());
  EXPECT_EQ(app_.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::MainMenu);
  EXPECT_EQ(root.TitleScreen.Cooldown, 0) << "no cooldown of its own";
  EXPECT_EQ(run_.Procedures.Count(), 0u) << "unloaded";
  EXPECT_EQ(run_.DialogueLines, nullptr);
  EXPECT_EQ(run_.Mode, RunnerMode::ModeAdv) << "the next stage load sets the mode";
  EXPECT_NE(state_.Overlays.PortraitLeft, 11) << "the walk ends there";
  // Nothing runs from the freed statements afterwards.
  run_.RunFrame();
  EXPECT_TRUE(reports_.empty());
}

TEST_F(DialogueTest, UnloadingDuringASceneLeavesNothingToWalk) {
  StartScene(FourPages, RunnerMode::ModeNovel);
  Frame();
  run_.Unload();  // the back key during a scene
  EXPECT_EQ(run_.DialogueLines, nullptr);
  Frame(Button());
  // Unloading leaves the index at 2, so it is the null DialogueLines, not the index, that tells
  // there is no scene.
  EXPECT_EQ(run_.DialogueIndex, 2) << "only the first page was taken";
}

// A bad statement is reported once and ends there; the scene goes on past it, page after page,
// to its end.
TEST_F(DialogueTest, AScriptErrorEndsItsStatementAndTheSceneGoesOn) {
  struct Case {
    const char* statement;
    RunnerMode mode;
  };
  // The arguments fail in different ways: ABC is no number, ten hex digits exceed 32 bits, and
  // 9999 is refused as a picture number.
  const Case cases[] = {
      {"SETPICTURELEFT(ABC);", RunnerMode::ModeNovel},
      {"SETTEXTCOLOR($FFFFFFFFFF);", RunnerMode::ModeNovel},
      {"SETMUSIC(1,9999);", RunnerMode::ModeNovel},
      {"SETPICTURELEFT(ABC);", RunnerMode::ModeAdv},
      {"SETTEXTCOLOR($FFFFFFFFFF);", RunnerMode::ModeAdv},
      {"SETMUSIC(1,9999);", RunnerMode::ModeAdv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statement) + (c.mode == RunnerMode::ModeNovel ? " (novel)" : " (adventure)"));
    reports_.clear();
    // The cases repeat the same statements at the same places, and a statement is reported once,
    // so the memory of earlier reports has to be cleared as well as the list.
    ForgetReportedScriptErrors();
    // The novel's SETMUSIC plays nothing with the setting off, so it is turned on for the
    // statement to take effect.
    settings_.WhetherMusic = true;
    // The bad statement stands before the first page and again between the pages.
    StartScene(std::string(c.statement) + "\n@A;\n" + c.statement + "\nSETPICTURERIGHT(4);\n@B;\n" +
                   (c.mode == RunnerMode::ModeNovel ? "GAMEMODE;\n" : "@C;\n"),
               c.mode);
    Frame();
    // An ASSERT, since the lines below read reports_[0].
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Procedure, "SCENE");
    EXPECT_EQ(reports_[0].Index, 1) << "after the procedure's BEGIN";
    EXPECT_EQ(reports_[0].Statement, c.statement);
    EXPECT_EQ(run_.DialogueIndex, 3) << "the first page was shown";
    EXPECT_TRUE(Line(0));
    Frames(20);
    Frame(Button());
    // The statements count as BEGIN 0, bad 1, @A 2, bad 3, SETPICTURERIGHT 4, @B 5, so the walk
    // stands at 3 after the first page and at 6 after the second.
    EXPECT_EQ(run_.DialogueIndex, 6) << "the second page was shown";
    EXPECT_EQ(state_.Overlays.PortraitRight, 4) << "the statement after the bad one was applied";
    // Both bad statements have the same text, so a report is remembered by more than the text
    // alone.
    EXPECT_EQ(reports_.size(), 2u) << "the second bad statement is reported once too";
    Frames(20);
    Frame(Button());
    if (c.mode == RunnerMode::ModeNovel) {
      EXPECT_EQ(run_.Mode, RunnerMode::ModeGame) << "the scene reached its end";
    } else {
      EXPECT_EQ(run_.DialogueIndex, 7) << "the scene reached its last page";
    }
  }
}

TEST_F(DialogueTest, StartSceneNeedsAProcedure) {
  StartScene(FourPages, RunnerMode::ModeNovel);
  // Mode and window are set to values a started scene would change, so that the failed start can
  // be seen to leave them alone.
  run_.Mode = RunnerMode::ModeGame;
  state_.Overlays.WindowFrames = -1;
  EXPECT_FALSE(run_.StartScene("NOSUCH", RunnerMode::ModeNovel));
  EXPECT_EQ(run_.Mode, RunnerMode::ModeGame);
  EXPECT_EQ(state_.Overlays.WindowFrames, -1);
  // The lower-case name finds SCENE, and this start sets the mode, opens the window at 0 and puts
  // the index back to 0.
  EXPECT_TRUE(run_.StartScene("scene", RunnerMode::ModeAdv));
  EXPECT_EQ(run_.Mode, RunnerMode::ModeAdv);
  EXPECT_EQ(state_.Overlays.WindowFrames, 0);
  EXPECT_EQ(run_.DialogueIndex, 0);
}

}  // namespace
