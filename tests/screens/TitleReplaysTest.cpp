// The title's replay screens against a shelf of their own: the save offer after a game (a name
// from the letter grid, or none, or no save at all) and the list of saved replays that starts
// watching one and names why it cannot.
#include "TitleFixture.h"
#include "common/QueuedPictures.h"
#include "screens/ReplayShelf.h"

namespace titletest {
namespace {

using T = TTitle;

class FakeShelf : public TReplayShelf {
 public:
  [[nodiscard]] bool HasUnsaved() const override { return Unsaved; }
  bool SaveUnsaved(const std::string& name, std::string& message) override {
    Saved.push_back(name);
    Unsaved = false;
    return true;
  }
  void DropUnsaved() override {
    Dropped += 1;
    Unsaved = false;
  }
  [[nodiscard]] std::vector<ReplayListing> List() const override { return Listed; }
  bool Watch(const std::filesystem::path& file, std::string& message) override {
    Watched.push_back(file);
    message = "the file is damaged (checksum mismatch)";
    return Playable;
  }
  [[nodiscard]] std::string WatchMessage(const TTranslation&) const override { return {}; }

  bool Unsaved = false;
  bool Playable = true;
  std::vector<std::string> Saved;
  int Dropped = 0;
  std::vector<ReplayListing> Listed;
  std::vector<std::filesystem::path> Watched;
};

class ReplayScreensTest : public ScreenTest {
 protected:
  ReplayScreensTest() {
    textures.ElseTextures.resize(130);
    for (int n = 81; n < 130; ++n) textures.ElseTextures[size_t(n)] = MakePicture(ElseWidth(n), 10);
  }
  void Step(const InputState& held = {}) {
    background.Scene->Render(nullptr);
    input.Inject(held);
    input.Poll();
    shown.Update();
  }
  // A key held for one frame, then the cooldown it set runs out.
  void Press(const InputState& held) {
    Step(held);
    for (int i = 0; i < T::KeyCooldown; ++i) Step();
  }
  void On(TitleScreenId screen, uint8_t cursor) {
    shown.IntroFade = 0;
    shown.CrossFade = 0;
    shown.Screen = screen;
    shown.Cursor = cursor;
    shown.Cooldown = 0;
  }

