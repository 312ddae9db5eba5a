// One running game: the loaded adventure, the changing state, the console it
// talks to, the random generator, and the stages control passes between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

struct Game {
  Game(const Adventure& adventure_in, Console& console_in, GameOptions options_in = {})
      : adventure(adventure_in), console(console_in), options(options_in) {}

  const Adventure& adventure;
  Console& console;
  GameOptions options;
  GameState state;
  RandomSource random;
  // The path of the loaded adventure database, so that nothing overwrites it.
  std::string adventure_path;
  // Set by the first SAVE or LOAD: from then on a failure resumes at the turn start.
  bool trap_armed = false;
  // Counts the command lines read, so that the trap can tell a failure that
  // comes again before any new command from one in a later command.
  std::uint64_t commands_read = 0;
};

}  // namespace fablemoor
