/*
 * Describes the current place in two steps: VisitPlace updates the game state and decides what to
 * show, then PrintPlace writes it without changing that state. FullPlaceDisplay runs both and goes
 * on to ListingStage unless the place is dark. DarkWithoutLight trusts HaveLight as the last
 * LightCheck left it.
 */
#include "display/place_display.h"

#include <cstdlib>

#include "console/console.h"
#include "model/conversions.h"
#include "model/rule_places.h"

namespace fablemoor {

void MakeHereNonNegative(GameState& state) {
  state.Here = static_cast<std::int16_t>(std::abs(static_cast<int>(state.Here)));
}

void LightCheck(Game& game) {
  const Adventure& adventure = game.adventure;
  game.state.HaveLight = 0;
  for (int k = 0; k < adventure.LightSourceCount; ++k)
    if (game.state.ObjectPlace[adventure.LightSources[static_cast<std::size_t>(k)]] == Carried)
      game.state.HaveLight = 1;
}

bool DarkWithoutLight(const Game& game) {
  return game.adventure.PlaceDark[PlaceIndex(game.state.Here)] && game.state.HaveLight == 0;
}

namespace {

void PrintIfNotEmpty(Console& console, std::string_view text) {
  if (!text.empty()) console.WriteLine(text);
}

}  // namespace

PlaceView VisitPlace(Game& game) {
  GameState& state = game.state;
  // The light check has to precede the darkness test below, and Here must lose its sign before it
  // becomes a table index.
  LightCheck(game);
  MakeHereNonNegative(state);
  PlaceView view;
  view.place = PlaceIndex(state.Here);
  if (state.Visited[view.place] == 0) state.Score = ToInteger(state.Score + 1.0);
  view.dark = DarkWithoutLight(game);
  // Mode 3 gives the long text until the place is marked visited, so this must read the mark
  // before the next line sets it.
  view.short_form = state.TextMode == 2 || (state.TextMode == 3 && state.Visited[view.place] == 1);
  // A place seen only in the dark stays unmarked, so a later visit with light still counts as the
  // first.
  if (!view.dark) state.Visited[view.place] = 1;
  return view;
}

void PrintPlace(const Adventure& adventure, Console& console, const PlaceView& view) {
  if (view.dark) {
    console.WriteLine("It is dark here");
  } else if (view.short_form) {
    console.WriteLine(adventure.Place(view.place, PlaceLine::kShort));
  } else {
    for (int k = Line(PlaceLine::kLong1); k <= Line(PlaceLine::kLong5); ++k)
      PrintIfNotEmpty(console, adventure.Place(view.place, static_cast<PlaceLine>(k)));
  }
}

Stage FullPlaceDisplay(Game& game) {
  game.console.SetColour(game.state.TextColour);
  const PlaceView view = VisitPlace(game);
  PrintPlace(game.adventure, game.console, view);
  return view.dark ? Stage::kTurnStart : ListingStage(game);
}

Stage ListingStage(Game& game) {
  const Adventure& adventure = game.adventure;
  const GameState& state = game.state;
  ForEachRuleNaming(adventure, state.Here, [&](int r) {
    const RuleRecord& rule = adventure.RuleField[r];
    // A flag other than 0 or 1 prints neither pair of texts.
    if (state.RuleFlag[r] == 1) {
      PrintIfNotEmpty(game.console, Field(rule, RuleLine::kOnText1));
      PrintIfNotEmpty(game.console, Field(rule, RuleLine::kOnText2));
    } else if (state.RuleFlag[r] == 0) {
      PrintIfNotEmpty(game.console, Field(rule, RuleLine::kOffText1));
      PrintIfNotEmpty(game.console, Field(rule, RuleLine::kOffText2));
    }
  });
  ForEachObjectAt(state, state.Here, [&](int o) {
    game.console.WriteItem("There is ");
    game.console.WriteItem(adventure.Object(o, ObjectLine::kDescription));
    game.console.WriteItem(" here.");
    game.console.EndLine();
  });
  return Stage::kTurnStart;
}

}  // namespace fablemoor
