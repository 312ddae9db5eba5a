#include "state/death_sequence.h"

#include "console/console.h"
#include "console/hot_keys.h"

namespace fablemoor {

namespace {

// The first character of the answer line, upper-cased; 0 for an empty answer.
char Answer(Console& console, LineKind kind = LineKind::kOther) {
  LineKindScope answer(console, kind);
  const std::string line = console.ReadLine();
  if (line.empty()) return 0;
  const char first = line[0];
  return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
}

// Carried objects stay where the player last moved from; the player wakes at place 1.
void LeaveBelongings(GameState& state) {
  for (int o = 1; o <= ObjectCount; ++o)
    if (state.ObjectPlace[o] == Carried) state.ObjectPlace[o] = state.PreviousPlace;
  state.Here = 1;
}

Stage PlayAgain(Console& console) {
  for (;;) {
    console.EndLine();
    console.WriteLine("Do you wish to play again ?");
    console.EndLine();
    const char answer = Answer(console);
    if (answer == 'N') return Stage::kEnd;
    if (answer == 'Y') return Stage::kNewGame;
  }
}

}  // namespace

Stage DeathSequence(Game& game) {
  Console& console = game.console;
  char answer = 0;
  do {
    console.EndLine();
    console.WriteLine("You are dead.");
    console.EndLine();
    console.WriteLine("Do you wish me to try and resurrect you ?");
    // Undo may take back the fatal command here, before anything is drawn.
    answer = Answer(console, LineKind::kAnswer);
  } while (answer != 'Y' && answer != 'N');
  if (answer == 'Y') {
    LeaveBelongings(game.state);
    if (game.random.DrawAbove(0.4)) {
      console.WriteLine(
          "You enter into a swirling vortex and after a while the mists begin to clear");
      return Stage::kFullDisplay;
    }
    console.EndLine();
    console.WriteLine("Sorry, but I am unable to revive you.");
  }
  return PlayAgain(console);
}

}  // namespace fablemoor
