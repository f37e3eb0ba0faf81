// The options screen behind the sub-menu's third item: moving and changing values through the
// host, rebinding a key by pressing it (with Escape, clashes and reserved keys refused), the
// records page's rows and time, and the way back.
#include <gtest/gtest.h>

#include <functional>

#include "TitleFixture.h"
#include "core/Settings.h"
#include "screens/KeySettingsPage.h"
#include "screens/MenuCanvas.h"
#include "screens/OptionsScreen.h"
#include "screens/RecordsPage.h"

namespace titletest {
namespace {

using T = TTitle;
using O = TOptionsScreen;

// The options as the composition root would take them, written down.
class HostCalls final : public TOptionsHost {
 public:
  // Keeps a reference to the fixture's own settings, so what the screen changes through the host
  // is what the tests read back.
  explicit HostCalls(TSettings& settings) : settings_(settings) {}
  void ChangeOptions(const TPlayerOptions& options) override {
    settings_.Options = options;
    Changes += 1;
  }
  [[nodiscard]] bool FullScreen() const override { return Full; }
  void ChangeFullScreen(bool fullScreen) override { Full = fullScreen; }
  // 3723000 ms is 1 h 2 min 3 s, the same time the records page test formats as 1:02:03.
  [[nodiscard]] int64_t RunningMilliseconds() const override { return 3723000; }

  int Changes = 0;
  // Lives in the host and not in TPlayerOptions, so resetting or comparing the options does not
  // cover it; tests set and check it separately.
  bool Full = false;

 private:
  TSettings& settings_;
};

class OptionsTest : public ScreenTest {
 protected:
  OptionsTest() {
    // The options use pictures from 81 up: 81 for the sub-menu item, 82 to 91 for the labels, 92
    // and 93 for the captions. The table must reach that far before they are filled in.
    textures.ElseTextures.resize(100);
    for (int n = 81; n < 100; ++n) textures.ElseTextures[size_t(n)] = MakePicture(ElseWidth(n), 10);
    // The rebinding test relies on this: P has to belong to another action for it to be refused as
    // shot's key.
    input.AssignKey(1, 3, Key::P);  // the game's second pause key
    // Turns the fixture to the title that was built with an options host, so that the frames and
    // checks here concern that one.
    shown = &withOptions;
  }

  void Step(const InputState& held = {}) { Frame(held); }
  // Presses a key for one frame, then lets go until the title's cooldown is over.
  void Press(const InputState& held) {
    Step(held);
    // Twenty released frames let the cooldown run out and also end the hold, so the next Press
    // counts as a new one.
    for (int i = 0; i < 20; ++i) Step();
  }
  // Goes straight to the sub-menu with the cursor on its third item, index 2, and confirms. The
  // ASSERT leaves this helper only; a calling test would carry on after it fails.
  void OpenOptions() {
    withOptions.IntroFade = 0;
    withOptions.Screen = T::SubMenu;
    withOptions.Cursor = 2;
    Press(Ok());
    ASSERT_EQ(withOptions.Screen, T::OptionsPage);
  }

