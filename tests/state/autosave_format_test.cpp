// The autosave text: what is written comes back whole, and every way a file
// can be wrong is refused with its own code.
#include "state/autosave_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "expect_failure.h"
#include "model/failure.h"

namespace fablemoor {
namespace {

// Compares raw bytes rather than chosen fields, so slot 0 of the arrays and any value SomeState
// leaves alone must come back as well.
bool Same(const PlayState& a, const PlayState& b) {
  return std::memcmp(&a, &b, sizeof(PlayState)) == 0;
}

// A state as play leaves them: every value the game keeps, within its ranges.
PlayState SomeState(std::mt19937& random) {
  const auto pick = [&random](int low, int high) {
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  PlayState state;
  // A place may be negative but never 0, so a drawn 0 becomes 1. The ranges have to stay within
  // what ParseAutosave takes: it refuses place 300 or colour 16, and a wider draw here would break
  // the round trip by chance.
  state.Here = pick(-200, 200);
  if (state.Here == 0) state.Here = 1;
  state.PreviousPlace = pick(0, 200);
  state.Score = pick(-32768, 32767);
  state.TextMode = pick(1, 3);
  state.TextColour = pick(1, 15);
  state.CarriedCount = pick(0, 120);
  state.HaveLight = pick(0, 1);
  state.GameWon = pick(0, 1);
  // Slot 0 of each array is no object, rule or place, so filling starts at 1. An object's place
  // may also be -1, carried, or 0, out of play.
  for (int o = 1; o <= ObjectCount; ++o) state.ObjectPlace[o] = pick(-1, 200);
  for (int r = 1; r <= RuleCount; ++r) state.RuleFlag[r] = pick(-3, 3);
  for (int p = 1; p <= PlaceCount; ++p) state.Visited[p] = pick(0, 1);
  return state;
}

struct Written {
  AutosaveHeader header;
  PlayState state;
  std::vector<UndoStep> history;
  std::string text;
};

Written WriteSome(std::size_t steps, unsigned seed = 1) {
  std::mt19937 random(seed);
  Written written;
  // The seed 4000000000 is above 2147483647, so it comes back only if it is read as an unsigned
  // 32-bit number.
  written.header = {"0123456789abcdef", 4242, {4000000000u, 77}, true};
  written.state = SomeState(random);
  for (std::size_t k = 0; k < steps; ++k) {
    // Neighbouring states differ in a few values, as a turn leaves them, or in all.
    PlayState before = k % 7 == 3 ? SomeState(random) : written.state;
    before.Score = static_cast<std::int16_t>(k);
    // The slot runs from 1 to ObjectCount and wraps, so slot 0 is never touched: step 0 changes
    // object 1, step 1 object 2.
    before.ObjectPlace[k % ObjectCount + 1] = static_cast<std::int16_t>(k % 200);
    // Every fifth command is empty. The others hold a bar, the same character that marks where the
    // command starts in a step line, so the reader must split at the first bar only: step 1 has to
    // give back "TAKE |LAMP 1" whole.
    written.history.push_back({before, k % 5 == 0 ? "" : "TAKE |LAMP " + std::to_string(k)});
  }
  // The pointers are taken only once the history is complete, because push_back may move the steps
  // to new memory and leave earlier pointers dangling.
  std::vector<const UndoStep*> pointers;
  for (const UndoStep& step : written.history) pointers.push_back(&step);
  WriteAutosaveText(written.header, written.state, pointers, written.text);
  return written;
}

// The text with its checksum made right again, as a forger would.
std::string Reseal(std::string text) {
  // Everything before the last "checksum " is hashed and whatever follows it is dropped, so a bare
  // "checksum " line is enough of a placeholder for the callers.
  const std::size_t checksum = text.rfind("checksum ");
  text.resize(checksum);
  return text + "checksum " + AdventureIdentity(text) + "\n";
}

TEST(AutosaveFormat, WhatIsWrittenComesBackWhole) {
  // 0 is an empty history and 100 the longest one taken, since a count of 101 is refused further
  // down.
  for (const std::size_t steps : {0u, 1u, 2u, 37u, 100u}) {
    SCOPED_TRACE(steps);
    const Written written = WriteSome(steps, static_cast<unsigned>(steps));
    const AutosaveRecord read = ParseAutosave(written.text, "0123456789abcdef");
    EXPECT_EQ(read.header.identity, written.header.identity);
    EXPECT_EQ(read.header.turns, 4242u);
    EXPECT_EQ(read.header.random, written.header.random);
    EXPECT_TRUE(read.header.trap_armed);
    EXPECT_TRUE(Same(read.state, written.state));
    ASSERT_EQ(read.history.size(), steps);
    for (std::size_t k = 0; k < steps; ++k) {
      EXPECT_TRUE(Same(read.history[k].before, written.history[k].before)) << k;
      EXPECT_EQ(read.history[k].command, written.history[k].command) << k;
    }
  }
}

TEST(AutosaveFormat, TheStateIsInTheGameStateFilesTextAndTheHeaderLeads) {
  const Written written = WriteSome(3);
  EXPECT_TRUE(written.text.starts_with(
      "FABLEMOOR AUTOSAVE\nversion 1\nadventure 0123456789abcdef\nturns 4242\n"
      "random 4000000000 77\ntrap 1\nplay "))
      << written.text;
  EXPECT_NE(written.text.find("\ngame-state "), std::string::npos);
  EXPECT_NE(written.text.find("\n\r\n"), std::string::npos);  // the game-state file's empty line
}

TEST(AutosaveFormat, IdentityIsFnv1a64InHex) {
  // With no byte to mix in, the hash is its starting value. The single letter also fixes the order
  // of the two operations: FNV-1 multiplies before the xor and gives another value.
  EXPECT_EQ(AdventureIdentity(""), "cbf29ce484222325");
  EXPECT_EQ(AdventureIdentity("a"), "af63dc4c8601ec8c");
  EXPECT_NE(AdventureIdentity("place 1\r\n"), AdventureIdentity("place 2\r\n"));
}

TEST(AutosaveFormat, AWrongFileIsRefusedWithItsCode) {
  const std::string good = WriteSome(4).text;
  // Changes the first match only and leaves the old checksum in place, so a case must pass the
  // result through Reseal to get beyond the checksum test.
  const auto replaced = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    FailureCode code;
  };
  const std::size_t undo = good.find("undo ");
  // The file with these step lines in place of its own.
  const auto with_steps = [&good, undo](int count, const std::string& lines) {
    // The header and the state stay as written, and the count is free to disagree with the lines.
    // A step line is the number of changes, then an index and a value for each, then a bar and the
    // command.
    return Reseal(good.substr(0, undo) + "undo " + std::to_string(count) + "\n" + lines +
                  "checksum \n");
  };
  // The two foreign texts have no checksum and still give kNotAGameFile, so the first line is
  // judged before the checksum. The header cut keeps 30 bytes: 19 for the first line, 10 for the
  // version line and the first letter of the next. In the step lines index 0 is the place and
  // index 4 the colour, so "1 4 16" sets colour 16, one past the last.
  const Case cases[] = {
      {"empty", "", FailureCode::kInputPastEnd},
      {"cut in the header", good.substr(0, 30), FailureCode::kInputPastEnd},
      {"cut in the state", good.substr(0, good.size() / 2), FailureCode::kInputPastEnd},
      {"cut before the checksum's line end", good.substr(0, good.size() - 1),
       FailureCode::kInputPastEnd},
      {"a byte changed", replaced("turns 4242", "turns 4243"), FailureCode::kBadRecord},
      {"a step fewer than it says", with_steps(2, "0 |N\n"), FailureCode::kInputPastEnd},
      {"a step more than it says", with_steps(1, "0 |N\n0 |S\n"), FailureCode::kBadRecord},
      {"a game-state file", "\r\n 0\r\n 1\r\n", FailureCode::kNotAGameFile},
      {"another program's text", "hello\n", FailureCode::kNotAGameFile},
      {"another version", Reseal(replaced("version 1", "version 2")), FailureCode::kNotAGameFile},
      {"another adventure", Reseal(replaced("adventure 0123", "adventure 9123")),
       FailureCode::kNotAGameFile},
      {"too many steps", Reseal(replaced("undo 4", "undo 101")), FailureCode::kBadRecord},
      {"more draws than a game makes",
       Reseal(replaced("random 4000000000 77", "random 1 999999999")), FailureCode::kBadRecord},
      {"a seed past 32 bits", Reseal(replaced("random 4000000000", "random 4300000000")),
       FailureCode::kBadRecord},
      {"a trap that is neither", Reseal(replaced("trap 1", "trap 2")), FailureCode::kBadRecord},
      {"a word too many", Reseal(replaced("turns 4242", "turns 4242 1")), FailureCode::kBadRecord},
      {"a sign on the turns", Reseal(replaced("turns 4242", "turns -4242")),
       FailureCode::kBadRecord},
      {"a step's index past the state", with_steps(1, "1 531 5 |N\n"), FailureCode::kBadRecord},
      {"a step's value past 16 bits", with_steps(1, "1 2 40000 |N\n"), FailureCode::kBadRecord},
      {"a step with fewer values than it says", with_steps(1, "2 2 7 |N\n"),
       FailureCode::kBadRecord},
      {"a step without its command mark", with_steps(1, "0 N\n"), FailureCode::kBadRecord},
      {"a step's place outside the places", with_steps(1, "1 0 300 |N\n"), FailureCode::kBadRecord},
      {"a step's colour outside the colours", with_steps(1, "1 4 16 |N\n"),
       FailureCode::kBadRecord},
      {"a text after the steps",
       Reseal(good.substr(0, good.rfind("checksum")) + "more\nchecksum \n"),
       FailureCode::kBadRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::FailureOf([&] { ParseAutosave(c.text, "0123456789abcdef"); }), c.code);
  }
  // The crafted steps are refused for what they hold, not their form.
  EXPECT_EQ(ParseAutosave(with_steps(1, "1 2 7 |N\n"), "0123456789abcdef").history.size(), 1u);
}

}  // namespace
}  // namespace fablemoor
