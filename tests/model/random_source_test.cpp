// The generator's position: a source moved to where another stands draws
// what that one draws next.
#include "model/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace fablemoor {
namespace {

std::vector<double> NextDraws(RandomSource& source, int count) {
  std::vector<double> draws;
  for (int k = 0; k < count; ++k) draws.push_back(source.Draw());
  return draws;
}

TEST(RandomSource, AMovedSourceDrawsWhatTheOriginalDrawsNext) {
  for (const int drawn : {0, 1, 5, 700}) {  // past the generator's 624-word block too
    SCOPED_TRACE(drawn);
    RandomSource original;
    original.Seed(4000000000u);
    NextDraws(original, drawn);
    const RandomSource::Position position = original.Where();
    EXPECT_EQ(position, (RandomSource::Position{4000000000u, static_cast<std::uint64_t>(drawn)}));
    RandomSource moved;
    moved.Seed(3);
    moved.Draw();
    moved.MoveTo(position);
    EXPECT_EQ(moved.Where(), position);
    EXPECT_EQ(NextDraws(moved, 10), NextDraws(original, 10));
  }
}

}  // namespace
}  // namespace fablemoor
