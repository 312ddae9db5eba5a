#include "commands/exits_listing.h"

#include "console/console.h"
#include "lookup/place_index.h"

namespace fablemoor {

namespace {

// Directions 1..14 are listed; direction 15, Cross, never is.
constexpr int kListedDirections = 14;

// An exit is listed when it leads somewhere and no rule gates it; a
// destination beyond the last place still counts here. Darkness plays no part.
bool Listed(const Game& game, int direction) {
  const int here = PlaceIndex(game.state.Here);
  return game.adventure.ExitTo[here][direction] > 0 &&
         game.adventure.ExitRule[here][direction] == 0;
}

}  // namespace

Stage ListExits(Game& game) {
  Console& console = game.console;
  int last = 0;
  for (int d = 1; d <= kListedDirections; ++d)
    if (Listed(game, d)) last = d;
  if (last == 0) {
    console.WriteLine("There appear to be no obvious exits!");
    return Stage::kTurnStart;
  }
  console.WriteItem("Obvious exits are ");
  for (int d = 1; d <= last; ++d) {
    if (!Listed(game, d)) continue;
    console.WriteItem(DirectionName[d]);
    if (d != last) console.WriteItem(", ");
  }
  console.WriteItem(".");
  console.EndLine();
  return Stage::kTurnStart;
}

}  // namespace fablemoor
