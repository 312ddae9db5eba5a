/*
 * Explores a small adventure by playing it on the engine and judges each state found. The
 * constructor starts from a new game, plays the commands from each waiting state, numbers the
 * states reached and then works out the verdicts from the recorded moves. Play does the engine
 * work, running a command once for each combination of draws. The vectors of states, kinds, moves
 * and verdicts share one index, which the map gives for a state's key. Walks along a route replay
 * commands on the engine and look up the resulting states in that map.
 */
#include "reference_solver.h"

#include <algorithm>
#include <stdexcept>

#include "commands/turn_start.h"
#include "console/silent_console.h"
#include "model/failure.h"
#include "model/game.h"
#include "play/main_flow.h"

namespace fablemoor::testing {

// Two states with equal keys count as one. Fields such as Score and TextColour are not in the key,
// so states that differ only there share an index, and the one found first is kept.
ReferenceSearch::Key ReferenceSearch::KeyOf(const PlayState& state) {
  Key key;
  key.reserve(2 + ObjectCount + RuleCount);
  key.push_back(state.Here);
  key.push_back(state.PreviousPlace);
  for (int o = 1; o <= ObjectCount; ++o) key.push_back(state.ObjectPlace[o]);
  for (int r = 1; r <= RuleCount; ++r) key.push_back(state.RuleFlag[r]);
  return key;
}

std::vector<std::optional<PlayState>> ReferenceSearch::Play(const PlayState& from,
                                                            const std::string* command) const {
  SilentConsole console(/*answers_death=*/true);
  Game game(adventure_, console, GameOptions{0});
  std::vector<std::optional<PlayState>> outcomes;
  // Each run takes the draws of its script, and false for every draw past
  // it; each of those draws coming out true is another run still to play.
  std::vector<std::vector<bool>> scripts(1);
  // Suppose a command takes two draws. The empty script plays false, false and adds {true} and
  // {false, true}; {true} then adds {true, true}, and the other two add nothing. That makes four
  // runs, one for each combination.
  while (!scripts.empty()) {
    const std::vector<bool> script = std::move(scripts.back());
    scripts.pop_back();
    // The whole state is reset first, because the assignment below fills only the PlayState part
    // and the rest would carry over from the run before.
    game.state = GameState{};
    static_cast<PlayState&>(game.state) = from;
    game.random.Script(&script);
    if (command != nullptr)
      console.Give(*command);
    else
      console.GiveNothing();
    std::optional<PlayState> outcome;
    try {
      Stage stage = TurnStart(game);
      for (;;) {
        stage = EnterStagesUpToInput(game, stage);
        // The outcome is taken before that turn start is run, so arriving in a deadly place is a
        // state of its own, and its death sequence is a separate move.
        if (stage == Stage::kTurnStart) {
          outcome = game.state;
          break;
        }
        if (stage != Stage::kDeath) break;  // the game is over
        stage = EnterStage(game, Stage::kDeath);
      }
    } catch (const Failure&) {
      // A failure stops the game: no state to go on from.
    }
    const std::size_t taken = game.random.ScriptTaken();
    if (taken > 20) throw std::runtime_error("reference search: too many draws in one command");
    // Draws inside the script were branched on by the run that made it; starting at its size keeps
    // a combination from being played twice.
    for (std::size_t k = script.size(); k < taken; ++k) {
      std::vector<bool> other(script.begin(), script.end());
      other.resize(k, false);
      other.push_back(true);
      scripts.push_back(std::move(other));
    }
    outcomes.push_back(outcome);
  }
  return outcomes;
}

// Runs just the turn start with no input to give: asking for a line means that play waits, and the
// stage returned tells a win from a death.
ReferenceSearch::Kind ReferenceSearch::KindOf(const PlayState& state) const {
  SilentConsole console;
  Game game(adventure_, console, GameOptions{0});
  static_cast<PlayState&>(game.state) = state;
  const std::vector<bool> no_draws;
  game.random.Script(&no_draws);
  console.GiveNothing();
  try {
    const Stage stage = TurnStart(game);
    if (stage == Stage::kEnd && game.state.GameWon == 1) return Kind::kWon;
    if (stage == Stage::kDeath) return Kind::kDying;
    throw std::runtime_error("reference search: a turn start that neither reads nor ends");
  } catch (const MoreInputWanted&) {
    return Kind::kWaits;
  }
}

// Throws for a state the constructor did not reach, which can happen when a command outside its
// list is played.
std::size_t ReferenceSearch::Index(const PlayState& state) const {
  const auto found = index_.find(KeyOf(state));
  if (found == index_.end()) throw std::logic_error("reference search: a state it never found");
  return found->second;
}

ReferenceSearch::ReferenceSearch(const Adventure& adventure, std::vector<std::string> commands,
                                 std::size_t max_states)
    : adventure_(adventure), commands_(std::move(commands)) {
  const auto add = [&](const PlayState& state) {
    // The new index is the size before the push, so the pushes below must stay in step with the
    // map.
    const auto [at, inserted] = index_.try_emplace(KeyOf(state), states_.size());
    if (inserted) {
      if (states_.size() >= max_states)
        throw std::runtime_error("reference search: more states than it was given room for");
      states_.push_back(state);
      kinds_.push_back(KindOf(state));
    }
    return at->second;
  };
  {
    SilentConsole console;
    Game game(adventure_, console, GameOptions{0});
    const std::vector<bool> no_draws;
    game.random.Script(&no_draws);
    console.GiveNothing();
    if (EnterStagesUpToInput(game, EnterStage(game, Stage::kNewGame)) != Stage::kTurnStart)
      throw std::runtime_error("reference search: a new game does not reach its turn start");
    add(game.state);
  }
  // The list grows while it is walked, as add appends new states; the loop ends once each state
  // has been played and nothing new turned up.
  for (std::size_t s = 0; s < states_.size(); ++s) {
    // Won states get an empty entry too, which keeps moves_ aligned with states_.
    moves_.emplace_back();
    if (kinds_[s] == Kind::kWon) continue;
    // This is a copy, because add may reallocate states_ while the outcomes are recorded.
    const PlayState from = states_[s];
    const auto record = [&](const std::vector<std::optional<PlayState>>& outcomes) {
      std::vector<std::optional<std::size_t>> move;
      for (const std::optional<PlayState>& outcome : outcomes)
        move.push_back(outcome ? std::optional<std::size_t>(add(*outcome)) : std::nullopt);
      moves_[s].push_back(std::move(move));
    };
    if (kinds_[s] == Kind::kDying) {
      record(Play(from, nullptr));
      continue;
    }
    for (const std::string& command : commands_) record(Play(from, &command));
  }

  // Winnable: a won state, or one with a move with an outcome that is winnable.
  const std::size_t count = states_.size();
  // The moves turned around: for each state, the states that lead to it. Winnable then spreads
  // backwards from the won states. A predecessor may be listed twice, but is queued once.
  std::vector<std::vector<std::size_t>> into(count);
  for (std::size_t s = 0; s < count; ++s)
    for (const auto& move : moves_[s])
      for (const auto& outcome : move)
        if (outcome) into[*outcome].push_back(s);
  std::vector<bool> winnable(count, false);
  std::vector<std::size_t> queue;
  for (std::size_t s = 0; s < count; ++s)
    if (kinds_[s] == Kind::kWon) {
      winnable[s] = true;
      queue.push_back(s);
    }
  while (!queue.empty()) {
    const std::size_t t = queue.back();
    queue.pop_back();
    for (const std::size_t s : into[t])
      if (!winnable[s]) {
        winnable[s] = true;
        queue.push_back(s);
      }
  }
  // Sure: the least fixed point of "won, or some move whose every outcome is
  // a sure state"; an outcome that ends the game is never sure.
  std::vector<bool> sure(count, false);
  for (std::size_t s = 0; s < count; ++s) sure[s] = kinds_[s] == Kind::kWon;
  // Only won states start as sure, so states that merely lead to each other in a circle never
  // prove themselves sure. Marks are only ever added, so the passes come to an end.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t s = 0; s < count; ++s) {
      if (sure[s]) continue;
      // Play gives at least one outcome, so no move passes for being empty. A move with outcomes
      // {won, won} makes the state sure; {won, nothing} does not.
      for (const auto& move : moves_[s])
        if (std::all_of(move.begin(), move.end(),
                        [&](const auto& outcome) { return outcome && sure[*outcome]; })) {
          sure[s] = changed = true;
          break;
        }
    }
  }
  // A sure state is also winnable, so sure has to be tested first.
  for (std::size_t s = 0; s < count; ++s)
    verdicts_.push_back(kinds_[s] == Kind::kWon ? ReferenceVerdict::kWon
                        : sure[s]               ? ReferenceVerdict::kSure
                        : winnable[s]           ? ReferenceVerdict::kLucky
                                                : ReferenceVerdict::kLost);
}

