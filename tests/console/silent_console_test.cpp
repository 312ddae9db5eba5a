// The silent console of the tools that play an adventure: one prepared line
// per Give, then MoreInputWanted; every wait for a key answered at once.
#include "console/silent_console.h"

#include <gtest/gtest.h>

namespace fablemoor {
namespace {

TEST(SilentConsole, HandsOverOneLineThenWantsMore) {
  SilentConsole console;
  console.WriteLine("nothing shows");
  EXPECT_THROW(console.ReadLine(), MoreInputWanted);
  EXPECT_EQ(console.Reads(), 1);
  console.Give("TAKE LAMP");
  EXPECT_EQ(console.Reads(), 0);
  EXPECT_EQ(console.ReadLine(), "TAKE LAMP");
  EXPECT_THROW(console.ReadLine(), MoreInputWanted);
  EXPECT_EQ(console.Reads(), 2);
  console.Give("LOOK");
  console.GiveNothing();
  EXPECT_THROW(console.ReadLine(), MoreInputWanted);
  EXPECT_EQ(console.WaitKey(), ' ');
  EXPECT_EQ(console.PollKey(), std::nullopt);
}

}  // namespace
}  // namespace fablemoor
