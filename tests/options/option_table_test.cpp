/*
 * Runs argument lists through ParseOptions and formats help with OptionsHelp, both driven by the
 * same small option table. Parsing yields the options met, in order, and the operands; an argument
 * that fits no option, or a value given to an option without one, ends it with an OptionError.
 */
#include "options/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fablemoor {
namespace {

// A letter of 0 means there is no short form, and an empty value name means the option takes no
// value. A newline in the description starts another help line.
constexpr Option kTable[] = {
    {"--help", 'h', "", "show this help"},
    {"--seed", 's', "N", "the seed\nat every game"},
    {"--transcript", 0, "F", "also to F"},
    {"--a-very-long-option-name", 0, "VALUE", "past the column"},
};

// Each argument list, as the options met (name=value, "name" alone without a
// value, "name=?" for one whose value never came) and the operands.
TEST(OptionTable, SplitsOptionsValuesAndOperands) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> options;
    std::vector<std::string> operands;
  };
  // The first "--" is dropped and everything after it is an operand, even a second "--". A lone
  // "-" and an empty argument are operands too.
  const Case cases[] = {
      {{"castle"}, {}, {"castle"}},
      {{"-s", "7", "big", "castle"}, {"--seed=7"}, {"big", "castle"}},
      {{"--seed", "7", "--seed=8"}, {"--seed=7", "--seed=8"}, {}},
      {{"--seed="}, {"--seed="}, {}},
      {{"--seed", "-h"}, {"--seed=-h"}, {}},  // a value is taken whatever it looks like
      {{"-h", "--help"}, {"--help", "--help"}, {}},
      {{"--transcript"}, {"--transcript=?"}, {}},
      {{"-", "", "x"}, {}, {"-", "", "x"}},
      {{"--", "-h", "--seed"}, {}, {"-h", "--seed"}},
      {{"a", "--", "--"}, {}, {"a", "--"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ParsedArguments parsed = ParseOptions(kTable, c.arguments);
    std::vector<std::string> options;
    for (const OptionUse& use : parsed.options) {
      std::string text(use.option->name);
      // The optional keeps a missing value apart from an empty one: "--seed=" gives "--seed=",
      // while "--transcript" at the end gives "--transcript=?".
      if (!use.option->value.empty()) text += "=" + use.value.value_or("?");
      options.push_back(text);
    }
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(parsed.operands, c.operands);
  }
}

TEST(OptionTable, RefusesWhatNoOptionIs) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Long names must match whole, so "--see" is not taken for "--seed".
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (try --help)"},
      {{"-x", "castle"}, "unknown option '-x' (try --help)"},
      {{"-s=5"}, "unknown option '-s=5' (try --help)"},  // '=' only for long options
      {{"--see", "5"}, "unknown option '--see' (try --help)"},
      {{"--help=yes"}, "option '--help' takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    try {
      ParseOptions(kTable, c.arguments);
      // Reached only when nothing was thrown; without it an accepted bad argument would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const OptionError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(OptionTable, HelpLinesLineUpTheDescriptions) {
  // Descriptions start after 23 characters: "  -s, --seed N" takes 14 and is padded with 9 blanks.
  // A name too long for the column gets one blank instead, and options without a letter are
  // indented by six to keep the long names aligned.
  EXPECT_EQ(OptionsHelp(kTable),
            "  -h, --help           show this help\n"
            "  -s, --seed N         the seed\n"
            "                       at every game\n"
            "      --transcript F   also to F\n"
            "      --a-very-long-option-name VALUE past the column\n");
}

}  // namespace
}  // namespace fablemoor
