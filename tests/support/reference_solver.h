// A plain search over every state of a small adventure, to check the solver
// against: each state is kept whole (the player's place, the place moved
// from, every object's place, every rule flag), every command of a list is
// played from each on the engine, every draw is followed to both outcomes,
// and the verdicts come straight from their definitions. Nothing is reduced
// or skipped, so it is slow: only for adventures of a few places and objects.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/adventure_model.h"

namespace fablemoor::testing {

enum class ReferenceVerdict {
  kWon,    // the turn start shows the finale
  kSure,   // won, or some command has only sure outcomes (none ending the game)
  kLucky,  // some commands and draws reach a win, but no strategy is sure of it
  kLost,   // no commands and no draws reach a win
};

class ReferenceSearch {
 public:
  // Searches every state reachable from a new game with `commands`; raises
  // std::runtime_error past `max_states` states.
  ReferenceSearch(const Adventure& adventure, std::vector<std::string> commands,
                  std::size_t max_states = 100'000);

  std::size_t States() const { return states_.size(); }
  // State 0 is the new game.
  const PlayState& StateOf(std::size_t state) const { return states_[state]; }
  ReferenceVerdict VerdictOf(std::size_t state) const { return verdicts_[state]; }
  // Play waits for a command there: neither won nor in a deadly place.
  bool Waits(std::size_t state) const { return kinds_[state] == Kind::kWaits; }
  bool Winnable(std::size_t state) const { return verdicts_[state] != ReferenceVerdict::kLost; }
  bool AnyLostWhereWaiting() const;
  bool AnyLucky() const;

  // What typed commands lead to from the new game, each played on the engine
  // from every state the ones before it can lead to, through every draw; a
  // state in a deadly place goes through the death sequence before the next
  // command is read, and a won state goes no further. `ended` tells whether
  // some draw ended the game on the way.
  struct Walk {
    std::vector<std::size_t> before_last;  // the states the last command was typed in
    std::vector<std::size_t> after;        // the states it led to
    bool ended = false;
  };
  Walk Follow(const std::vector<std::string>& route) const;
  // The states one command leads to from a state where play waits (nothing
  // for an outcome that ends the game).
  std::vector<std::optional<std::size_t>> Outcomes(std::size_t state,
                                                   const std::string& command) const;

 private:
  enum class Kind { kWon, kDying, kWaits };
  using Key = std::vector<std::int16_t>;
  static Key KeyOf(const PlayState& state);
  // Every outcome of the command (the death sequence for nullptr) from the
  // state: a state reached, or nothing where the game ended.
  std::vector<std::optional<PlayState>> Play(const PlayState& from,
                                             const std::string* command) const;
  Kind KindOf(const PlayState& state) const;
  std::size_t Index(const PlayState& state) const;  // of a state found
  std::vector<std::size_t> ThroughDeaths(std::vector<std::size_t> states, bool& ended) const;

  const Adventure& adventure_;
  std::vector<std::string> commands_;
  std::vector<PlayState> states_;
  std::vector<Kind> kinds_;
  std::map<Key, std::size_t> index_;
  // By state, by move (each command, or the death): the outcomes.
  std::vector<std::vector<std::vector<std::optional<std::size_t>>>> moves_;
  std::vector<ReferenceVerdict> verdicts_;
};

}  // namespace fablemoor::testing
