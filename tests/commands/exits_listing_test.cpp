#include "commands/exits_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::Replies;
using testing::ScriptedRun;
using testing::TestAdventure;

struct Exit {
  int direction;
  std::string to, rule;
};

TEST(ExitsListing, OpenUngatedExitsInDirectionOrder) {
  const std::string none = "There appear to be no obvious exits!";
  struct Case {
    std::vector<Exit> exits;
    bool dark;
    std::vector<std::string> reply;
  };
  const Case cases[] = {
      {{{1, "2", "0"}, {5, "2", "0"}, {9, "2", "0"}},
       false,
       {"Obvious exits are North, East, Up."}},
      {{{3, "2", "0"}}, false, {"Obvious exits are South."}},
      {{{3, "2", "0"}, {2, "2", "0"}}, false, {"Obvious exits are Northwest, South."}},
      {{{9, "2", "0"}, {5, "2", "0"}, {6, "2", "0"}},
       false,
       {"Obvious exits are East, Southwest, Up."}},
      {{}, false, {none}},
      // A gated exit is never listed, even while its gate is open.
      {{{1, "2", "3"}, {4, "2", "0"}}, false, {"Obvious exits are Northeast."}},
      {{{1, "2", "3"}}, false, {none}},
      // A destination beyond the last place is listed; a negative one is not.
      {{{7, "201", "0"}, {8, "-4", "0"}}, false, {"Obvious exits are West."}},
      {{{15, "2", "0"}}, false, {none}},  // Cross is never listed
      {{{14, "2", "0"}, {15, "2", "0"}}, false, {"Obvious exits are Out."}},
      {{{10, "2", "0"}}, true, {"Obvious exits are Down."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply[0]);
    TestAdventure adventure;
    auto& place = adventure.Place(1, "in a hall", {"A hall."});
    for (const Exit& exit : c.exits) place.Exit(exit.direction, exit.to, exit.rule, "0");
    if (c.dark) place.Dark();
    adventure.Place(2, "outside", {"Outside."});
    ScriptedRun run(adventure, {"EXITS"}, {.seed = 7, .title = false});
    run.UntilScriptEnds();
    const auto replies = Replies(run);
    ASSERT_GE(replies.size(), 1u) << run.TranscriptText();
    EXPECT_EQ(replies[0], c.reply);
  }
}

// Heading, names, separators and the full stop are separate items, so a long
// listing breaks before the first name that does not fit.
TEST(ExitsListing, ALongListingBreaksBeforeTheNameThatDoesNotFit) {
  TestAdventure adventure;
  auto& place = adventure.Place(1, "in a maze", {"A maze."});
  for (int d = 1; d <= 15; ++d) place.Exit(d, 1);
  ScriptedRun run(adventure, {"EXIT"}, {.seed = 7, .title = false});
  run.UntilScriptEnds();
  const auto replies = Replies(run);
  ASSERT_GE(replies.size(), 1u) << run.TranscriptText();
  EXPECT_EQ(replies[0],
            (std::vector<std::string>{
                "Obvious exits are North, Northwest, South, Northeast, East, Southwest, West,",
                "Southeast, Up, Down, Climb, Jump, In, Out."}));
}

}  // namespace
}  // namespace fablemoor
