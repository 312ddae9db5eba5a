#include "commands/dispatch.h"

#include "console/console.h"

namespace fablemoor {

// Temporary: until the built-in command words exist, QUIT ends the program and
// every other command is not understood.
Stage Dispatch(Game& game) {
  if (game.state.Verb == "QUIT") return Stage::kEnd;
  game.console.WriteLine("Sorry, I dont understand you.");
  return Stage::kTurnStart;
}

}  // namespace fablemoor
