// The finale check: won at the goal place with the goal object and rule, and
// how the finale is shown.
#include "commands/finale_check.h"

#include <gtest/gtest.h>

#include "command_replies.h"
#include "commands/turn_start.h"
#include "console/screen_console.h"
#include "display/place_display.h"
#include "play/new_game.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;
using testing::ScriptedRun;
using testing::TestAdventure;

// Each case starts the player in a deadly place 1, so a run has two possible endings: the finale's
// text when the goal is met, or the death that follows when it is not. A 0 for the object or the
// rule asks for nothing, so the first case needs the place alone.
TEST(FinaleCheck, WonAtTheGoalPlaceWithTheGoalObjectAndRule) {
  struct Case {
    const char* name;
    const char* place;
    const char* object;
    const char* rule;
    bool won;
  };
  // The fields are numbers written as text. 1.5 does not match place 1, and 0.4 is not the 0 that
  // drops the object condition, so that case still asks for an object and fails.
  const Case cases[] = {
      {"place only", "1", "0", "0", true},
      {"place written as 1.5", "1.5", "0", "0", false},
      {"object carried", "1", "2", "0", true},
      {"object lying here", "1", "3", "0", false},
      {"object 0.4 names slot 0, which is never carried", "1", "0.4", "0", false},
      {"object outside the table", "1", "121", "0", false},
      {"rule not done", "1", "0", "4", false},
      {"rule outside the table", "1", "0", "201", false},
      {"another place", "2", "0", "0", false},
      {"empty place line", "", "0", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdventure adventure;
    adventure.Place(1, "a hall", {"A hall."}).Deadly();  // the finale comes before death
    // A link place of -1 puts the crown in the player's hands, while the ring lies in place 1, so
    // goal object 2 counts as carried and 3 does not.
    adventure.Object(2, "a crown", "CROWN", 0).Field(ObjectLine::kLinkPlace, "-1");
    adventure.Object(3, "a ring", "RING", 1);
    adventure.Finale(c.place, c.object, c.rule, {"", "You have won!", "", "Well done."});
    ScriptedRun run(adventure, {"y"}, {.title = false});
    run.Keys().Press('k');
    EXPECT_EQ(run.UntilScriptEnds(), 0);
    // Empty finale lines are skipped: the four given come out as two rows, with one empty line
    // before them and one after.
    const std::vector<std::string> won = {"", "A hall.",       "There is a ring here.",
                                          "", "You have won!", "Well done.",
                                          "", "Press any key."};
    if (c.won) {
      EXPECT_EQ(run.Transcript(), won) << run.TranscriptText();
      EXPECT_EQ(run.State().GameWon, 1);
      // The scripted y, its Enter and the added k make three keys, so two must be left.
      EXPECT_EQ(run.Keys().Pending(), 2u);  // only the one key was read
    } else {
      EXPECT_NE(run.FindLine("You are dead."), -1) << run.TranscriptText();
    }
  }
}

TEST(FinaleCheck, TheTextIsBrightWhiteAndPressAnyKeyIsInTheTextColour) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."}).Exit(1, 2);
  adventure.Place(2, "a throne room", {"A throne room."});
  // Six of the eight lines are empty, so the two that show land on adjoining rows, room + 2 and
  // room + 3.
  adventure.Finale("2", "0", "0", {"You have won!", "", "", "", "", "", "", "The end."});
  // Colour 4 differs from the finale's 15, so the cells below show which colour each row was
  // written in.
  ScriptedRun run(adventure, {"*COL 4", "N"}, {.title = false});
  run.Keys().Press('k');
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const VirtualScreen& screen = run.Screen();
  const int room = screen.FindRow("A throne room.");
  ASSERT_NE(room, -1) << screen.Dump();
  EXPECT_EQ(screen.RowText(room + 2).substr(0, 13), "You have won!") << screen.Dump();
  EXPECT_EQ(screen.RowText(room + 3).substr(0, 8), "The end.") << screen.Dump();  // line 11
  EXPECT_EQ(screen.RowText(room + 5).substr(0, 14), "Press any key.") << screen.Dump();
  EXPECT_EQ(screen.At(room, 1).foreground, 4);
  EXPECT_EQ(screen.At(room + 2, 1).foreground, 15);
  EXPECT_EQ(screen.At(room + 3, 1).foreground, 15);
  EXPECT_EQ(screen.At(room + 5, 1).foreground, 4);
}

}  // namespace
}  // namespace fablemoor