bool ReferenceSearch::AnyLostWhereWaiting() const {
  for (std::size_t s = 0; s < States(); ++s)
    if (Waits(s) && verdicts_[s] == ReferenceVerdict::kLost) return true;
  return false;
}

bool ReferenceSearch::AnyLucky() const {
  return std::find(verdicts_.begin(), verdicts_.end(), ReferenceVerdict::kLucky) != verdicts_.end();
}

// Plays the command afresh instead of reading moves_, and gives one entry for each run, so the
// same state can appear more than once.
std::vector<std::optional<std::size_t>> ReferenceSearch::Outcomes(
    std::size_t state, const std::string& command) const {
  std::vector<std::optional<std::size_t>> outcomes;
  for (const std::optional<PlayState>& outcome : Play(states_[state], &command))
    outcomes.push_back(outcome ? std::optional<std::size_t>(Index(*outcome)) : std::nullopt);
  return outcomes;
}

// Each round replaces the dying states by what their death sequences lead to and passes the others
// through, until a round meets none dying. The flag is only ever set here, so it adds up over
// several calls.
std::vector<std::size_t> ReferenceSearch::ThroughDeaths(std::vector<std::size_t> states,
                                                        bool& ended) const {
  for (int round = 0; round < 100; ++round) {
    std::vector<std::size_t> next;
    bool died = false;
    for (const std::size_t s : states) {
      if (kinds_[s] != Kind::kDying) {
        next.push_back(s);
        continue;
      }
      died = true;
      for (const std::optional<PlayState>& outcome : Play(states_[s], nullptr)) {
        if (outcome)
          next.push_back(Index(*outcome));
        else
          ended = true;
      }
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    states = std::move(next);
    if (!died) return states;
  }
  throw std::runtime_error("reference search: deaths without end");
}

// An empty route leaves just state 0 in after. Deaths are resolved before a command and not after
// the last one, so after may still hold dying states.
ReferenceSearch::Walk ReferenceSearch::Follow(const std::vector<std::string>& route) const {
  Walk walk;
  walk.after = {0};
  for (const std::string& command : route) {
    walk.before_last = ThroughDeaths(walk.after, walk.ended);
    // A won state reads no further command, so it drops out here; if all are won, after ends up
    // empty.
    std::erase_if(walk.before_last, [&](std::size_t s) { return kinds_[s] == Kind::kWon; });
    walk.after.clear();
    for (const std::size_t s : walk.before_last)
      for (const std::optional<std::size_t>& outcome : Outcomes(s, command)) {
        if (outcome)
          walk.after.push_back(*outcome);
        else
          walk.ended = true;
      }
    std::sort(walk.after.begin(), walk.after.end());
    walk.after.erase(std::unique(walk.after.begin(), walk.after.end()), walk.after.end());
  }
  return walk;
}

}  // namespace fablemoor::testing
