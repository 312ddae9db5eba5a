// The stored-line splitter: each line's bytes, how it ended, and what is left.
#include "database/stored_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fablemoor {
namespace {

struct Split {
  std::string line;
  LineEnd end;
  // Compares the text and the line end together, so a case fails if either is wrong.
  bool operator==(const Split&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Split.
void PrintTo(const Split& split, std::ostream* out) {
  *out << "{\"" << split.line << "\", CR " << split.end.carriage_return << ", LF "
       << split.end.line_feeds << "}";
}

TEST(StoredLines, GivesEachLineWithItsEndAndTheRest) {
  const LineEnd usual{true, 1};
  const LineEnd none{false, 0};
  struct Case {
    std::string bytes;
    std::vector<Split> lines;
    std::string rest;
  };
  // The literals break after \x1a because a hex escape takes every hex digit that follows:
  // "\x1acd" would be one character, not byte 26 and then "cd".
  const Case cases[] = {
      {"ab\r\ncd\r\n", {{"ab", usual}, {"cd", usual}}, ""},
      {"ab\rcd", {{"ab", {true, 0}}, {"cd", none}}, ""},
      {"ab\r\n\n\ncd\r\n", {{"ab", {true, 3}}, {"cd", usual}}, ""},
      {"a\nb\r\n", {{"a\nb", usual}}, ""},
      {"\r\n\r\n", {{"", usual}, {"", usual}}, ""},
      {"ab\x1a"
       "cd\r\n",
       {{"ab", none}},
       "\x1a"
       "cd\r\n"},
      {"ab\r\n\x1a"
       "cd",
       {{"ab", usual}},
       "\x1a"
       "cd"},
      {"ab\r\n\n\x1a\n",
       {
           {"ab", {true, 2}},
       },
       "\x1a\n"},
      {"\x1a", {}, "\x1a"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    StoredLineSplitter splitter(c.bytes);
    std::vector<Split> lines;
    while (!splitter.AtEnd()) {
      LineEnd end;
      const std::string_view line = splitter.Next(end);
      lines.push_back({std::string(line), end});
    }
    EXPECT_EQ(lines, c.lines);
    // Read only once the loop has reached the end: for "ab\r\n\n\x1a\n" that leaves "\x1a\n", the
    // mark itself included.
    EXPECT_EQ(splitter.Rest(), c.rest);
    // SplitStoredLines must give the same texts as the splitter, without the line ends.
    std::vector<std::string> texts;
    for (const Split& split : c.lines) texts.push_back(split.line);
    std::vector<std::string> split_lines;
    for (const std::string_view line : SplitStoredLines(c.bytes)) split_lines.emplace_back(line);
    EXPECT_EQ(split_lines, texts);
  }
  // Usual means a CR with exactly one line feed; two, or none, is not.
  EXPECT_TRUE(usual.IsUsual());
  EXPECT_FALSE((LineEnd{true, 2}).IsUsual());
  EXPECT_FALSE((LineEnd{true, 0}).IsUsual());
  EXPECT_FALSE(none.IsUsual());
}

}  // namespace
}  // namespace fablemoor
