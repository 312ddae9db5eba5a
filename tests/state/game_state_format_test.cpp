// The game-state text apart from any file: the exact lines written for a
// state, the round trip of every saved value, and the texts that are refused.
#include "state/game_state_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expect_failure.h"
#include "model/failure.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using Rows = std::vector<std::string>;

// Where each part of the state lies, counting the lines from the empty first one.
constexpr std::size_t kFirstVisited = 5;
constexpr std::size_t kFirstRuleFlag = kFirstVisited + PlaceCount;
constexpr std::size_t kFirstObjectPlace = kFirstRuleFlag + RuleCount;

// A state in which the saved values differ from their neighbours, with both
// ends of the 16-bit range among them.
PlayState DistinctState() {
  PlayState state;
  state.Score = 1234;
  state.Here = -7;  // a negative place is shown as its positive
  state.CarriedCount = 3;
  state.TextColour = 9;
  for (int p = 1; p <= PlaceCount; ++p) state.Visited[p] = static_cast<std::int16_t>(p % 3);
  for (int r = 1; r <= RuleCount; ++r) state.RuleFlag[r] = static_cast<std::int16_t>(r % 2);
  for (int o = 1; o <= ObjectCount; ++o)
    state.ObjectPlace[o] = static_cast<std::int16_t>(o * 250 - 15000);
  state.ObjectPlace[1] = -32768;
  state.ObjectPlace[ObjectCount] = 32767;
  return state;
}

// The lines of a text that ends each one with CR LF; fails on any other end.
Rows CrLfLines(const std::string& text) {
  Rows lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at " << start;
      break;
    }
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos);
    start = end + 2;
  }
  return lines;
}

TEST(GameStateFormat, TheTextIsAnEmptyLineThenEveryValueInFileOrder) {
  const PlayState state = DistinctState();
  const Rows lines = CrLfLines(GameStateText(state));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(GameStateLines));
  EXPECT_EQ((Rows{lines[0], lines[1], lines[2], lines[3], lines[4]}),
            (Rows{"", " 1234", "-7", " 3", " 9"}));
  EXPECT_EQ(lines[kFirstVisited], " 1");
  EXPECT_EQ(lines[kFirstVisited + PlaceCount - 1], " 2");  // place 200
  EXPECT_EQ(lines[kFirstRuleFlag], " 1");
  EXPECT_EQ(lines[kFirstRuleFlag + 1], " 0");
  EXPECT_EQ(lines[kFirstObjectPlace], "-32768");
  EXPECT_EQ(lines[kFirstObjectPlace + 1], "-14500");
  EXPECT_EQ(lines[kFirstObjectPlace + 59], " 0");  // object 60
  EXPECT_EQ(lines.back(), " 32767");
  // Appending adds the same text after what is there.
  std::string out = "kept";
  AppendGameStateText(state, out);
  EXPECT_EQ(out, "kept" + GameStateText(state));
}

TEST(GameStateFormat, ParsedValuesRestoreEverySavedValueAndNothingElse) {
  const PlayState saved = DistinctState();
  const std::optional<SavedValues> values = ParseGameState(GameStateText(saved));
  ASSERT_TRUE(values);
  PlayState state;
  state.PreviousPlace = 4;
  state.TextMode = 2;
  state.HaveLight = 1;
  state.GameWon = 1;
  RestoreSavedValues(*values, state);
  EXPECT_EQ(state.Score, saved.Score);
  EXPECT_EQ(state.Here, saved.Here);
  EXPECT_EQ(state.CarriedCount, saved.CarriedCount);
  EXPECT_EQ(state.TextColour, saved.TextColour);
  EXPECT_EQ(state.Visited, saved.Visited);
  EXPECT_EQ(state.RuleFlag, saved.RuleFlag);
  EXPECT_EQ(state.ObjectPlace, saved.ObjectPlace);
  EXPECT_EQ(state.PreviousPlace, 4);
  EXPECT_EQ(state.TextMode, 2);
  EXPECT_EQ(state.HaveLight, 1);
  EXPECT_EQ(state.GameWon, 1);
}

// Every line end, a last line without one, lines after the last value and
// numbers in any form the game reads.
TEST(GameStateFormat, ReadsEveryLineEndAndAnyNumberForm) {
  Rows lines = CrLfLines(GameStateText(DistinctState()));
  lines[1] = "  12.6e2xyz";  // 1260
  lines[3] = "abc";          // not a number: 0
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(static_cast<int>(end[0]) * 100 + static_cast<int>(end[1]));
    std::string text = testing::JoinedLines(lines, end) + "after the end" + end;
    const std::optional<SavedValues> values = ParseGameState(text);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], 1260);
    EXPECT_EQ((*values)[2], 0);
    EXPECT_EQ(values->back(), 32767);
  }
  std::string unended = testing::JoinedLines(lines);
  unended.erase(unended.size() - 2);
  ASSERT_TRUE(ParseGameState(unended));
  EXPECT_EQ(ParseGameState(unended)->back(), 32767);
}

// A text that is no game-state file gives nothing; one that claims to be and
// does not hold what the game can use is refused with its failure code.
TEST(GameStateFormat, RefusesATextThatCannotBeUsed) {
  const Rows good = CrLfLines(GameStateText(DistinctState()));
  const auto with = [&good](std::size_t line, const std::string& value) {
    Rows lines = good;
    lines[line] = value;
    return testing::JoinedLines(lines);
  };
  EXPECT_EQ(ParseGameState(" 0\r\n" + testing::JoinedLines(Rows(good.begin() + 1, good.end()))),
            std::nullopt);
  struct Case {
    const char* name;
    std::string text;
    FailureCode code;
  };
  const Case cases[] = {
      {"empty", "", FailureCode::kInputPastEnd},
      {"one line short", testing::JoinedLines(Rows(good.begin(), good.end() - 1)),
       FailureCode::kInputPastEnd},
      {"a line too long", with(kFirstObjectPlace, " " + std::string(MaxGameStateLine, '1')),
       FailureCode::kBadRecord},
      {"a value beyond 16 bits", with(kFirstVisited, " 32768"), FailureCode::kOverflow},
      {"place 0", with(2, " 0"), FailureCode::kBadRecord},
      {"place 201", with(2, " 201"), FailureCode::kBadRecord},
      {"place -201", with(2, "-201"), FailureCode::kBadRecord},
      {"colour 0", with(4, " 0"), FailureCode::kBadRecord},
      {"colour 16", with(4, " 16"), FailureCode::kBadRecord},
      {"colour -9", with(4, "-9"), FailureCode::kBadRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::FailureOf([&] { ParseGameState(c.text); }), c.code);
  }
  // The longest line allowed, and the edges of the places and colours, are read.
  for (const std::string& text :
       {with(kFirstObjectPlace, std::string(MaxGameStateLine - 1, ' ') + "5"), with(2, " 200"),
        with(2, "-200"), with(2, " 1"), with(4, " 1"), with(4, " 15")}) {
    EXPECT_TRUE(ParseGameState(text));
  }
}

}  // namespace
}  // namespace fablemoor
