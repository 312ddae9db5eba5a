// The solve report's wording on hand-made search results: every outcome of one
// search and of two, whether a route from the second search is known to be
// the shortest, the dead ends with what they lost (the first thirty listed,
// the rest counted), and the lists of what was never reached.
#include "authoring/analysis/solve_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fablemoor::authoring {
namespace {

// Fills SolveResult values by hand and compares the text SolveReport builds from them, so no
// search runs here and any change of wording fails a comparison. The database image says which
// slots are in use and what they are called; the result carries the outcome, the counts, the dead
// ends and reached flags indexed by the same slot numbers. The last argument is the state budget,
// which appears in the text when no win was found within it. This helper gives a win by the second
// search for the test after it; the other tests build their results in place.
SolveResult SecondPassWin(std::size_t route_length, std::size_t no_win_within) {
  SolveResult result;
  result.won = true;
  // Copies the flag set on the line before, so the order matters: moved above it, this would copy
  // the default of a fresh SolveResult.
  result.route_sure = result.won;
  result.second_pass = true;
  result.without_drop = true;
  // The first line of the report depends on how many commands the route has, not on which ones, so
  // one repeated word is enough.
  result.route.assign(route_length, "north");
  result.no_win_within = no_win_within;
  // The 40 is the count of the search that never drops and stands in the first line. The 10
  // belongs to the search with every command, which is reported on a later line that the test cuts
  // off.
  result.states = 40;
  result.full_states = 10;
  return result;
}

// The bound says that no route of that many commands or fewer wins. With a bound of 4, a route of
// 5 cannot be beaten and is called the shortest. With a bound of 3, a route of 4 that drops
// something could still exist, so the claim shrinks to routes that drop nothing. A bound of 5 is
// not one less than the route either, and gets the same weaker wording.
TEST(SolveReport, ARouteOneLongerThanTheFirstSearchsReachIsTheShortest) {
  struct Case {
    std::size_t route_length, no_win_within;
    const char* first_line;
  };
  const Case cases[] = {
      {5, 4,
       "A.ADV: won in 5 commands, the shortest route; the search that never drops explored 40 "
       "states\n"},
      {5, 3,
       "A.ADV: won in 5 commands, the shortest route that drops nothing; the search that never "
       "drops explored 40 states\n"},
      {5, 5,
       "A.ADV: won in 5 commands, the shortest route that drops nothing; the search that never "
       "drops explored 40 states\n"},
  };
  for (const Case& c : cases) {
    // The rows share the route length of 5, so the bound is the value that tells a failing row
    // apart.
    SCOPED_TRACE(c.no_win_within);
    const std::string report =
        SolveReport("A.ADV", DatabaseImage{}, SecondPassWin(c.route_length, c.no_win_within), 100);
    // Adding 1 keeps the line end in the comparison. A report without any line end gives npos + 1,
    // which wraps to 0, so the empty text fails the comparison instead of passing by chance.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.first_line);
  }
}

// The three counts stand at the limit of thirty, one past it for the singular 'way', and three
// past it for the plural: 33 - 30 leaves 3 to be counted.
TEST(SolveReport, ThirtyDeadEndsAreListedAndTheRestCounted) {
  for (const std::size_t count : {30u, 31u, 33u}) {
    SCOPED_TRACE(count);
    SolveResult result;
    result.won = true;
    result.route_sure = result.won;
    result.complete = true;
    result.route = {"east"};
    result.dead_end_states = count;
    // The entries are identical on purpose: one route of one command, nothing lost, one step. The
    // listing then repeats the same line, which the loop below can count by searching for a single
    // text.
    for (std::size_t k = 0; k < count; ++k) result.dead_ends.push_back({{"west"}, {}, 1});
    const std::string report = SolveReport("A.ADV", DatabaseImage{}, result, 100);
    std::size_t listed = 0;
    // Searching on from at + 1 moves past the match just found; from at itself the loop would find
    // the same line forever. The leading blanks and the line end in the searched text keep the
    // word 'west' elsewhere from counting.
    for (std::size_t at = report.find("  after 1 command: west\n"); at != std::string::npos;
         at = report.find("  after 1 command: west\n", at + 1))
      ++listed;
    EXPECT_EQ(listed, 30u) << report;
    const std::string more = count == 30   ? ""
                             : count == 31 ? "  ... and 1 more way\n"
                                           : "  ... and 3 more ways\n";
    // Compares two truths: the closing line is absent exactly when none is expected. With 30 dead
    // ends this catches a stray '... and 0 more', which the check below would not look for.
    EXPECT_EQ(report.find("  ... and") == std::string::npos, more.empty()) << report;
    if (!more.empty()) {
      EXPECT_NE(report.find(more), std::string::npos) << report;
    }
  }
}

// A won search over a whole space: the counts in the singular and the plural,
// and the lists of what was never reached, the first twenty named.
TEST(SolveReport, CountsAndTheListsOfWhatWasNeverReached) {
  DatabaseImage image;
  // Slots are numbered from 1, so slot 0 stays unused. Twenty-one places are one more than the
  // list names, which lets the first row reach the 'and 1 more' ending.
  for (int p = 1; p <= 21; ++p) image.places[p].used = true;
  image.places[1].name = "hall";
  image.objects[2].used = true;
  image.objects[2].name = "lamp";
  image.rules[1].used = true;
  struct Case {
    int unreached_places;
    std::uint64_t random_steps, failures, death_states;
    const char* report;
  };
  // Row one leaves 21 places unreached: twenty are named and one is counted, and each count of 1
  // takes the singular. Row two leaves 20, so the list is full with no ending, and the counts of 2
  // take the plural. Row three has zeros: the lines for draws, failures and deadly places vanish,
  // and so does the list of places, while the lamp and rule 1 are still listed.
  const Case cases[] = {
      {21, 1, 1, 1,
       "A.ADV: won in 2 commands, a route that wins whatever the draws; explored 7 states, the "
       "whole reachable "
       "space\n"
       "  1 command tried from every state\n"
       "  1 command was not followed: the outcome rests on a random draw\n"
       "  1 command stops the game with a failure\n"
       "  1 state is in a deadly place\n"
       "No dead ends: the game can be won from every reachable state.\n"
       "Places never reached: place 1 (hall), place 2, place 3, place 4, place 5, place 6, "
       "place 7, place 8, place 9, place 10, place 11, place 12, place 13, place 14, place 15, "
       "place 16, place 17, place 18, place 19, place 20, and 1 more\n"
       "Objects never met (never carried, never where the player is): object 2 (lamp)\n"
       "Rules never done (the flag never leaves its new-game value): rule 1\n"},
      {20, 2, 2, 2,
       "A.ADV: won in 2 commands, a route that wins whatever the draws; explored 7 states, the "
       "whole reachable "
       "space\n"
       "  1 command tried from every state\n"
       "  2 commands were not followed: the outcome rests on a random draw\n"
       "  2 commands stop the game with a failure\n"
       "  2 states are in a deadly place\n"
       "No dead ends: the game can be won from every reachable state.\n"
       "Places never reached: place 2, place 3, place 4, place 5, place 6, place 7, place 8, "
       "place 9, place 10, place 11, place 12, place 13, place 14, place 15, place 16, "
       "place 17, place 18, place 19, place 20, place 21\n"
       "Objects never met (never carried, never where the player is): object 2 (lamp)\n"
       "Rules never done (the flag never leaves its new-game value): rule 1\n"},
      {0, 0, 0, 0,
       "A.ADV: won in 2 commands, a route that wins whatever the draws; explored 7 states, the "
       "whole reachable "
       "space\n"
       "  1 command tried from every state\n"
       "No dead ends: the game can be won from every reachable state.\n"
       "Objects never met (never carried, never where the player is): object 2 (lamp)\n"
       "Rules never done (the flag never leaves its new-game value): rule 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unreached_places);
    SolveResult result;
    result.won = true;
    result.route_sure = result.won;
    result.complete = true;
    result.route = {"east", "west"};
    result.states = 7;
    result.vocabulary = 1;
    result.random_steps = c.random_steps;
    result.failures = c.failures;
    result.death_states = c.death_states;
    // Twenty-two entries make index 21 valid; entry 0 belongs to no place.
    result.place_reached.assign(22, true);
    // Clears the flags from the top of the range down. With 20 unreached the loop runs from 2 to
    // 21, so the hall at place 1 stays reached; with 21 it starts at 1; with 0 it starts at 22 and
    // never runs.
    for (int p = 22 - c.unreached_places; p <= 21; ++p) result.place_reached[p] = false;
    result.object_met = {true, true, false};  // object 1 is an empty slot
    result.rule_done = {true, false};
    EXPECT_EQ(SolveReport("A.ADV", image, result, 100), c.report);
  }
}

// The image has no slot in use and the result's three reached lists stay empty, so there is
// nothing to name and the single closing sentence replaces the lists. The counts also mix the
// numbers: 1 command in the route, 1 state, 3 commands tried.
TEST(SolveReport, EverythingReached) {
  SolveResult result;
  result.won = true;
  result.route_sure = result.won;
  result.complete = true;
  result.route = {"east"};
  result.states = 1;
  result.vocabulary = 3;
  const std::string report = SolveReport("A.ADV", DatabaseImage{}, result, 100);
  EXPECT_EQ(report,
            "A.ADV: won in 1 command, a route that wins whatever the draws; explored 1 state, the "
            "whole reachable "
            "space\n"
            "  3 commands tried from every state\n"
            "No dead ends: the game can be won from every reachable state.\n"
            "Every place is reached, every object met and every rule done.\n");
}

// The dead ends in full: the route, and what the step changed, in words for
// each kind of value and place.
TEST(SolveReport, EachDeadEndWithItsRouteAndEveryKindOfChange) {
  DatabaseImage image;
  image.places[1].used = true;
  // Place 1 gets a name and place 2 does not, so the expected text shows both forms: 'place 1
  // (hall)' and plain 'place 2'.
  image.places[1].name = "hall";
  image.places[2].used = true;
  image.objects[3].used = true;
  image.objects[3].name = "key";
  image.rules[4].used = true;
  image.rules[4].name = "door";
  SolveResult result;
  result.won = true;
  result.route_sure = result.won;
  result.complete = true;
  result.route = {"east", "west", "up"};
  result.states = 12;
  result.vocabulary = 2;
  // Counts the dead states, not the ways into them. The report gives both numbers, here 1 state
  // entered in the 4 ways listed below.
  result.dead_end_states = 1;
  using What = StateChange::What;
  // A change reads: kind, slot, old value, new value; the number after the changes is how many
  // steps were of that sort. The player has no slot, so kPlace carries 0 there. The same value can
  // read differently by kind: 1 is 'place 1 (hall)' for an object but 'flag 1' for a rule. Place
  // 250 lies outside the table and is given by its bare number, and an empty list of changes has
  // its own wording.
  result.dead_ends = {
      {{"north"}, {{What::kPlace, 0, 1, 2}, {What::kObject, 3, Carried, Nowhere}}, 1},
      {{"take key", "eat key"},
       {{What::kObject, 3, 2, 1}, {What::kRule, 4, 0, 1}, {What::kPlace, 0, 250, Carried}},
       2},
      {{"south", "wait", "jump"}, {{What::kObject, 3, Nowhere, Carried}}, 7},
      {{"cross"}, {}, 1},
  };
  EXPECT_EQ(SolveReport("B.ADV", image, result, 100),
            "B.ADV: won in 3 commands, a route that wins whatever the draws; explored 12 states, "
            "the whole "
            "reachable space\n"
            "  2 commands tried from every state\n"
            "Dead ends: 1 state from which no win is reachable, entered 4 ways:\n"
            "  after 1 command: north\n"
            "    lost: the player went from place 1 (hall) to place 2; object 3 (key): carried "
            "-> nowhere (1 such step)\n"
            "  after 2 commands: take key, eat key\n"
            "    lost: object 3 (key): place 2 -> place 1 (hall); rule 4 (door): flag 0 -> 1; "
            "the player went from place 250 to carried (2 such steps)\n"
            "  after 3 commands: south, wait, jump\n"
            "    lost: object 3 (key): nowhere -> carried (7 such steps)\n"
            "  after 1 command: cross\n"
            "    lost: nothing that the state holds (1 such step)\n"
            "Every place is reached, every object met and every rule done.\n");

  // The same result is used again with the numbers turned round: 5 states but 1 way. Shrinking the
  // list to one entry keeps its route, north, and the flag change now runs from 1 to 0.
  result.dead_end_states = 5;
  result.dead_ends.resize(1);
  result.dead_ends[0].lost = {{What::kRule, 4, 1, 0}};
  const std::string report = SolveReport("B.ADV", image, result, 100);
  EXPECT_NE(report.find("Dead ends: 5 states from which no win is reachable, entered 1 way:\n"
                        "  after 1 command: north\n"
                        "    lost: rule 4 (door): flag 1 -> 0 (1 such step)\n"),
            std::string::npos)
      << report;
}

// Every outcome's opening lines, and what follows when the search did not
// explore the whole space.
TEST(SolveReport, TheOutcomesOfOneSearchAndOfTwo) {
  DatabaseImage image;
  image.places[1].used = true;
  image.places[2].used = true;
  image.objects[1].used = true;
  image.rules[2].used = true;
  // The flags pick the outcome: complete means that the whole space was explored, second_pass that
  // a search without dropping followed, and second_complete that this one explored all it could
  // reach. The last flag decides whether place 2, object 1 and rule 2 count as reached.
  struct Case {
    const char* name;
    bool won, complete, second_pass, second_complete;
    std::size_t route_length;
    bool everything_reached;
    const char* report;
  };
  // The route of 6 from the second search is called the shortest because the bound set below is 5.
  // Even when the second search explored all it could reach, the dead ends stay unknown, since
  // states that need something dropped were not visited by it.
  const Case cases[] = {
      {"complete, no win", false, true, false, false, 0, false,
       "C.ADV: no win: explored the whole reachable space, 9 states, and none is won\n"
       "  4 commands tried from every state\n"
       "Places never reached: place 2\n"
       "Objects never met (never carried, never where the player is): object 1\n"
       "Rules never done (the flag never leaves its new-game value): rule 2\n"},
      {"complete, no win, everything reached", false, true, false, false, 0, true,
       "C.ADV: no win: explored the whole reachable space, 9 states, and none is won\n"
       "  4 commands tried from every state\n"
       "Every place is reached, every object met and every rule done.\n"},
      {"won before the budget ran out", true, false, false, false, 1, false,
       "C.ADV: won in 1 command, the shortest route; explored 9 states before the budget ran "
       "out\n"
       "  4 commands tried from every state\n"
       "The dead ends are not known, and what was never reached is only what the searches did "
       "not reach: neither explored every reachable state.\n"
       "Places never reached within the budget: place 2\n"
       "Objects never met (never carried, never where the player is) within the budget: "
       "object 1\n"
       "Rules never done (the flag never leaves its new-game value) within the budget: rule 2\n"},
      {"won by the second search", true, false, true, true, 6, true,
       "C.ADV: won in 6 commands, the shortest route; the search that never drops explored 9 "
       "states\n"
       "  The search with every command explored 3 states before its budget ran out: no route "
       "of 5 commands or fewer wins.\n"
       "  4 commands tried from every state\n"
       "The dead ends are not known, and what was never reached is only what the searches did "
       "not reach: neither explored every reachable state.\n"
       "The searches reached every place, met every object and did every rule.\n"},
      {"the second search explored all", false, false, true, true, 0, true,
       "C.ADV: no win found within 70 states; explored 3 with every command, then all 9 states "
       "reachable without dropping anything, none of them won\n"
       "  The search with every command explored 3 states before its budget ran out: no route "
       "of 5 commands or fewer wins.\n"
       "  4 commands tried from every state\n"
       "The dead ends are not known, and what was never reached is only what the searches did "
       "not reach: neither explored every reachable state.\n"
       "The searches reached every place, met every object and did every rule.\n"},
      {"both ran out", false, false, true, false, 0, false,
       "C.ADV: no win found within 70 states; explored 3 with every command and 9 without "
       "dropping anything\n"
       "  The search with every command explored 3 states before its budget ran out: no route "
       "of 5 commands or fewer wins.\n"
       "  4 commands tried from every state\n"
       "The dead ends are not known, and what was never reached is only what the searches did "
       "not reach: neither explored every reachable state.\n"
       "Places never reached within the budget: place 2\n"
       "Objects never met (never carried, never where the player is) within the budget: "
       "object 1\n"
       "Rules never done (the flag never leaves its new-game value) within the budget: rule 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveResult result;
    result.won = c.won;
    result.route_sure = result.won;
    result.complete = c.complete;
    result.second_pass = c.second_pass;
    result.second_complete = c.second_complete;
    result.route.assign(c.route_length, "up");
    // With a second search, the 9 is its count and the 3 that of the search with every command. In
    // the rows with one search the 9 is that search's count and the 3 is not printed.
    result.states = 9;
    result.full_states = 3;
    result.no_win_within = 5;
    result.vocabulary = 4;
    result.place_reached = {false, true, c.everything_reached};
    result.object_met = {false, c.everything_reached};
    result.rule_done = {false, true, c.everything_reached};
    // The budget of 70 shows in the two rows that found no win without exploring the whole space:
    // 'no win found within 70 states'.
    EXPECT_EQ(SolveReport("C.ADV", image, result, 70), c.report);
  }
}

// Only the slots in use are named, the last of them as much as the first.
TEST(SolveReport, TheListsNameOnlyTheSlotsInUse) {
  DatabaseImage image;
  // The last place slot is in use as well, so a loop that stops one short would lose 'place 200'
  // from the expected list.
  image.places[1].used = image.places[3].used = image.places[PlaceCount].used = true;
  image.objects[2].used = true;
  SolveResult result;
  result.complete = true;
  result.states = 1;
  result.vocabulary = 1;
  // One entry more than there are slots, because slot numbers are used as indexes directly. With
  // nothing marked as reached, being in use is what keeps a slot on a list; no rule is in use, so
  // the line for rules is absent.
  result.place_reached.assign(PlaceCount + 1, false);
  result.object_met.assign(ObjectCount + 1, false);
  result.rule_done.assign(RuleCount + 1, false);
  EXPECT_EQ(SolveReport("D.ADV", image, result, 100),
            "D.ADV: no win: explored the whole reachable space, 1 state, and none is won\n"
            "  1 command tried from every state\n"
            "Places never reached: place 1, place 3, place 200\n"
            "Objects never met (never carried, never where the player is): object 2\n");
}

// "Every place is reached" closes the report only when none of the three
// lists has a name.
TEST(SolveReport, EverythingReachedOnlyWhenNoListHasAName) {
  DatabaseImage image;
  image.places[1].used = image.objects[1].used = image.rules[1].used = true;
  const std::string opening =
      "F.ADV: no win: explored the whole reachable space, 1 state, and none is won\n"
      "  1 command tried from every state\n";
  const std::string places = "Places never reached: place 1\n";
  const std::string objects =
      "Objects never met (never carried, never where the player is): object 1\n";
  const std::string rules = "Rules never done (the flag never leaves its new-game value): rule 1\n";
  // The three low bits stand for places, objects and rules. The value 5, which is 1 + 4, leaves
  // place 1 and rule 1 unreached, so two lists appear without the one for objects; the value 0
  // gives the closing sentence.
  for (int unreached = 0; unreached < 8; ++unreached) {
    SCOPED_TRACE(unreached);
    SolveResult result;
    result.complete = true;
    result.states = 1;
    result.vocabulary = 1;
    result.place_reached = {false, (unreached & 1) == 0};
    result.object_met = {false, (unreached & 2) == 0};
    result.rule_done = {false, (unreached & 4) == 0};
    const std::string expected =
        opening + ((unreached & 1) ? places : "") + ((unreached & 2) ? objects : "") +
        ((unreached & 4) ? rules : "") +
        (unreached == 0 ? "Every place is reached, every object met and every rule done.\n" : "");
    EXPECT_EQ(SolveReport("F.ADV", image, result, 100), expected);
  }
}

// A place value names the slot only within the place table.
TEST(SolveReport, PlaceValuesAtTheEndsOfTheTable) {
  DatabaseImage image;
  image.places[1].used = image.places[PlaceCount].used = true;
  image.places[1].name = "hall";
  image.places[PlaceCount].name = "attic";
  using What = StateChange::What;
  struct Case {
    StateChange change;
    const char* lost;
  };
  // The values lie on both sides of the table's ends: 1 and 200 are named, 201 and -2 stay bare
  // numbers, and 0 reads as nowhere.
  const Case cases[] = {
      {{What::kPlace, 0, 1, PlaceCount},
       "the player went from place 1 (hall) to place 200 (attic)"},
      {{What::kPlace, 0, PlaceCount + 1, 0}, "the player went from place 201 to nowhere"},
      {{What::kObject, 1, -2, PlaceCount}, "object 1: place -2 -> place 200 (attic)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lost);
    SolveResult result;
    result.won = result.complete = true;
    result.route_sure = result.won;
    result.route = {"up"};
    result.dead_ends = {{{"up"}, {c.change}, 1}};
    const std::string report = SolveReport("E.ADV", image, result, 100);
    // The text is searched together with what stands before and after it, so an added name, as in
    // 'place 201 (x)', would break the match.
    EXPECT_NE(report.find(std::string("    lost: ") + c.lost + " (1 such step)\n"),
              std::string::npos)
        << report;
  }
}

// The last command gets a line end like the others, and an empty route gives an empty text, not a
// blank line.
TEST(SolveReport, TheWalkthroughIsOneCommandALine) {
  EXPECT_EQ(WalkthroughText({}), "");
  EXPECT_EQ(WalkthroughText({"take lamp", "east"}), "take lamp\neast\n");
}

}  // namespace
}  // namespace fablemoor::authoring
