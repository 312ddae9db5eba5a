// Where a new game puts each object, by its place, appear rule and link lines.
#include "rules/object_placement.h"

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

TEST(ObjectPlacement, ObjectsStartWhereTheirFieldsSay) {
  struct Case {
    const char* f5;
    const char* f6;
    const char* f7;
    const char* f8;
    const char* f9;
    int place;
  };
  const Case cases[] = {
      {"4", "0", "9", "3", "1", 4},      // above 0, no bringing rule: field 5
      {"4", "7", "9", "0", "0", 0},      // brought into play by rule 7 later
      {"0", "5", "9", "0", "1", 9},      // 0 or less, no link: field 7
      {"-1", "0", "9", "3", "0", 9},     // linked, sense 0 holds at the start: field 7
      {"-1", "0", "9", "3", "1", -1},    // linked, sense 1: field 5, carried
      {"0", "2", "9", "3", "1", 0},      // linked, sense 1 and a bringing rule: nowhere
      {"", "", "", "", "", 0},           // an empty record starts nowhere
      {"2.5", "0", "", "", "", 2},       // rounded to even
      {"0", "0", "-1", "0", "", -1},     // field 7 of -1: carried
      {"0", "0", "9", "999", "0", 0},    // a link to a rule outside the table never holds
      {"0", "0", "9", "-1", "0", 0},     // nor does a link to a negative rule
      {"0", "0", "9", "0.6", "0", 9},    // the link rule rounded: 0.6 names rule 1
      {"0", "0", "9", "200.6", "0", 0},  // and 200.6 rule 201, outside the table
      {"4", "-1", "9", "0", "0", 0},     // any appear rule but 0 keeps it out of play
      {"4", "0.5", "9", "0", "0", 0},    // even one that names no rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.f5) + "/" + c.f6 + "/" + c.f7 + "/" + c.f8 + "/" + c.f9);
    TestAdventure adventure;
    adventure.Object(1, "thing", "THING", c.f5)
        .Field(ObjectLine::kAppearRule, c.f6)
        .Field(ObjectLine::kLinkPlace, c.f7)
        .Field(ObjectLine::kLinkRule, c.f8)
        .Field(ObjectLine::kLinkSense, c.f9);
    GameState state;
    PlaceObjectsForNewGame(*adventure.Load(), state);
    EXPECT_EQ(state.ObjectPlace[1], c.place);
  }
}

}  // namespace
}  // namespace fablemoor
