#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fablemoor {
namespace {

TEST(PlainConsole, WrapsAsTheScreenDoesAndKeepsBlanks) {
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, true);
  console.SetColour(14, 1, 1);
  console.MoveCursor(6, 5);
  console.WriteItem(std::string(60, 'a'));
  console.WriteItem(std::string(30, 'b'));  // does not fit: starts a new line
  console.EndLine();
  console.WriteItem(std::string(80, 'c'));  // a full row, then an empty line
  console.EndLine();
  console.WriteItem("end  ");
  console.EndLine();
  EXPECT_EQ(out.str(), std::string(60, 'a') + "\n" + std::string(30, 'b') + "\n" +
                           std::string(80, 'c') + "\n\nend  \n");
}

TEST(PlainConsole, ReadsFilteredLinesAndEchoesThem) {
  std::istringstream in("take lamp\r\n\tx\x01y\n" + std::string(300, 'z') + "\nlast");
  std::ostringstream out;
  PlainConsole console(in, out, true);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "take lamp");
  EXPECT_EQ(console.ReadLine(), "xy");
  EXPECT_EQ(console.ReadLine(), std::string(255, 'z'));
  EXPECT_EQ(console.WaitKey(), ' ');  // a wait for a key takes one line, without echo
  EXPECT_THROW(console.ReadLine(), InputExhausted);
  EXPECT_EQ(out.str(), "What now ? take lamp\nxy\n" + std::string(80, 'z') + "\n" +
                           std::string(80, 'z') + "\n" + std::string(80, 'z') + "\n" +
                           std::string(15, 'z') + "\n");
}

TEST(PlainConsole, WithoutEchoTheTerminalShowsTheTyping) {
  std::istringstream in("north\n");
  std::ostringstream out;
  PlainConsole console(in, out, false);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "north");
  console.WriteItem("x");
  EXPECT_EQ(out.str(), "What now ? x");
}

}  // namespace
}  // namespace fablemoor