  FakeShelf shelf;
  // The fixture's parts, with the replay shelf.
  static TitleParts WithShelf(TitleParts parts, TReplayShelf& shelf) {
    parts.Replays = &shelf;
    return parts;
  }
  TTitle shown{WithShelf(Parts(), shelf)};
};

TEST_F(ReplayScreensTest, AGameJustPlayedIsOfferedBeforeTheMainMenu) {
  On(T::MainMenu, 0);
  Step();
  EXPECT_EQ(shown.Screen, T::MainMenu) << "nothing to save";
  shelf.Unsaved = true;
  On(T::MainMenu, 0);
  Step();
  EXPECT_EQ(shown.Screen, T::ReplaySave);
  EXPECT_EQ(QuadsOf(Else(102)).size(), 1u) << "the question";
}

TEST_F(ReplayScreensTest, ANameIsChosenLetterByLetterAndSaved) {
  shelf.Unsaved = true;
  On(T::ReplaySave, 0);
  Press(Ok());                // A
  Press(Keys({Key::Right}));  // B
  Press(Ok());                // AB
  Press(Ok());                // ABB
  Press(Cancel());            // AB: bomb takes one back
  Press(Keys({Key::Up}));     // up from the letters wraps to the actions: 決定 under B
  Press(Keys({Key::Left}));   // 消す
  Press(Ok());                // A
  Press(Keys({Key::Right}));  // 決定
  EXPECT_EQ(QuadOf(Else(106)).v[0].colour, T::SelectedColour);
  Press(Ok());
  EXPECT_EQ(shelf.Saved, std::vector<std::string>{"A"});
  EXPECT_EQ(shown.Screen, T::MainMenu);
}

TEST_F(ReplayScreensTest, NineLettersKeepEightAndNoNameLeavesTheDate) {
  shelf.Unsaved = true;
  On(T::ReplaySave, 0);
  for (int i = 0; i < 9; ++i) Press(Ok());
  Press(Keys({Key::Up}));
  Press(Keys({Key::Right}));
  Press(Ok());
  EXPECT_EQ(shelf.Saved, std::vector<std::string>{"AAAAAAAA"});

  shelf.Unsaved = true;
  On(T::ReplaySave, 0);
  Press(Keys({Key::Up}));
  Press(Keys({Key::Right}));
  Press(Ok());
  EXPECT_EQ(shelf.Saved.back(), "") << "the date stands for no name";
}

TEST_F(ReplayScreensTest, NotSavingDropsTheGame) {
  shelf.Unsaved = true;
  On(T::ReplaySave, 0);
  Press(Keys({Key::Up}));
  Press(Keys({Key::Left}));  // 保存しない, wrapping from 消す
  Press(Ok());
  EXPECT_EQ(shelf.Dropped, 1);
  EXPECT_TRUE(shelf.Saved.empty());
  EXPECT_EQ(shown.Screen, T::MainMenu);
}

TEST_F(ReplayScreensTest, TheListStartsWatchingTheChosenReplayOrSaysWhyNot) {
  for (int i = 0; i < 12; ++i)
    shelf.Listed.push_back({.File = "r" + std::to_string(i) + ".owr", .Date = "", .Name = "N"});
  On(T::SubMenu, 3);
  Step(Ok());
  EXPECT_EQ(shown.Screen, T::ReplayList) << "the sub-menu's fourth position";
  for (int i = 0; i < T::KeyCooldown; ++i) Step();
  Press(Keys({Key::Up}));  // wraps to the last of twelve
  EXPECT_EQ(shown.ChosenReplay(), 11);
  Press(Ok());
  EXPECT_EQ(shelf.Watched, std::vector<std::filesystem::path>{"r11.owr"});

  shelf.Playable = false;
  Press(Keys({Key::Down}));
  Press(Ok());
  EXPECT_EQ(shelf.Watched.back(), "r0.owr");
  EXPECT_EQ(shown.Screen, T::ReplayList) << "a replay that cannot play leaves the list up";
  Press(Cancel());
  EXPECT_EQ(shown.Screen, T::SubMenu);
  EXPECT_EQ(shown.Cursor, 3);
}

// Every replay of a long list can be chosen: the cursor is the entry's index, however many.
TEST_F(ReplayScreensTest, EveryReplayOfALongListCanBeChosen) {
  for (int i = 0; i < 300; ++i)
    shelf.Listed.push_back({.File = "r" + std::to_string(i) + ".owr", .Date = "", .Name = "N"});
  On(T::ReplayList, 0);
  Step();
  for (int i = 0; i < T::KeyCooldown; ++i) Step();
  Press(Keys({Key::Up}));  // wraps to the last of three hundred
  EXPECT_EQ(shown.ChosenReplay(), 299);
  Press(Ok());
  EXPECT_EQ(shelf.Watched, std::vector<std::filesystem::path>{"r299.owr"});
  Press(Keys({Key::Down}));
  Press(Keys({Key::Down}));
  Press(Ok());
  EXPECT_EQ(shelf.Watched.back(), "r1.owr") << "past the end wraps to the first";
}

// A name is drawn on one line inside its column, however long and whatever it holds; the
// columns beside it stay as they were.
TEST_F(ReplayScreensTest, ANameIsCutToItsColumnOnOneLine) {
  constexpr float NameX = 215, DifficultyX = 330;
  const std::string names[] = {"SHORT", std::string(4096, 'W'), "AB\nCD\nEF", "LINE\r\n\tTAB",
                               "ＷＷＷＷＷＷＷＷ"};
  for (const std::string& name : names)
    shelf.Listed.push_back({.File = "r.owr", .Date = "2026-12-16 01:40", .Name = name, .Difficulty = 1});
  On(T::ReplayList, 0);
  Step();
  std::vector<QueuedQuad> cells;  // the name column, top row first
  for (const QueuedQuad& q : Quads())
    if (q.anchorX == NameX) cells.push_back(q);
  ASSERT_EQ(cells.size(), std::size(names));
  const float lineHeight = cells[0].v[2].y - cells[0].v[0].y;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE("name " + std::to_string(i));
    EXPECT_LE(cells[i].v[1].x, DifficultyX) << "the name ends before the next column";
    EXPECT_GT(cells[i].v[1].x - cells[i].v[0].x, 30) << "as much of the name as fits is shown";
    EXPECT_EQ(cells[i].v[2].y - cells[i].v[0].y, lineHeight) << "one line";
  }
}

}  // namespace
}  // namespace titletest
