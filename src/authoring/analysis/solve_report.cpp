/*
 * Turns a finished search into the text an author reads, and a route into a walkthrough.
 * SolveReport appends to one string in a fixed order: outcome, search figures, verdicts and lucky
 * states, dead ends, then what was never reached. Two flags of the result, second_pass and
 * complete, decide how much the wording may claim as proven. The helpers word counts, state
 * changes and lists, taking slot names from the image.
 */
#include "authoring/analysis/solve_report.h"

#include <algorithm>

namespace fablemoor::authoring {

namespace {

// The dead-end entries and the names in one list printed in full; the rest are counted.
constexpr std::size_t kDeadEndsShown = 30;
constexpr std::size_t kNamesShown = 20;

// Only a count of 1 takes the singular, so 0 reads "0 states". Callers may pass whole phrases to
// keep noun and verb in agreement, as in "command rests" and "commands rest".
std::string Plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Carried and Nowhere are tested before the range of places, so they get their own word. A value
// that is none of these prints as a bare number, without asking the image for a slot.
std::string PlaceValue(const DatabaseImage& image, int value) {
  if (value == Carried) return "carried";
  if (value == Nowhere) return "nowhere";
  if (value >= 1 && value <= PlaceCount) return DescribeSlot(image, Section::kPlace, value);
  return "place " + std::to_string(value);
}

// For the player and for objects, before and after are place values and go through PlaceValue; for
// a rule they are flag values and print as numbers.
std::string Change(const DatabaseImage& image, const StateChange& change) {
  switch (change.what) {
    case StateChange::What::kPlace:
      return "the player went from " + PlaceValue(image, change.before) + " to " +
             PlaceValue(image, change.after);
    case StateChange::What::kObject:
      return DescribeSlot(image, Section::kObject, change.slot) + ": " +
             PlaceValue(image, change.before) + " -> " + PlaceValue(image, change.after);
    case StateChange::What::kRule:
      return DescribeSlot(image, Section::kRule, change.slot) + ": flag " +
             std::to_string(change.before) + " -> " + std::to_string(change.after);
  }
  return {};
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  // The separator goes in front of an item once there is text, so none trails at the end: "a" and
  // "b" joined with ", " give "a, b".
  for (const std::string& item : items) text += (text.empty() ? "" : std::string(separator)) + item;
  return text;
}

// The used slots of a section for which `reached` is false.
std::vector<std::string> NotReached(const DatabaseImage& image, Section section,
                                    const std::vector<bool>& reached) {
  std::vector<std::string> names;
  // Slot 0 is skipped because slots count from 1; unused slots are left out below, since the
  // adventure defines nothing there to reach.
  for (std::size_t slot = 1; slot < reached.size(); ++slot) {
    const ImageSlot* found = FindSlot(image, section, static_cast<int>(slot));
    if (found && found->used && !reached[slot])
      names.push_back(DescribeSlot(image, section, static_cast<int>(slot)));
  }
  return names;
}

}  // namespace

std::string WalkthroughText(const std::vector<std::string>& route) {
  std::string text;
  for (const std::string& command : route) text += command + "\n";
  return text;
}

// max_states is worded only into the second-pass texts; the numbers of states explored come from
// the result itself.
std::string SolveReport(const std::string& file, const DatabaseImage& image,
                        const SolveResult& result, std::uint64_t max_states) {
  std::string report = file + ": ";
  const std::string explored = Plural(result.states, "state", "states");
  // Built ahead of the branches because either pass may end in a win that needs luck.
  const std::string luck = "a route of " + Plural(result.route.size(), "command", "commands") +
                           " that rests on " + Plural(result.route_draws, "draw", "draws") +
                           " going its way";
  if (!result.second_pass) {
    // Here complete changes the claim and not just the figure: an unfinished search says the
    // shortest route, a finished one says a route that wins whatever the draws.
    if (result.won && result.route_sure) {
      report +=
          "won in " + Plural(result.route.size(), "command", "commands") +
          (result.complete ? ", a route that wins whatever the draws; explored "
                           : ", the shortest route; explored ") +
          explored +
          (result.complete ? ", the whole reachable space\n" : " before the budget ran out\n");
    } else if (result.won) {
      report += "won only with luck: " + luck +
                (result.complete ? ", the fewest draws of any route, and no route wins "
                                   "whatever the draws; explored " +
                                       explored + ", the whole reachable space\n"
                                 : "; explored " + explored + " before the budget ran out\n");
    } else {
      // complete is not tested here: the wording relies on a second pass having run whenever the
      // first search ran out of budget without a win.
      report += "no win: explored the whole reachable space, " + explored + ", and none is won\n";
    }
  } else {
    // After a second pass, full_states counts the search with every command and states the one
    // that never drops. Swapping them would credit the wrong search.
    const std::string first = "  The search with every command explored " +
                              Plural(result.full_states, "state", "states") +
                              " before its budget ran out: no route of " +
                              std::to_string(result.no_win_within) + " commands or fewer wins.\n";
    if (result.won && !result.route_sure) {
      report += "won only with luck: " + luck + "; the search that never drops found none within " +
                std::to_string(max_states) + " states\n" + first;
    } else if (result.won) {
      // If no route of 7 commands or fewer wins, a winning route of 8 must be the shortest. One of
      // 9 leaves length 8 open, so it may only be called the shortest that drops nothing.
      const bool proven = result.route.size() == result.no_win_within + 1;
      report += "won in " + Plural(result.route.size(), "command", "commands") +
                (proven ? ", the shortest route" : ", the shortest route that drops nothing") +
                "; the search that never drops explored " + explored + "\n" + first;
      if (!proven)
        report +=
            "  Not proven: that no shorter route wins, with or without luck, and which states "
            "are dead ends.\n";
    } else if (result.second_complete) {
      // Even with the drop-free states exhausted, a win that needs a drop remains possible, hence
      // "no win found" and not "no win".
      report += "no win found within " + std::to_string(max_states) + " states; explored " +
                std::to_string(result.full_states) + " with every command, then all " +
                std::to_string(result.states) +
                " states reachable without dropping anything, "
                "none of them won\n" +
                first;
    } else {
      report += "no win found within " + std::to_string(max_states) + " states; explored " +
                std::to_string(result.full_states) + " with every command and " +
                std::to_string(result.states) + " without dropping anything\n" + first;
    }
  }
  report += "  " + Plural(result.vocabulary, "command", "commands") + " tried from every state\n";
  // From here to the deadly places, a zero count leaves its line out, so the report mentions only
  // what occurred.
  if (result.chance_steps > 0)
    report += "  " + Plural(result.chance_steps, "command rests", "commands rest") +
              " on a random draw, each outcome followed\n";
  if (result.random_steps > 0)
    report += "  " + Plural(result.random_steps, "command was", "commands were") +
              " not followed: the outcome rests on a random draw\n";
  if (result.game_overs > 0)
    report += "  " + Plural(result.game_overs, "outcome ends", "outcomes end") +
              " the game: a death without resurrection\n";
  if (result.failures > 0)
    report += "  " + Plural(result.failures, "command stops", "commands stop") +
              " the game with a failure\n";
  if (result.death_states > 0)
    report += "  " + Plural(result.death_states, "state is", "states are") + " in a deadly place\n";
  const SolveReductions& cut = result.reductions;
  // A state size of 0 leaves out the whole paragraph, whatever the other counts hold.
  if (cut.state_bytes > 0)
    report +=
        "  " + std::to_string(cut.state_bytes) + " bytes a state; " +
        Plural(static_cast<std::uint64_t>(cut.inert_objects), "inert object", "inert objects") +
        ", " +
        Plural(static_cast<std::uint64_t>(cut.still_objects), "still object", "still objects") +
        ", " + Plural(static_cast<std::uint64_t>(cut.idle_flags), "idle flag", "idle flags") +
        ", " + Plural(static_cast<std::uint64_t>(cut.zoned_places), "place", "places") +
        " whose floor counts as another's, " + std::to_string(cut.walked_places) +
        " where the player counts as standing at another; " +
        Plural(cut.idle_commands_skipped, "command", "commands") +
        " not played where they could change nothing\n";

  // Verdicts are printed only for a finished search, since an unexplored state could still lead
  // from a seemingly lost one to a win.
  if (result.complete && result.start != Verdict::kUnknown &&
      result.sure_states + result.lucky_states + result.dead_end_states > 0) {
    report += "Verdicts of the states where play waits: " + std::to_string(result.sure_states) +
              " sure, " + std::to_string(result.lucky_states) + " lucky, " +
              std::to_string(result.dead_end_states) + " lost.\n";
    // An empty lucky_route means that play needs luck from the very start, which is why it prints
    // as the new game itself.
    if (result.lucky_found) {
      std::vector<std::string> changed;
      for (const StateChange& change : result.lucky_change)
        changed.push_back(Change(image, change));
      report += "Lucky: " + Plural(result.lucky_states, "state", "states") +
                " from which a win needs a draw to go one way; the shortest way into one: " +
                (result.lucky_route.empty() ? std::string("the new game itself")
                                            : Joined(result.lucky_route, ", ")) +
                "\n";
      if (!changed.empty()) report += "    changed: " + Joined(changed, "; ") + "\n";
    }
  }
  // The verdict of the start comes first, and a lucky start counts as winnable. Only when it is
  // unknown does the route found decide.
  const bool winnable =
      result.start == Verdict::kUnknown ? result.won : result.start != Verdict::kLost;
  // An adventure explored in full that cannot be won gets no dead-end text: every state would be
  // one, and the outcome at the top already says that none is won.
  if (!result.complete) {
    report +=
        "The dead ends are not known, and what was never reached is only what the "
        "searches did not reach: neither explored every reachable state.\n";
  } else if (winnable && result.dead_ends.empty()) {
    report += "No dead ends: the game can be won from every reachable state.\n";
  } else if (winnable) {
    report += "Dead ends: " + Plural(result.dead_end_states, "state", "states") +
              " from which no win is reachable, entered " +
              Plural(result.dead_ends.size(), "way:\n", "ways:\n");
    std::size_t shown = 0;
    for (const DeadEnd& dead_end : result.dead_ends) {
      // The comparison sees the count before this entry, so 30 ways print and the 31st becomes the
      // summary: 35 ways end with "5 more ways".
      if (shown++ == kDeadEndsShown) {
        report += "  ... and " +
                  Plural(result.dead_ends.size() - kDeadEndsShown, "more way", "more ways") + "\n";
        break;
      }
      std::vector<std::string> lost;
      for (const StateChange& change : dead_end.lost) lost.push_back(Change(image, change));
      report += "  after " + Plural(dead_end.route.size(), "command", "commands") + ": " +
                Joined(dead_end.route, ", ") + "\n";
      report += "    lost: " +
                (lost.empty() ? std::string("nothing that the state holds") : Joined(lost, "; ")) +
                " (" + Plural(dead_end.steps, "such step", "such steps") + ")\n";
    }
  }

  // An unfinished search cannot claim "never" outright, so each list title is then limited to the
  // budget.
  const std::string within = result.complete ? "" : " within the budget";
  const auto list = [&](std::string_view title, const std::vector<std::string>& names) {
    if (names.empty()) return;
    // The end of the copied range is capped at the list's own length. With 23 names, 20 are
    // printed, followed by "and 3 more".
    std::vector<std::string> shown(
        names.begin(),
        names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kNamesShown)));
    if (names.size() > kNamesShown)
      shown.push_back("and " + std::to_string(names.size() - kNamesShown) + " more");
    report += std::string(title) + within + ": " + Joined(shown, ", ") + "\n";
  };
  const auto places = NotReached(image, Section::kPlace, result.place_reached);
  const auto objects = NotReached(image, Section::kObject, result.object_met);
  const auto rules = NotReached(image, Section::kRule, result.rule_done);
  list("Places never reached", places);
  list("Objects never met (never carried, never where the player is)", objects);
  list("Rules never done (the flag never leaves its new-game value)", rules);
  // Empty lists print nothing, so this sentence stands in when all three are empty.
  if (places.empty() && objects.empty() && rules.empty())
    report += result.complete ? "Every place is reached, every object met and every rule done.\n"
                              : "The searches reached every place, met every object and did "
                                "every rule.\n";
  return report;
}

}  // namespace fablemoor::authoring
