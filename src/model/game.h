// One running game: the loaded adventure, the changing state, the console it
// talks to, the random generator, and the stages control passes between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/adventure_model.h"
#include "model/random_source.h"

namespace fablemoor {

class Console;

// The stages of play. Every handler ends by naming the stage that comes next;
// the main flow enters it.
enum class Stage {
  kNewGame,      // set up a new game and describe place 1
  kFullDisplay,  // describe the current place, then the turn start
  kListing,      // the rule texts and objects of the place, then the turn start
  kTurnStart,    // checks, prompt, read and dispatch one command
  kDeath,        // the death sequence
  kEnd,          // the program ends normally
};

struct GameOptions {
  std::optional<std::uint32_t> seed;  // fixed seed for every game; else the time of day
};

// The few things a handler tells the main flow, or asks it, about the run
// around the game: the flow keeps its records (the failure trap, the commands
// read, the database's path) to itself. This base does nothing, for a game
// played without the main flow.
class FlowLink {
 public:
  virtual ~FlowLink() = default;
  // SAVE and LOAD: from now on a failure resumes at the turn start.
  virtual void ArmTrap() {}
  // The turn start has read a command line.
  virtual void CommandRead() {}
  // The path of the loaded adventure database, so that nothing overwrites it;
  // empty when there is none.
  virtual std::string_view AdventurePath() const { return {}; }
};

// The link of a game played without the main flow.
inline FlowLink& NoFlow() {
  static FlowLink none;
  return none;
}

struct Game {
  Game(const Adventure& adventure_in, Console& console_in, GameOptions options_in = {},
       FlowLink& flow_in = NoFlow())
      : adventure(adventure_in), console(console_in), options(options_in), flow(flow_in) {}

  const Adventure& adventure;
  Console& console;
  GameOptions options;
  GameState state;
  RandomSource random;
  FlowLink& flow;
};

}  // namespace fablemoor
