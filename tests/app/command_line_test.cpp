// The player's command line as parsed: names joined into the adventure's
// name, the options and their values, and the lines refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fablemoor {
namespace {

TEST(CommandLine, OptionsAndNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::string tail;
    bool plain;
    bool detect_key;
    int key;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> transcript;
  };
  const Case cases[] = {
      {{"castle"}, "castle", false, false, 250, std::nullopt, std::nullopt},
      {{"--plain", "dark", "castle"}, "dark castle", true, false, 250, std::nullopt, std::nullopt},
      {{"--key", "auto", "--key", "7", "X"}, "X", false, false, 7, std::nullopt, std::nullopt},
      {{"--key", "7", "--key", "auto", "X"}, "X", false, true, 7, std::nullopt, std::nullopt},
      {{"--key=0", "X"}, "X", false, false, 0, std::nullopt, std::nullopt},
      {{"--key", "255", "X"}, "X", false, false, 255, std::nullopt, std::nullopt},
      {{"-s", "4294967295", "X"}, "X", false, false, 250, 4294967295u, std::nullopt},
      {{"X", "--seed=0"}, "X", false, false, 250, 0u, std::nullopt},
      {{"--transcript", "t.txt", "X"}, "X", false, false, 250, std::nullopt, "t.txt"},
      {{"--", "--plain", "-s"}, "--plain -s", false, false, 250, std::nullopt, std::nullopt},
      {{"-", "X"}, "- X", false, false, 250, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    ASSERT_EQ(line.action, CommandLine::Action::kPlay) << line.error;
    EXPECT_EQ(line.start.command_tail, c.tail);
    EXPECT_EQ(line.plain, c.plain);
    EXPECT_EQ(line.detect_key, c.detect_key);
    EXPECT_EQ(line.start.key, c.key);
    EXPECT_EQ(line.start.game.seed, c.seed);
    EXPECT_EQ(line.transcript, c.transcript);
  }
}

TEST(CommandLine, HelpAndVersionNeedNoNameAndBadLinesAreRefused) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"-h", "X"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandLine::Action::kVersion);
  const std::vector<std::string> refused[] = {
      {},
      {"--plain"},
      {"--seed", "4294967296", "X"},
      {"--seed", "-1", "X"},
      {"--seed", "1x", "X"},
      {"--seed"},
      {"--key", "256", "X"},
      {"--key", "", "X"},
      {"--key"},
      {"--plain=yes", "X"},
      {"--help=me"},
      {"--transcript", "", "X"},
      {"--bogus", "X"},
      {"-x", "X"},
  };
  for (const auto& arguments : refused) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_TRUE(line.error.starts_with("fablemoor: ")) << line.error;
  }
}

}  // namespace
}  // namespace fablemoor
