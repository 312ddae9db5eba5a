/*
 * Answers the inventory request and LOOK, both of which test DarkWithoutLight before showing
 * anything. Inventory writes its list itself and ends at the turn start, while Look writes at most
 * one line and leaves the rest to the listing stage it returns.
 */
#include "verbs/inventory_look.h"

#include "display/place_display.h"
#include "lookup/place_index.h"
#include "lookup/reply.h"

namespace fablemoor {

Stage Inventory(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  if (DarkWithoutLight(game)) {
    console.WriteLine("It is too dark to see");
  } else if (state.CarriedCount == 0) {
    console.WriteLine("You are carrying nothing.");
  } else {
    console.WriteLine("You are carrying:");
    ForEachObjectAt(state, Carried, [&](int o) {
      console.WriteLine(game.adventure.Object(o, ObjectLine::kDescription));
    });
  }
  return Stage::kTurnStart;
}

Stage Look(Game& game) {
  GameState& state = game.state;
  MakeHereNonNegative(state);
  if (DarkWithoutLight(game)) {
    game.console.WriteLine("It is dark here");
    return Stage::kTurnStart;
  }
  const std::string_view short_text =
      game.adventure.Place(PlaceIndex(state.Here), PlaceLine::kShort);
  // An empty short text writes no line, yet the listing still follows.
  if (!short_text.empty()) WriteReply(game.console, {"You are ", short_text});
  return Stage::kListing;
}

}  // namespace fablemoor
