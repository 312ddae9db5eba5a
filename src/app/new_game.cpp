/*
 * Prepares a fresh game: seeds the random generator, shows the introduction, resets the state and
 * puts each object in its starting place, then hands over to the full display of place 1. An
 * adventure without a short description for place 1 ends before anything is shown.
 */
#include "app/new_game.h"

#include <ctime>

#include "console/console.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

std::uint32_t SecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void ShowIntroduction(const Adventure& adventure, Console& console) {
  console.SetColour(15, 1, 1);
  console.ClearScreen();
  for (int k = 1; k <= IntroLineCount; ++k)
    if (!adventure.IntroText[k].empty()) console.WriteLine(adventure.IntroText[k]);
  console.SetColour(15);
  console.EndLine();
}

}  // namespace

void PlaceObjectsForNewGame(const Adventure& adventure, GameState& state) {
  for (int o = 1; o <= ObjectCount; ++o) {
    const ObjectRecord& object = adventure.ObjectField[o];
    const auto number = [&](ObjectLine line) { return NumericValue(Field(object, line)); };
    std::int16_t& place = state.ObjectPlace[o];
    place = Nowhere;
    if (number(ObjectLine::kAppearRule) == 0) place = IntegerValue(Field(object, ObjectLine::kPlace));
    // A place of 0 or less lets the link decide, and it overwrites what was just stored: place -1
    // without a link rule ends at the link place.
    if (number(ObjectLine::kPlace) <= 0) {
      const double link = number(ObjectLine::kLinkRule);
      if (link == 0) {
        place = IntegerValue(Field(object, ObjectLine::kLinkPlace));
      } else {
        // A link to a rule outside the table never holds.
        const std::int16_t* flag = SlotOrNull(state.RuleFlag, ToInteger(link));
        if (flag != nullptr && *flag == number(ObjectLine::kLinkSense))
          place = IntegerValue(Field(object, ObjectLine::kLinkPlace));
      }
    }
  }
}

Stage NewGame(Game& game) {
  const Adventure& adventure = game.adventure;
  GameState& state = game.state;
  if (adventure.Place(1, PlaceLine::kShort).empty()) return Stage::kEnd;
  game.random.Seed(game.options.seed ? *game.options.seed : SecondsSinceMidnight());
  ShowIntroduction(adventure, game.console);
  state.Score = 0;
  state.TextMode = 1;
  state.TextColour = 15;
  state.CarriedCount = 0;
  // The flags must be cleared before the objects are placed, since links read them: at the start a
  // sense of 0 holds and 1 does not.
  state.RuleFlag.fill(0);
  PlaceObjectsForNewGame(adventure, state);
  state.Here = 1;
  return Stage::kFullDisplay;
}

}  // namespace fablemoor
