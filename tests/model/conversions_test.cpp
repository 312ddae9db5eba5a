/*
 * Checks how texts, numbers and letter case are converted, mostly by running a table of inputs
 * through one function. NumericValue reads a number from the front of a text, ToInteger and
 * ToIntegerInRange round a double into sixteen bits, and IntegerValue goes from text to integer.
 * The two roundings part ways only out of range, where ToInteger fails with kOverflow and
 * ToIntegerInRange returns an empty optional.
 */
#include "model/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expect_failure.h"
#include "model/failure.h"

namespace fablemoor {
namespace {

TEST(Conversions, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // The longest front part that forms a number counts and the rest is ignored: "1e+" has no
  // exponent digits, so it reads as 1, and "0x1A" stops at the x and gives 0. Blanks, tabs and
  // newlines may come first, but a carriage return may not. A text without a leading number gives
  // 0.
  const Case cases[] = {
      {"12", 12},
      {"  \t\n7", 7},
      {"-3", -3},
      {"+4", 4},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e1", 10},
      {"1E+2", 100},
      {"25e-1", 2.5},
      {"12abc", 12},
      {"1e", 1},
      {"1e+", 1},
      {"3 4", 3},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"0x1A", 0},
      {"inf", 0},
      {"nan", 0},
      {" -.5x", -0.5},
      {"\r5", 0},
      {"- 5", 0},
      {"007", 7},
      {"12e3", 12000},
      {"25.5", 25.5},
      {"4E", 4},
      {"9-", 9},
      {"123456789012345", 123456789012345.0},
      {"12345678901234567", 12345678901234567.0},
      {"1234567890123456.5", 1234567890123456.5},
      {"1.5e+1", 15},
      {"5e3x", 5000},
      {"1e-", 1},
      {"1.2.3", 1.2},
      {"+-3", 0},
      {"--3", 0},
      {"1E1E1", 10},
      {"\t-2", -2},
      {"3\t4", 3},
      {"  +.5", 0.5},
      {"0.000", 0},
      {"e5", 0},
      {".e5", 0},
      {"-7.25E2", -725},
      {"99999", 99999},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // EXPECT_DOUBLE_EQ allows four units in the last place and takes infinities of the same sign
    // as equal, which the 1e400 rows need.
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value);
  }
}

TEST(Conversions, RoundsHalfwayToEvenWithinSixteenBits) {
  struct Case {
    double in;
    int out;
  };
  // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range applies to the
  // rounded value: -32768.5 ties to -32768 and still fits.
  const Case cases[] = {{2.5, 2},         {3.5, 4},         {-2.5, -2},        {0.5, 0},
                        {1.5, 2},         {0.49, 0},        {-0.51, -1},       {32767.0, 32767},
                        {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ToInteger(c.in), c.out);
  }
}

TEST(Conversions, GivesNothingOutsideSixteenBits) {
  EXPECT_EQ(ToIntegerInRange(-32768.4), -32768);
  EXPECT_EQ(ToIntegerInRange(32767.49), 32767);
  EXPECT_EQ(ToIntegerInRange(6.5), 6);
  EXPECT_EQ(ToIntegerInRange(-7.5), -8);
  // 32767.5 ties to the even 32768, one past the top, and -32768.6 rounds to -32769.
  for (double value : {32767.5, -32768.6, 1e10, HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ToIntegerInRange(value), std::nullopt);
  }
  EXPECT_EQ(IntegerValue(" 12.5abc"), 12);
  EXPECT_EQ(testing::FailureOf([] { IntegerValue("40000"); }), FailureCode::kOverflow);
}

TEST(Conversions, OutsideSixteenBitsIsAnOverflowFailure) {
  for (double value :
       {32767.5, 32768.0, -32768.51, -40000.0, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(testing::FailureOf([&] { ToInteger(value); }), FailureCode::kOverflow);
  }
}

TEST(Conversions, ChangesOnlyAsciiLetters) {
  // The bytes 0xE9 and 0xC9 differ by 0x20, just as ASCII letter cases do, yet neither may change.
  EXPECT_EQ(UpperCase("take lamp-\xe9z"), "TAKE LAMP-\xe9Z");
  EXPECT_EQ(LowerCase("TAKE Lamp-\xc9Z"), "take lamp-\xc9z");
}

// The letters at both ends of the alphabet change; the bytes beside them do not.
TEST(Conversions, TheEndsOfTheAlphabetAndTheirNeighbours) {
  EXPECT_EQ(UpperCase("`az{@AZ[09 \x7f"), "`AZ{@AZ[09 \x7f");
  EXPECT_EQ(LowerCase("`az{@AZ[09 \x7f"), "`az{@az[09 \x7f");
  std::string text = "mAz`{q";
  UpperCaseInPlace(text);
  EXPECT_EQ(text, "MAZ`{Q");
}

TEST(Conversions, ComparesTheWholeTextAfterUpperCasing) {
  struct Case {
    const char* text;
    const char* word;
    bool equal;
  };
  // Only the first text is upper-cased; the word is compared as it stands, so "B" against "b" is
  // unequal. The pairs "`" with "@" and "{" with "[" lie 0x20 apart like letters, but must not
  // match.
  const Case cases[] = {
      {"yes", "YES", true},   {"YeS", "YES", true},    {"YES", "YES", true}, {"yes ", "YES", false},
      {"ye", "YES", false},   {"", "", true},          {"", "B", false},     {"b", "B", true},
      {"a", "A", true},       {"z", "Z", true},        {"`", "@", false},    {"{", "[", false},
      {"c", "B", false},      {"B", "b", false},       {"az", "AZ", true},   {"ax", "AZ", false},
      {"lamp", "LAMP", true}, {"lamP", "LAMB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + "/" + c.word);
    EXPECT_EQ(EqualsUpperCased(c.text, c.word), c.equal);
  }
}

TEST(Conversions, ScreenAndFileForms) {
  // The screen form keeps a place for the sign in front and adds a blank behind; the file form has
  // no blank behind.
  EXPECT_EQ(ScreenNumber(25), " 25 ");
  EXPECT_EQ(ScreenNumber(0), " 0 ");
  EXPECT_EQ(ScreenNumber(-9), "-9 ");
  EXPECT_EQ(FileNumber(0), " 0");
  EXPECT_EQ(FileNumber(-1), "-1");
  EXPECT_EQ(FileNumber(-32768), "-32768");
}

}  // namespace
}  // namespace fablemoor
