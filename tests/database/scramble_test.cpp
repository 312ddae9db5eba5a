#include "database/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace fablemoor {
namespace {

// With the constant 250 a character c is stored as 250 - c: characters above
// 250 have no stored form, 237 and 224 would be stored as a CR (13) and as the
// end-of-file mark (26), and 240 as a line feed (10), which only a line's
// first byte may not be.
TEST(Scramble, RefusesWhatNoReaderWouldGiveBack) {
  struct Case {
    std::string line;
    bool storable;
  };
  const Case cases[] = {
      {"take lamp", true}, {"", true},      {"\xfa", true},  {"\xfb", false},    {"a\xed", false},
      {"a\xe0", false},    {"\xf0", false}, {"a\xf0", true}, {"\xec\xee", true}, {"\xdf\xe1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CanScramble(c.line, 250), c.storable);
  }
  EXPECT_TRUE(CanScramble("\xfb", 255));
  EXPECT_FALSE(CanScramble("a", 96));
  EXPECT_TRUE(CanScramble("a", 97));
}

TEST(Scramble, StoresEachCharacterAsTheKeyLessItsCodeAndEndsLinesWithCrLf) {
  EXPECT_EQ(EncodeDatabase({"ab", "", "\xfa"}, 250), std::string("\x99\x98\r\n\r\n\x00\r\n", 9));
}

}  // namespace
}  // namespace fablemoor
