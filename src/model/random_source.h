// The game's one generator of uniform numbers in [0, 1), shared by movement in
// the dark and resurrection. The same seed gives the same draws everywhere.
#pragma once

#include <cstdint>
#include <random>

namespace fablemoor {

class RandomSource {
 public:
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // 32 random bits scaled into [0, 1), independent of the standard library's
  // distributions, which differ between implementations.
  double Draw() { return static_cast<double>(engine_()) * (1.0 / 4294967296.0); }

 private:
  std::mt19937 engine_;
};

}  // namespace fablemoor
