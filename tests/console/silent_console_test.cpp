// The silent console of the tools that play an adventure: one prepared line
// per Give, then MoreInputWanted; every wait for a key answered at once.
#include "console/silent_console.h"

#include <gtest/gtest.h>

#include "console/hot_keys.h"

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

// For the search: yes to a death's question, then no to playing again; a
// command line asked for without a Give still wants more, and a Give starts
// afresh. Without the mode the question wants more input too.
TEST(SilentConsole, AnswersADeathsQuestionsWhenAsked) {
  SilentConsole console(/*answers_death=*/true);
  console.GiveNothing();
  EXPECT_THROW(console.ReadLine(), MoreInputWanted);
  {
    LineKindScope answer(console, LineKind::kAnswer);
    EXPECT_EQ(console.ReadLine(), "Y");
  }
  EXPECT_EQ(console.ReadLine(), "N");
  console.Give("LOOK");
  EXPECT_EQ(console.ReadLine(), "LOOK");
  EXPECT_THROW(console.ReadLine(), MoreInputWanted);
  SilentConsole plain;
  LineKindScope answer(plain, LineKind::kAnswer);
  EXPECT_THROW(plain.ReadLine(), MoreInputWanted);
}

}  // namespace
}  // namespace fablemoor
