// The game's one generator of uniform numbers in [0, 1), shared by movement in
// the dark and resurrection. The same seed gives the same draws everywhere.
// Every use of a draw asks one question, whether it comes out above a
// threshold, so each draw has two outcomes; the solver's games either refuse
// every draw or take the outcomes from a script, to follow each of them.
#pragma once

#include <cstdint>
#include <exception>
#include <random>
#include <vector>

namespace fablemoor {

// Raised by a draw from a source that refuses draws.
class DrawRefused : public std::exception {
 public:
  const char* what() const noexcept override { return "random draw refused"; }
};

class RandomSource {
 public:
  // Where the generator stands: the seed it was given and the draws since,
  // which is all it takes to put it back (a saved game goes on with the same
  // draws it would have had).
  struct Position {
    std::uint32_t seed = std::mt19937::default_seed;
    std::uint64_t draws = 0;
    bool operator==(const Position&) const = default;
  };

  void Seed(std::uint32_t seed) {
    engine_.seed(seed);
    position_ = {seed, 0};
  }
  // 32 random bits scaled into [0, 1), independent of the standard library's
  // distributions, which differ between implementations.
  double Draw() {
    if (refuse_draws_) throw DrawRefused();
    ++position_.draws;
    return static_cast<double>(engine_()) * (1.0 / 4294967296.0);
  }
  // Whether a draw comes out above `threshold`: Draw() > threshold, or the
  // next outcome of the script, false once the script has run out.
  bool DrawAbove(double threshold) {
    if (script_ != nullptr) {
      const std::size_t k = script_position_++;
      return k < script_->size() && (*script_)[k];
    }
    return Draw() > threshold;
  }
  // From now on every draw raises DrawRefused instead of giving a number.
  void RefuseDraws() { refuse_draws_ = true; }
  // From now on DrawAbove gives the outcomes of `script` in order, then false;
  // nullptr ends the script. The script must outlive its use.
  void Script(const std::vector<bool>* script) {
    script_ = script;
    script_position_ = 0;
  }
  // The draws asked for since the script was set, within it or past it.
  std::size_t ScriptTaken() const { return script_position_; }

  const Position& Where() const { return position_; }
  // Seeds with the position's seed and skips its draws.
  void MoveTo(const Position& position) {
    Seed(position.seed);
    engine_.discard(position.draws);
    position_.draws = position.draws;
  }

 private:
  const std::vector<bool>* script_ = nullptr;
  std::size_t script_position_ = 0;
  std::mt19937 engine_;
  Position position_;
  bool refuse_draws_ = false;
};

}  // namespace fablemoor
