// The solve report's wording on hand-made search results: whether a route from
// the second search is known to be the shortest, and how many dead ends are
// listed before the rest is only counted.
#include "authoring/solve_report.h"

#include <gtest/gtest.h>

#include <string>

namespace fablemoor::authoring {
namespace {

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
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.first_line);
  }
}

TEST(SolveReport, ThirtyDeadEndsAreListedAndTheRestCounted) {
  for (const std::size_t count : {30u, 31u, 33u}) {
    SCOPED_TRACE(count);
    SolveResult result;
    result.won = true;
    result.complete = true;
    result.route = {"east"};
    result.dead_end_states = count;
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
    EXPECT_EQ(report.find("  ... and") == std::string::npos, more.empty()) << report;
    if (!more.empty()) {
      EXPECT_NE(report.find(more), std::string::npos) << report;
    }
  }
}

}  // namespace
}  // namespace fablemoor::authoring
