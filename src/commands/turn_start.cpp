/*
 * Carries a turn from its opening checks to a dispatched command. The checks come first, so a won
 * game or a deadly place ends the turn with no command read. After them the typed line travels
 * through the game state: SplitCommand stores its words there and Dispatch takes them from there.
 */
#include "commands/turn_start.h"

#include "commands/dispatch.h"
#include "commands/finale_check.h"
#include "console/console.h"
#include "console/hot_keys.h"
#include "display/place_display.h"
#include "lookup/place_index.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

constexpr int kPromptColour = 14;
constexpr int kTypingColour = 11;

std::int16_t CountCarried(const GameState& state) {
  return static_cast<std::int16_t>(CountObjectsAt(state, Carried));
}

// Reads until a line holds more than blanks; upper-cased, trailing blanks removed.
std::string ReadCommandLine(Game& game) {
  LineKindScope command(game.console, LineKind::kCommand);
  for (;;) {
    game.state.CarriedCount = CountCarried(game.state);
    game.console.SetColour(kTypingColour);
    std::string line = game.console.ReadLine();
    UpperCaseInPlace(line);
    // For a line of blanks the search gives npos, npos + 1 wraps to 0 and everything is erased, so
    // the loop reads again.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) return line;
  }
}

}  // namespace

std::string FourCharacterPrefix(std::string_view word) {
  std::string prefix(word.substr(0, 4));
  prefix.resize(4, ' ');
  return prefix;
}

void SplitCommand(GameState& state, std::string line) {
  state.InputLine = std::move(line);
  const std::size_t blank = state.InputLine.find(' ');
  if (blank == std::string::npos) {
    state.Verb = state.InputLine;
    state.Noun.clear();
  } else {
    state.Verb.assign(state.InputLine, 0, blank);
    // Further blanks stay in the noun: "GET  LAMP" with two blanks gives " LAMP", which TurnStart
    // refuses.
    state.Noun.assign(state.InputLine, blank + 1);
  }
  state.VerbPrefix.assign(state.Verb, 0, 4);
  state.VerbPrefix.resize(4, ' ');  // as FourCharacterPrefix gives it
}

Stage TurnStart(Game& game) {
  LightCheck(game);
  FinaleCheck(game);
  if (game.state.GameWon == 1) return Stage::kEnd;
  game.console.SetColour(kPromptColour);
  if (game.adventure.PlaceDeadly[PlaceIndex(game.state.Here)]) return Stage::kDeath;
  game.console.EndLine();
  game.console.WriteItem("What now ? ");
  std::string line = ReadCommandLine(game);
  // A hot key leaves the read by exception, skipping this and the split.
  game.flow.CommandRead();
  game.console.SetColour(game.state.TextColour);
  SplitCommand(game.state, std::move(line));
  if (game.state.Noun.find(' ') != std::string::npos) {
    game.console.WriteLine("Stick to simple one or two word commands");
    return Stage::kTurnStart;
  }
  return Dispatch(game);
}

}  // namespace fablemoor
