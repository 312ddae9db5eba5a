// The solver: plays the adventure itself, in-process on a silent console, with
// every command of its vocabulary from every reachable state, breadth first,
// and finds the shortest winning command list, the dead ends and what can never
// be reached. Every step is the engine's own turn on a copy of the state.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "model/adventure_model.h"

namespace fablemoor::authoring {

inline constexpr std::uint64_t DefaultMaxStates = 500'000;
inline constexpr std::uint64_t DefaultFullStates = 20'000;

struct SolveProgress {
  bool without_drop = false;   // the second search, which never drops anything
  std::uint64_t states = 0;    // distinct states found so far
  std::uint64_t expanded = 0;  // states every command was tried from
  int depth = 0;               // commands from the new game to the state being expanded
  double seconds = 0;
};

// The search runs in up to two passes. The first tries every command and
// stores at most `full_states` states (and never more than `max_states`); when
// it explores the whole reachable space, or wins, its answer is exact. Else a
// second pass, which never drops an object, stores at most `max_states`.
struct SolveOptions {
  std::uint64_t max_states = DefaultMaxStates;
  std::uint64_t full_states = DefaultFullStates;
  // Called about once a second once the search has run for a second.
  std::function<void(const SolveProgress&)> progress;
};

// One value of the state that a command changed.
struct StateChange {
  enum class What { kPlace, kObject, kRule };
  What what = What::kPlace;
  int slot = 0;  // the object or rule number; 0 for the player's place
  int before = 0;
  int after = 0;
};

// One way into the dead ends: a command that takes a state from which the game
// can still be won to one from which it cannot.
struct DeadEnd {
  std::vector<std::string> route;  // the shortest command list that ends with it
  std::vector<StateChange> lost;   // what that last command changed
  std::uint64_t steps = 0;  // the steps into dead ends by the same command with the same change
};

struct SolveResult {
  bool won = false;
  std::vector<std::string> route;  // the shortest winning command list, when won
  // The route is the shortest of those that drop nothing: it comes from the second pass.
  bool without_drop = false;
  // When the first pass ran out: no route of at most this many commands wins.
  std::size_t no_win_within = 0;
  std::uint64_t states = 0;        // distinct states found by the pass that answers
  std::uint64_t full_states = 0;   // distinct states found by the first pass
  bool complete = false;           // every reachable state was found and expanded
  bool second_pass = false;        // the second pass ran
  bool second_complete = false;    // it explored every state reachable without DROP
  std::uint64_t random_steps = 0;  // commands not followed: their outcome rests on a draw
  std::uint64_t failures = 0;      // commands that stop the game with a failure
  std::uint64_t death_states = 0;  // states in a deadly place
  std::size_t vocabulary = 0;      // commands tried from every state
  // Only when complete and won:
  std::uint64_t dead_end_states = 0;  // reachable states from which no win is reachable
  std::vector<DeadEnd> dead_ends;     // shortest first
  // Indexed by slot number; true where some state found reaches it. Complete
  // lists only when `complete`.
  std::vector<bool> place_reached;  // the player stood there
  std::vector<bool> object_met;     // it was carried, or lay where the player stood
  std::vector<bool> rule_done;      // its flag left its new-game value
};

// The commands tried from every state, from the dispatch table: the word of
// every handler that moves the player, then the word of every handler that
// changes objects with every object noun (EAT, DROP, TAKE in the table's
// order), then the verb and noun of every action of every rule; each line
// once. Handlers that only show text (EXAMINE), change settings, use files,
// end the game or dispatch again are left out.
std::vector<std::string> SolverVocabulary(const Adventure& adventure,
                                          std::span<const BuiltinWord> table = BuiltinWords());

// Searches from a new game. Raises std::runtime_error when the adventure has
// no place 1, or a state holds values the search cannot store.
SolveResult Solve(const Adventure& adventure, const SolveOptions& options = {});

// Plays the commands from a new game on a silent console, refusing every
// random draw; true when the game is won by the last of them and not before.
bool ReplayWins(const Adventure& adventure, const std::vector<std::string>& route);

}  // namespace fablemoor::authoring
