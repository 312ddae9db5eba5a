// The title screen: the banner's diagonal pattern, the box and its blinking
// "Loading", in the colours and border it sets whatever was shown before.
#include "app/title_screen.h"

#include <gtest/gtest.h>

#include "console/screen_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

TEST(TitleScreen, DiagonalPatternAndBoxWhileLoading) {
  TestAdventure adventure;  // place 1 is empty: the program ends with the title still shown
  ScriptedRun run(adventure, {});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const VirtualScreen& screen = run.Screen();
  // Each row starts one character further into the banner; column 80 stays blank.
  EXPECT_EQ(screen.RowText(1),
            "FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCR ");
  EXPECT_EQ(screen.RowText(2),
            "ABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRA ");
  EXPECT_EQ(screen.RowText(25),
            "ORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER FABLEMOORCRAFTER F ");
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 80).background, 0);
    EXPECT_EQ(screen.At(row, 80).character, ' ');
  }
  EXPECT_EQ(screen.At(1, 1).foreground, 8);
  EXPECT_EQ(screen.RowText(9).substr(22, 35), " This adventure was written using  ");
  EXPECT_EQ(screen.RowText(10).substr(22, 35), " the adventure development package ");
  EXPECT_EQ(screen.RowText(12).substr(22, 35), "  F A B L E M O O R C R A F T E R  ");
  EXPECT_EQ(screen.RowText(14).substr(22, 35), "              Loading              ");
  EXPECT_EQ(screen.At(14, 37).foreground, 31);  // the L of Loading blinks
  EXPECT_EQ(screen.At(12, 25).foreground, 15);
  for (int row : {8, 11, 13, 15, 17}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.RowText(row).substr(22, 35), std::string(35, ' '));
    EXPECT_EQ(screen.At(row, 23).background, 1);
    EXPECT_EQ(screen.At(row, 57).background, 1);
    EXPECT_EQ(screen.At(row, 58).background, 0);  // the straight right edge
  }
  EXPECT_EQ(screen.RowText(16).substr(22, 35), "    A Fablemoor text adventure     ");
  // Grey on black around the box, white on blue in it but for the blinking
  // Loading, and a black border.
  EXPECT_EQ(screen.At(1, 1).background, 0);
  EXPECT_EQ(screen.At(25, 79).foreground, 8);
  EXPECT_EQ(screen.At(12, 22).foreground, 8);
  EXPECT_EQ(screen.At(12, 22).background, 0);
  EXPECT_EQ(screen.Border(), 0);
  for (const int row : {9, 10, 12, 14, 16}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 23).background, 1);
    EXPECT_EQ(screen.At(row, 57).background, 1);
    EXPECT_EQ(screen.At(row, 58).background, 0);
  }
  EXPECT_EQ(screen.At(9, 24).foreground, 15);
  EXPECT_EQ(screen.At(10, 24).foreground, 15);
  EXPECT_EQ(screen.At(16, 27).foreground, 15);  // the A after Loading is white again
  EXPECT_EQ(screen.At(14, 43).foreground, 31);  // the g of Loading
  EXPECT_EQ(screen.CursorRow(), 17);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// The title screen sets its own colours and border, whatever was there.
TEST(TitleScreen, SetsABlackBorderAndClearsWhatWasShown) {
  VirtualScreen screen;
  screen.SetColour(14, 4, 4);
  screen.MoveCursor(1, 80);  // a column the title leaves alone
  screen.WriteItem("X");
  testing::ScriptedKeyboard keyboard;
  ScreenConsole console(screen, keyboard);
  ShowTitleScreen(console);
  EXPECT_EQ(screen.Border(), 0);
  EXPECT_EQ(screen.RowText(1).substr(0, 9), "FABLEMOOR");
  EXPECT_EQ(screen.At(1, 80).background, 0);
  EXPECT_EQ(screen.At(1, 80).character, ' ');
  EXPECT_EQ(screen.Foreground(), 15);
  EXPECT_EQ(screen.Background(), 1);
}

}  // namespace
}  // namespace fablemoor
