// The solver: plays the adventure itself, in-process on silent consoles, with
// every command of its vocabulary from every reachable state, breadth first,
// following a command that draws a random number to each of its outcomes.
// Every state gets a verdict: sure (some commands win whatever the draws),
// lucky (a win needs draws to go one way) or lost (nothing wins: a dead end).
// Every step is the engine's own turn on a copy of the state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "model/adventure_model.h"

namespace fablemoor::authoring {

inline constexpr std::uint64_t DefaultMaxStates = 45'000'000;
inline constexpr std::uint64_t DefaultFullStates = DefaultMaxStates;

struct SolveProgress {
  bool without_drop = false;   // the fallback search, which never drops anything
  std::uint64_t states = 0;    // distinct states found so far
  std::uint64_t expanded = 0;  // states every command was tried from
  int depth = 0;               // commands from the new game to the state being expanded
  double seconds = 0;
};

// The search runs in up to two passes. The first tries every command, follows
// every draw and stores at most `full_states` states (and never more than
// `max_states`); when it explores the whole reachable space its verdicts are
// exact. Else a fallback that never drops an object and follows no draw
// stores at most `max_states`, to find a route the first could not.
struct SolveOptions {
  std::uint64_t max_states = DefaultMaxStates;
  std::uint64_t full_states = DefaultFullStates;
  unsigned threads = 0;  // 0: one per core
  // Commands that cannot change anything in a state are not played there.
  // Off only to check that this changes no answer.
  bool skip_idle_commands = true;
  // Called about once a second once the search has run for a second.
  std::function<void(const SolveProgress&)> progress;
};

enum class Verdict {
  kSure,     // some commands win whatever the draws
  kLucky,    // a win needs at least one draw to go one way
  kLost,     // no commands and no draws can win
  kUnknown,  // the search did not explore enough to tell
};

// One value of the state that a command changed.
struct StateChange {
  enum class What { kPlace, kObject, kRule };
  What what = What::kPlace;
  int slot = 0;  // the object or rule number; 0 for the player's place
  int before = 0;
  int after = 0;
};

// One way into the dead ends: a command (or a draw of it) that takes a state
// from which the game can still be won to one from which it cannot.
struct DeadEnd {
  std::vector<std::string> route;  // the shortest command list that ends with it
  std::vector<StateChange> lost;   // what that last command changed
  std::uint64_t steps = 0;  // the steps into dead ends by the same command with the same change
};

// What makes the space smaller, each keeping every verdict (see the tool's help).
struct SolveReductions {
  int inert_objects = 0;  // objects whose place matters only while carried
  int still_objects =
      0;               // fixed objects that only their link rule moves: the flag gives their place
  int idle_flags = 0;  // rule flags nothing but their own rule reads
  int zoned_places = 0;  // places whose floor counts as the first place of their part of the map
  int walked_places =
      0;  // places where the player counts as standing at another, as the gates stand
  bool previous_place = false;  // the place moved from is kept where a death can read it
  std::uint64_t idle_commands_skipped = 0;  // commands not played: they could change nothing
  std::size_t state_bytes = 0;              // the stored size of one state
};

struct SolveResult {
  bool won = false;                   // a winning route was found
  std::vector<std::string> route;     // the winning command list, when won
  bool route_sure = false;            // it wins whatever the draws
  std::size_t route_draws = 0;        // else: the draws it rests on, the fewest of any route
  Verdict start = Verdict::kUnknown;  // the new game's verdict
  // The route is the shortest of those that drop nothing: it comes from the fallback.
  bool without_drop = false;
  // When the first pass ran out: no route of at most this many commands wins.
  std::size_t no_win_within = 0;
  std::uint64_t states = 0;        // distinct states found by the pass that answers
  std::uint64_t full_states = 0;   // distinct states found by the first pass
  bool complete = false;           // every reachable state was found and expanded
  bool second_pass = false;        // the fallback ran
  bool second_complete = false;    // it explored every state reachable without DROP and draws
  std::uint64_t chance_steps = 0;  // commands whose outcome rests on a draw, each followed
  std::uint64_t random_steps = 0;  // the fallback's such commands, not followed
  std::uint64_t game_overs = 0;    // outcomes of draws that end the game (no resurrection)
  std::uint64_t failures = 0;      // commands that stop the game with a failure
  std::uint64_t death_states = 0;  // states in a deadly place
  std::size_t vocabulary = 0;      // commands tried from every state
  SolveReductions reductions;
  // Only when complete:
  std::uint64_t sure_states = 0;
  std::uint64_t lucky_states = 0;
  std::uint64_t dead_end_states = 0;      // lost states where play waits for a command
  std::vector<std::string> lucky_route;   // the shortest commands into a lucky state
  std::vector<StateChange> lucky_change;  // what the last of them changed
  bool lucky_found = false;
  std::vector<DeadEnd> dead_ends;  // shortest first
  // Indexed by the player's place (0 for none): the lucky states and the
  // dead-end states with the player there, a state counting at every place
  // of the player's part of the map. Empty unless complete.
  std::vector<std::uint64_t> lucky_at;
  std::vector<std::uint64_t> dead_ends_at;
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

// The state after the commands from a new game, played on a silent console
// with every draw refused; nothing when one of them does not end at a turn
// start or rests on a draw.
std::optional<PlayState> StateAfter(const Adventure& adventure,
                                    const std::vector<std::string>& commands);

// The hint for a game at the turn start: the next command of a route from
// `state` that wins whatever the draws (no such route rests on a draw: each
// draw can end the game), searched within `max_states` states: the shortest
// of the routes that drop nothing when there is one, else the shortest.
struct Hint {
  enum class Kind {
    kCommand,   // `command` is the next command of a sure route
    kWon,       // the state is won already
    kLuck,      // no sure route: every way on rests on a draw
    kLost,      // no route wins, whatever the draws
    kTooLarge,  // the search ran out before it could tell
  };
  Kind kind = Kind::kTooLarge;
  std::string command;  // upper case, as typed
};
inline constexpr std::uint64_t DefaultHintStates = 3'000'000;
Hint FindHint(const Adventure& adventure, const PlayState& state,
              std::uint64_t max_states = DefaultHintStates);

// The hint key's line: "Hint: COMMAND", or why there is none.
std::string HintText(const Hint& hint);

}  // namespace fablemoor::authoring
