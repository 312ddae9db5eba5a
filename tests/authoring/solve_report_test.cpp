// The solve report's wording on hand-made search results: whether a route from
// the second search is known to be the shortest, and how many dead ends are
// listed before the rest is only counted.
#include "authoring/solve_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fablemoor::authoring {
namespace {

// Builds a win credited to the second search. The moves are all "north", because the line under
// test quotes only how many there are. The expected wording quotes the 40 in states, and
// full_states differs at 10, so a mix-up of the two counts would show.
SolveResult SecondPassWin(std::size_t route_length, std::size_t no_win_within) {
  SolveResult result;
  result.won = true;
  result.second_pass = true;
  result.without_drop = true;
  result.route.assign(route_length, "north");
  result.no_win_within = no_win_within;
  result.states = 40;
  result.full_states = 10;
  return result;
}

// With a route of 5 and no win within 4, nothing shorter can exist, so the plain claim holds. With
// no win within 3, a route of 4 that drops something could still exist, and the claim is limited
// to routes that drop nothing. The pair 5 and 5 contradicts itself, and there too the weaker
// wording is expected.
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
    SCOPED_TRACE(c.no_win_within);
    const std::string report =
        SolveReport("A.ADV", DatabaseImage{}, SecondPassWin(c.route_length, c.no_win_within), 100);
    // Compares the first line with its line feed. A report without one gives npos + 1, which wraps
    // to 0, and the empty prefix then fails the comparison.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.first_line);
  }
}

// The counts sit at the limit, one past it and three past it: no closing line, the singular "way"
// and the plural "ways".
TEST(SolveReport, ThirtyDeadEndsAreListedAndTheRestCounted) {
  for (const std::size_t count : {30u, 31u, 33u}) {
    SCOPED_TRACE(count);
    SolveResult result;
    result.won = true;
    result.complete = true;
    result.route = {"east"};
    result.dead_end_states = count;
    // The entries are all alike, so one search text finds each that is listed. Their number is
    // kept equal to dead_end_states.
    for (std::size_t k = 0; k < count; ++k) result.dead_ends.push_back({{"west"}, {}, 1});
    const std::string report = SolveReport("A.ADV", DatabaseImage{}, result, 100);
    std::size_t listed = 0;
    for (std::size_t at = report.find("  after 1 command: west\n"); at != std::string::npos;
         at = report.find("  after 1 command: west\n", at + 1))
      ++listed;
    EXPECT_EQ(listed, 30u) << report;
    const std::string more = count == 30   ? ""
                             : count == 31 ? "  ... and 1 more way\n"
                                           : "  ... and 3 more ways\n";
    // A count of 30 allows no closing line of any wording, and a larger count requires one.
    EXPECT_EQ(report.find("  ... and") == std::string::npos, more.empty()) << report;
    if (!more.empty()) {
      EXPECT_NE(report.find(more), std::string::npos) << report;
    }
  }
}

// A won search over a whole space: the counts in the singular and the plural,
// and the lists of what was never reached, the first twenty named.
TEST(SolveReport, CountsAndTheListsOfWhatWasNeverReached) {
  // Holds 21 places, one more than a list names. Only place 1 has a name, so the report must show
  // both forms, "place 1 (hall)" and a bare "place 2".
  DatabaseImage image;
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
  // Counts of 1 and 2 ask for the singular and the plural, and 0 drops the line. With 21 places
  // unreached the list ends in "and 1 more"; with exactly 20 it names them all and has no such
  // ending.
  const Case cases[] = {
      {21, 1, 1, 1,
       "A.ADV: won in 2 commands, the shortest route; explored 7 states, the whole reachable "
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
       "A.ADV: won in 2 commands, the shortest route; explored 7 states, the whole reachable "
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
       "A.ADV: won in 2 commands, the shortest route; explored 7 states, the whole reachable "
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
    result.complete = true;
    result.route = {"east", "west"};
    result.states = 7;
    result.vocabulary = 1;
    result.random_steps = c.random_steps;
    result.failures = c.failures;
    result.death_states = c.death_states;
    result.place_reached.assign(22, true);
    // Index 0 is no place, so the 22 entries cover places 1 to 21. For 21 unreached the loop
    // starts at 22 - 21 = 1 and clears them all, for 20 it starts at 2 and spares the hall, and
    // for 0 it starts past the end and clears nothing.
    for (int p = 22 - c.unreached_places; p <= 21; ++p) result.place_reached[p] = false;
    result.object_met = {true, true, false};  // object 1 is an empty slot
    result.rule_done = {true, false};
    EXPECT_EQ(SolveReport("A.ADV", image, result, 100), c.report);
  }
}

// The image has no used slot and the reached, met and done lists are never filled, so nothing can
// be missing. One sentence then takes the place of the three lists.
TEST(SolveReport, EverythingReached) {
  SolveResult result;
  result.won = true;
  result.complete = true;
  result.route = {"east"};
  result.states = 1;
  result.vocabulary = 3;
  const std::string report = SolveReport("A.ADV", DatabaseImage{}, result, 100);
  EXPECT_EQ(report,
            "A.ADV: won in 1 command, the shortest route; explored 1 state, the whole reachable "
            "space\n"
            "  3 commands tried from every state\n"
            "No dead ends: the game can be won from every reachable state.\n"
            "Every place is reached, every object met and every rule done.\n");
}

}  // namespace
}  // namespace fablemoor::authoring
