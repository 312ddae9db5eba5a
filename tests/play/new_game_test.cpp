// The new game: the introduction on the blue screen, then place 1 described;
// without a short description of place 1 the program ends at once.
#include "play/new_game.h"

#include <gtest/gtest.h>

#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

TEST(NewGame, AnEmptyPlaceOneEndsTheProgramSilently) {
  TestAdventure adventure;
  adventure.Intro({"never shown"});
  adventure.Place(2, "elsewhere");
  ScriptedRun run(adventure, {"QUIT"});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.FindLine("never shown"), -1);
  EXPECT_EQ(run.Screen().RowText(14).substr(22, 21), "              Loading");
}

TEST(NewGame, TheIntroductionOnBlueSkipsEmptyLinesThenDescribesPlaceOne) {
  TestAdventure adventure;
  adventure.Intro({"Line one", "", "Line three"});
  adventure.Place(1, "a hall", {"You are in a hall."});
  ScriptedRun run(adventure, {});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const VirtualScreen& screen = run.Screen();
  EXPECT_EQ(screen.RowText(1).substr(0, 9), "Line one ");
  EXPECT_EQ(screen.RowText(2).substr(0, 11), "Line three ");
  EXPECT_EQ(screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(4).substr(0, 19), "You are in a hall. ");
  EXPECT_EQ(screen.RowText(6).substr(0, 11), "What now ? ");
  EXPECT_EQ(screen.At(1, 1).foreground, 15);
  EXPECT_EQ(screen.At(25, 80).background, 1);
  EXPECT_EQ(screen.Border(), 1);
  EXPECT_EQ(screen.At(6, 1).foreground, 14);
  EXPECT_EQ(run.State().Score, 1);  // the first description of place 1 scores
}

}  // namespace
}  // namespace fablemoor
