#include "commands/info_commands.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/dispatch.h"
#include "console/console.h"
#include "display/introduction.h"
#include "lookup/place_index.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// The help screen around its list of verbs, which comes from the dispatch table.
constexpr std::string_view kHelpHead[] = {
    "Some of the more important commands are:",
    "",
    "      *TEXT <n> - change length of descriptions",
    "LOAD <filename> - load a previously saved game",
    "SAVE <filename> - save the game at current position",
    "           QUIT - exit from adventure",
    "        *COLOUR - change colour of descriptive text",
    "",
};
constexpr std::string_view kHelpTail[] = {
    "",
    "(These are not the only commands)",
    "",
};

constexpr std::string_view kDescriptionLengthText[] = {
    "",
    "*TEXT x - change length of descriptions",
    "",
    "Where x is a value 1-3",
    " 1 - Full description everytime",
    " 2 - Short descriptions",
    " 3 - Full description when entering place for first time",
    "",
    "x is now set to 1",
};

constexpr int kFallbackTextMode = 1;
constexpr int kFallbackTextColour = 2;  // green, not the starting white

// The setting a command asks for: the leading number of its noun, rounded to
// the nearest integer. A number beyond the 16-bit range is returned as 0,
// which no setting accepts, so it gets the same answer as any invalid value.
std::int16_t Parameter(const std::string& noun) {
  return ToIntegerInRange(NumericValue(noun)).value_or(0);
}

void WriteLines(Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) console.WriteLine(line);
}

}  // namespace

Stage HelpScreen(Game& game) {
  static const std::vector<std::string> verbs = HelpVerbLines();
  WriteLines(game.console, kHelpHead);
  for (const std::string& line : verbs) game.console.WriteLine(line);
  WriteLines(game.console, kHelpTail);
  return Stage::kTurnStart;
}

Stage IntroductionScreen(Game& game) {
  ShowIntroduction(game.adventure, game.console);
  game.console.EndLine();
  return Stage::kTurnStart;
}

// One non-empty hint line is enough to show both.
Stage HintLines(Game& game) {
  const int here = PlaceIndex(game.state.Here);
  const std::string_view first = game.adventure.Place(here, PlaceLine::kHint1);
  const std::string_view second = game.adventure.Place(here, PlaceLine::kHint2);
  if (first.empty() && second.empty()) {
    game.console.WriteLine("sorry, I can suggest nothing");
  } else {
    game.console.WriteLine(first);
    game.console.WriteLine(second);
  }
  return Stage::kTurnStart;
}

Stage ShowScore(Game& game) {
  game.console.WriteItem("You score is");
  game.console.WriteItem(ScreenNumber(game.state.Score));  // one item: sign, digits, blank
  game.console.WriteItem("points.");
  game.console.EndLine();
  return Stage::kTurnStart;
}

Stage SetDescriptionLength(Game& game) {
  game.state.TextMode = Parameter(game.state.Noun);
  if (game.state.TextMode < 1 || game.state.TextMode > 3) {
    WriteLines(game.console, kDescriptionLengthText);
    game.state.TextMode = kFallbackTextMode;
  }
  return Stage::kTurnStart;
}

// The new colour shows from the next reply on; the explanation of an invalid
// one is still in the previous colour.
Stage SetTextColour(Game& game) {
  game.state.TextColour = Parameter(game.state.Noun);
  if (game.state.TextColour < 1 || game.state.TextColour > 15) {
    game.console.EndLine();
    game.console.WriteLine("*COLOUR / *COL - requires a parameter 1-15");
    game.state.TextColour = kFallbackTextColour;
  }
  return Stage::kTurnStart;
}

}  // namespace fablemoor
