// The pause menu's cursor: hidden in a game until a direction is pressed, shown at once in a
// practice, moved by presses (not holds), wrapping, and 再開 whenever it is not shown.
#include <gtest/gtest.h>

#include "screens/PauseMenu.h"

namespace {

TEST(PauseMenu, AGameShowsItOnTheFirstPressOnly) {
  TPauseMenu menu;
  menu.Open(false);
  EXPECT_FALSE(menu.Shown());
  menu.Steer(false, false);
  EXPECT_EQ(menu.Chosen(), TPauseMenu::ResumeItem);
  menu.Steer(false, true);
  EXPECT_TRUE(menu.Shown());
  EXPECT_EQ(menu.Chosen(), TPauseMenu::ResumeItem) << "the first press only shows it";
  menu.Steer(false, false);
  menu.Steer(false, true);
  EXPECT_EQ(menu.Chosen(), TPauseMenu::RetryItem);
}

TEST(PauseMenu, PressesMoveAndWrapHoldsDoNot) {
  TPauseMenu menu;
  menu.Open(true);
  // A direction held as the pause came does nothing until let go.
  menu.Steer(false, true);
  EXPECT_EQ(menu.Cursor(), TPauseMenu::ResumeItem);
  const struct {
    bool up, down;
    int cursor;
  } steps[] = {{false, false, 0}, {true, false, 3},  {true, false, 3}, {false, false, 3},
               {false, true, 0},  {false, false, 0}, {false, true, 1}, {false, false, 1},
               {false, true, 2},  {false, false, 2}, {true, false, 1}};
  for (const auto& s : steps) {
    menu.Steer(s.up, s.down);
    EXPECT_EQ(menu.Cursor(), s.cursor);
  }
  menu.Close();
  EXPECT_FALSE(menu.Shown());
  menu.Open(true);
  EXPECT_EQ(menu.Chosen(), TPauseMenu::ResumeItem) << "a new pause starts on 再開";
}

}  // namespace