  // Must stay declared before withOptions, which is given its address when it is built and so is
  // also destroyed first.
  HostCalls host{settings};
  TTitle withOptions{Parts(&host)};
};

TEST_F(OptionsTest, TheSubMenusThirdItemOpensTheOptionsAndComesBackToIt) {
  withOptions.IntroFade = 0;
  withOptions.Screen = T::SubMenu;
  withOptions.Cursor = 2;
  Step();
  EXPECT_EQ(QuadsOf(Else(81)).size(), 1u) << "the options item under the music room";
  EXPECT_EQ(QuadOf(Else(81)).v[0].colour, MenuCanvas::SelectedColour);
  Press(Ok());
  EXPECT_EQ(withOptions.Screen, T::OptionsPage);
  EXPECT_EQ(QuadsOf(Else(92)).size(), 1u) << "the caption";
  for (int label = 82; label <= 91; ++label) EXPECT_EQ(QuadsOf(Else(label)).size(), 1u) << label;
  Press(Cancel());
  EXPECT_EQ(withOptions.Screen, T::SubMenu);
  EXPECT_EQ(withOptions.Cursor, 2);
}

TEST_F(OptionsTest, LeftRightAndOkChangeTheValuesThroughTheHost) {
  struct Case {
    int item;
    InputState key;
    std::function<bool(const TPlayerOptions&, const HostCalls&)> check;
    const char* what;
  };
  // Each expectation is one step from the default options: volumes start at 100 and move by 10,
  // and Right at 100 stays there. The window scale wraps instead, from fit to 1 on the right and
  // to 4 on the left.
  const Case cases[] = {
      {O::BgmVolumeItem, Keys({Key::Left}), [](auto& o, auto&) { return o.BgmVolume == 90; }, "music down"},
      {O::BgmVolumeItem, Keys({Key::Right}), [](auto& o, auto&) { return o.BgmVolume == 100; },
       "music at most 100"},
      {O::SeVolumeItem, Keys({Key::Left}), [](auto& o, auto&) { return o.SeVolume == 90; }, "effects down"},
      {O::WindowScaleItem, Keys({Key::Right}), [](auto& o, auto&) { return o.WindowScale == 1; }, "fit → 1×"},
      {O::WindowScaleItem, Keys({Key::Left}), [](auto& o, auto&) { return o.WindowScale == 4; }, "fit ← 4×"},
      {O::FullScreenItem, Ok(), [](auto&, auto& h) { return h.Full; }, "full screen"},
      {O::SmoothItem, Keys({Key::Right}), [](auto& o, auto&) { return o.SmoothScaling; }, "smooth"},
      {O::FpsItem, Ok(), [](auto& o, auto&) { return !o.ShowFps; }, "frame rate hidden"},
      {O::SpellNameItem, Keys({Key::Left}), [](auto& o, auto&) { return !o.ShowSpellName; },
       "card name hidden"},
  };
  for (const Case& c : cases) {
    // Both are put back for each case, since full screen is not part of the options and would
    // otherwise carry over from the case before.
    settings.Options = TPlayerOptions{};
    host.Full = false;
    OpenOptions();
    // The item number is used as the count of Down presses, so the constants must match the order
    // of the rows and the page must open on its first one.
    for (int i = 0; i < c.item; ++i) Press(Keys({Key::Down}));
    Press(c.key);
    EXPECT_TRUE(c.check(settings.Options, host)) << c.what;
    Press(Cancel());
  }
  // Restore defaults puts everything back, the window too.
  OpenOptions();
  // The last case left the card name hidden, so the options differ from the defaults when this row
  // is confirmed.
  for (int i = 0; i < O::DefaultsItem; ++i) Press(Keys({Key::Down}));
  Press(Ok());
  EXPECT_EQ(settings.Options, TPlayerOptions{});
  EXPECT_FALSE(host.Full);
}

TEST_F(OptionsTest, AKeyIsReboundByPressingIt) {
  OpenOptions();
  for (int i = 0; i < O::KeysItem; ++i) Press(Keys({Key::Down}));
  Press(Ok());
  ASSERT_EQ(withOptions.Screen, T::OptionsPage);
  EXPECT_EQ(QuadsOf(Else(93)).size(), 1u) << "the key settings' caption";

  // OK on the shot row: the page waits, the frame loop's keys are held off, and the OK still
  // held is not taken as the new key.
  Step(Ok());
  EXPECT_TRUE(withOptions.HoldsKeys());
  for (int i = 0; i < 5; ++i) Step(Keys({Key::Z}));
  EXPECT_EQ(settings.Options.Keys[0], "Z");
  // One frame with nothing held is enough to arm the page; the C that follows is then taken at
  // once.
  Step();
  Step(Keys({Key::C}));
  EXPECT_EQ(settings.Options.Keys[0], "C");
  EXPECT_TRUE(withOptions.HoldsKeys()) << "C must be let go before anything acts";
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(withOptions.HoldsKeys());

  struct Case {
    Key key;
    const char* expected;  // shot's key afterwards
    const char* what;
  };
  // The cases run in order on the same binding. The five refused or cancelled keys leave the C set
  // above, then Shift replaces it, and Z replaces Shift.
  const Case cases[] = {{Key::X, "C", "bomb's key"},     {Key::P, "C", "pause's second key"},
                        {Key::Up, "C", "a direction"},   {Key::F4, "C", "fast-forward"},
                        {Key::Escape, "C", "cancelled"}, {Key::Shift, "Left Shift", "Shift is free"},
                        {Key::Z, "Z", "back to Z"}};
  for (const Case& c : cases) {
    // Press lets go of OK for twenty frames, so the key in the next Step is a fresh one and the
    // page is still waiting for it.
    Press(Ok());
    ASSERT_TRUE(withOptions.HoldsKeys()) << c.what;
    Step(Keys({c.key}));
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(settings.Options.Keys[0], c.expected) << c.what;
    // A refused key ends the waiting just as an accepted one does, and Escape cancels the
    // rebinding without leaving the options page.
    EXPECT_FALSE(withOptions.HoldsKeys()) << c.what;
    EXPECT_EQ(withOptions.Screen, T::OptionsPage) << c.what;
  }
  // The pad column takes a pad button.
  Press(Keys({Key::Right}));
  Press(Ok());
  InputState pad;
  // The raw button number is set here, not the padButtons used for play, and it is stored by name:
  // raw button 3 becomes "y".
  pad.rawPadButtons.set(3);  // y
  Step(pad);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(settings.Options.PadButtons[0], "y");
}

TEST(RecordsPage, RowsOfEachDifficultyAndTheTime) {
  TSettings s;
  // Each value tells its own index, so a row's first place shows where in the table the row was
  // read from.
  for (int i = 0; i < RankingCount; ++i) s.Rankings[size_t(i)] = 1000 + i;
  // Rows are four places long, so stage 2 begins at index 4. This table has no entry for Normal,
  // whose values are in Rankings.
  s.DifficultyRankings[0][4] = 77;  // Easy, stage 2, first place
  const std::vector<RecordRow> normal = RecordRows(s, RankNormal);
  ASSERT_EQ(normal.size(), 9u) << "all 36 values";
  EXPECT_EQ(normal[0].Places, (TRankingRow{1000, 1001, 1002, 1003}));
  // Extra is shown fifth but stored last: its first place is 1032, index 32. The four rows after
  // it come from indices 16 to 31, hence 1031 as the very last place.
  EXPECT_EQ(normal[4].Label, "エクストラ");
  EXPECT_EQ(normal[4].Places[0], 1032);
  EXPECT_EQ(normal[8].Places[3], 1031);
  const std::vector<RecordRow> easy = RecordRows(s, RankEasy);
  ASSERT_EQ(easy.size(), 5u);
  EXPECT_EQ(easy[1].Places[0], 77);
  EXPECT_EQ(PlayTimeText(3723000), "1:02:03");
  EXPECT_EQ(PlayTimeText(0), "0:00:00");
  // Hours grow past two digits and are not turned into days. The remaining 59999 ms give 59
  // seconds, cut off and not rounded up to a minute.
  EXPECT_EQ(PlayTimeText(int64_t(100) * 3600 * 1000 + 59999), "100:00:59");
}

}  // namespace
}  // namespace titletest
