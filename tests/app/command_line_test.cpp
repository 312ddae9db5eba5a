// The player's command line as parsed: names joined into the adventure's
// name, the options and their values, and the lines refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_adventure.h"

namespace fablemoor {
namespace {

// Feeds lists of arguments to ParseCommandLine and compares the CommandLine that comes back. The
// action is looked at first: a line that can be played carries the joined names, the options and
// the start settings, while a refused one carries a message in error. The later tests hand the
// parsed line on to WantsAutosave and ChosenScrambleKey, which turn the options into a decision;
// the second needs real files, so that test writes its own. Nearly all tests are tables, so a new
// rule of the command line usually means one more row.
TEST(CommandLine, OptionsAndNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::string tail;
    bool plain;
    bool detect_key;
    // The number expected in start.key. It is 250 unless --key gave a number, and auto does not
    // touch it: after "--key 7 --key auto" the key is still 7 with detect_key set, which leaves a
    // value to fall back on.
    int key;
    // Optional, so that --seed=0, a real seed, can be told from a line without any seed.
    std::optional<std::uint32_t> seed;
    std::optional<std::string> transcript;
  };
  // A repeated option takes its last value: a number after auto clears detect_key again, and seed
  // 7 followed by 8 gives 8. Options may stand before, between or after the names. The first --
  // ends the options and is dropped; what follows is a name even if it looks like an option, so "X
  // -- --" gives "X --". A single - is a name as well.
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
      {{"", "X"}, " X", false, false, 250, std::nullopt, std::nullopt},  // an empty word
      {{"--key=auto", "X"}, "X", false, true, 250, std::nullopt, std::nullopt},
      {{"--seed", "7", "--seed=8", "X"}, "X", false, false, 250, 8u, std::nullopt},
      {{"--transcript=t", "a", "--plain", "b"}, "a b", true, false, 250, std::nullopt, "t"},
      {{"X", "--", "--"}, "X --", false, false, 250, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    // An assertion rather than an expectation, because the remaining fields say nothing useful
    // about a line that was refused; it ends the whole test at the first such case.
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
  // The first two rows lack a name; the others break an option. 4294967296 is one more than the
  // largest 32-bit seed and 256 one more than the largest key, so these rows mark the upper bounds
  // that the accepted cases above just reach.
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
    // Only the prefix is compared here; the exact wording is the business of the next test.
    EXPECT_TRUE(line.error.starts_with("fablemoor: ")) << line.error;
  }
}

TEST(CommandLine, EachRefusalSaysWhatIsWrong) {
  // One message serves a missing, an empty, a malformed and a too large value alike, and it names
  // --seed even when the line used -s.
  const std::string seed = "fablemoor: --seed needs a number from 0 to 4294967295";
  const std::string key = "fablemoor: --key needs a number from 0 to 255, or auto";
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Rows such as "--key" alone have no name either, yet the option's message is expected: a bad
  // option is reported before the missing name. The word after --key is taken as its value even
  // with a leading dash, so "-0" draws the key message and not the one for unknown options. An
  // unknown option is quoted whole, "--bogus=1", but a known one without its value, "--plain".
  const Case cases[] = {
      {{"--seed", "4294967296", "X"}, seed},
      {{"-s", "x", "X"}, seed},
      {{"--seed="}, seed},
      {{"--key", "AUTO", "X"}, key},
      {{"--key", "-0", "X"}, key},
      {{"--key"}, key},
      {{"--transcript"}, "fablemoor: --transcript needs a file name"},
      {{"--transcript="}, "fablemoor: --transcript needs a file name"},
      {{"--bogus=1", "X"}, "fablemoor: unknown option '--bogus=1' (try --help)"},
      {{"-s=5", "X"}, "fablemoor: unknown option '-s=5' (try --help)"},  // = only after --
      {{"-p", "X"}, "fablemoor: unknown option '-p' (try --help)"},
      {{"--plain=", "X"}, "fablemoor: option '--plain' takes no value"},
      {{"--version=2"}, "fablemoor: option '--version' takes no value"},
      {{"--help=me"}, "fablemoor: option '--help' takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_EQ(line.error, c.error);
  }
  // Without a name the whole usage follows, less its last line end.
  const CommandLine nameless = ParseCommandLine({"--plain"});
  EXPECT_EQ(nameless.action, CommandLine::Action::kUsageError);
  EXPECT_EQ(nameless.error, "fablemoor: name the adventure to play\n\n" +
                                UsageText().substr(0, UsageText().size() - 1));
  // Makes sure that the character cut off in the comparison above was a line end and not part of
  // the text.
  EXPECT_EQ(UsageText().back(), '\n');
}

// The text is compared in full, so a new or reworded option has to be changed here too. The ranges
// and the default of 250 it states are the ones the tables above hold the parser to.
TEST(CommandLine, TheUsageNamesEveryOptionAndKey) {
  EXPECT_EQ(UsageText(),
            "Usage: fablemoor [OPTIONS] [--] NAME ...\n"
            "Plays the adventure NAME.ADV (the words of NAME joined with blanks). When\n"
            "there is no NAME.ADV, NAME itself is played if it ends in .ADV, else a file\n"
            "of that name in another case (castle finds CASTLE.ADV). A NAME without a /\n"
            "that fits no file here is looked for in the fablemoor folder of each folder\n"
            "of $XDG_DATA_DIRS (/usr/local/share:/usr/share), where the demo is installed.\n"
            "\n"
            "Options:\n"
            "  -h, --help           show this help and exit\n"
            "      --version        show the version and exit\n"
            "      --plain          plain text lines, no full-screen terminal\n"
            "  -s, --seed N         seed the random generator with N (0..4294967295)\n"
            "                       at the start of every game\n"
            "      --key K          the scramble constant of the database, 0..255 or auto\n"
            "                       (default 250)\n"
            "      --transcript F   also write everything shown, as plain text, to F\n"
            "      --warn-dead-ends warn after a command that leaves the game lost\n"
            "                       (Alt-W or \\w switches it in play)\n"
            "      --autosave       keep an autosave in plain mode too\n"
            "      --no-autosave    keep no autosave, read none, ask nothing\n"
            "      --resume         resume the adventure's autosave without asking\n"
            "      --new            start a new game without asking; the autosave goes\n"
            "\n"
            "Keys: Up and Down recall earlier commands; PgUp and PgDn page through the\n"
            "text that scrolled away; Alt-U undoes the last command, Alt-N starts a new\n"
            "game, Alt-X ends, Alt-H lists these keys, Alt-T shows a hint, Alt-W switches\n"
            "the dead-end warning on or off. In plain mode type \\u, \\n, \\x, \\h, \\t\n"
            "or \\w as a line (\\\\ at the start passes one backslash to the game).\n"
            "\n"
            "After every turn the game is kept in $XDG_STATE_HOME/fablemoor (by default\n"
            "~/.local/state/fablemoor), one file per adventure, and offered again when\n"
            "the adventure starts. Remove that folder to forget every unfinished game.\n");
}

// The autosave options: on by default except in plain mode, --no-autosave
// winning over --autosave in any order, --resume and --new exclusive.
TEST(CommandLine, TheAutosaveOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool plain_keeps;
    bool screen_keeps;
    ResumeAnswer answer;
  };
  // Unlike --key, where the last one counts, both orders of --autosave and --no-autosave give the
  // same result. Repeating --new is allowed, and --resume or --new alone leaves the choice of
  // keeping an autosave as it was.
  const Case cases[] = {
      {{"x"}, false, true, ResumeAnswer::kAsk},
      {{"--autosave", "x"}, true, true, ResumeAnswer::kAsk},
      {{"--no-autosave", "x"}, false, false, ResumeAnswer::kAsk},
      {{"--autosave", "--no-autosave", "x"}, false, false, ResumeAnswer::kAsk},
      {{"--no-autosave", "--autosave", "x"}, false, false, ResumeAnswer::kAsk},
      {{"--resume", "x"}, false, true, ResumeAnswer::kResume},
      {{"--new", "--new", "x"}, false, true, ResumeAnswer::kNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = ParseCommandLine(c.arguments);
    ASSERT_EQ(line.action, CommandLine::Action::kPlay) << line.error;
    // The mode is handed in as the second argument, true for plain. No row uses --plain, so the
    // difference between the two answers comes from that argument alone.
    EXPECT_EQ(WantsAutosave(line, true), c.plain_keeps);
    EXPECT_EQ(WantsAutosave(line, false), c.screen_keeps);
    EXPECT_EQ(line.start.resume, c.answer);
  }
  const CommandLine both = ParseCommandLine({"--resume", "--new", "x"});
  EXPECT_EQ(both.action, CommandLine::Action::kUsageError);
  EXPECT_EQ(both.error, "fablemoor: --resume and --new exclude each other");
  EXPECT_EQ(ParseCommandLine({"--autosave=1", "x"}).action, CommandLine::Action::kUsageError);
}

// --key auto reads the constant from the adventure's file; the given one
// stays when the file is missing or no constant makes it a database.
TEST(CommandLine, TheChosenScrambleKey) {
  testing::TempDirectory directory;
  testing::TestAdventure adventure;
  adventure.Place(1, "in a hall.", {"You are in a long hall."});
  // Written with 199 and not the default 250, so that a detected constant cannot be mistaken for
  // the fallback.
  const std::string hall = adventure.Write(directory.Path(), "HALL", 199);
  testing::WriteFile(directory.File("JUNK.ADV"), std::string(600, 'x'));
  std::filesystem::create_directory(directory.File("DIR.ADV"));
  struct Case {
    std::vector<std::string> arguments;
    int key;
  };
  // Without auto the file has no say: the hall written with 199 still yields 250, or 12 when that
  // was given. With auto and nothing to detect, the number from an earlier --key stays, as 12 and
  // 31 show, and otherwise the default.
  const Case cases[] = {
      {{"--key", "auto", hall}, 199},
      {{"--key", "auto", directory.File("hall")}, 199},  // the name found in another case
      {{hall}, 250},
      {{"--key", "12", hall}, 12},
      {{"--key", "12", "--key", "auto", directory.File("NONE")}, 12},
      {{"--key", "auto", directory.File("NONE")}, 250},
      {{"--key", "31", "--key", "auto", directory.File("JUNK")}, 31},
      {{"--key", "auto", directory.File("DIR")}, 250},  // a directory, not a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    // Names without a usable file parse as well; that nothing was found shows only in the key
    // chosen below.
    ASSERT_EQ(line.action, CommandLine::Action::kPlay) << line.error;
    EXPECT_EQ(ChosenScrambleKey(line), c.key);
  }
}

}  // namespace
}  // namespace fablemoor
