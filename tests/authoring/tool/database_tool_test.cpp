// fablemoor-db run as a user runs it: the statuses and messages of pack,
// unpack and check, a database or a binary file handed to pack, the default
// names, help before anything else, and check's one-line summary.
#include "authoring/tool/database_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "authoring_sources.h"
#include "test_adventure.h"
#include "tool_run.h"
#include "working_directory.h"

namespace fablemoor::authoring {
namespace {

namespace fs = std::filesystem;

using fablemoor::testing::kClean;
using fablemoor::testing::ReadFile;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

using testing::RunTool;
using testing::ToolRun;

// Counts newline characters, not lines as an editor shows them: "" gives 0, and a last line
// without '\n' is not counted. A result of 1 for a message therefore also proves that its line is
// ended.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Packs one good source first, then hands the result back to pack under two names beside a file of
// raw bytes. The extension differs between the cases, so the refusals have to rest on the
// contents.
TEST(DatabaseTool, PackRefusesADatabaseOrABinaryFileInOneLine) {
  TempDirectory directory;
  WriteFile(directory.File("a.fab"), "place 1\n  short: start\nfinale\n  place: 1\n");
  // With no -o the database lands beside the source as a.ADV, the name read back below. ASSERT
  // ends the test here on failure, since the cases are meaningless without that file.
  ASSERT_EQ(RunTool({"pack", directory.File("a.fab")}).status, 0);
  // The database under its own name, under a source's name, and a binary file.
  const std::string database = fablemoor::testing::ReadFile(directory.File("a.ADV"));
  WriteFile(directory.File("copy.fab"), database);
  // The literal is split because a hex escape takes in as many hex digits as follow, and the E of
  // ELF is one. The length 10 is needed to keep the three zero bytes at the end; without it the
  // string would stop at the first of them, after 7 bytes.
  WriteFile(directory.File("junk.fab"), std::string("\x7F"
                                                    "ELF\x02\x01\x01\x00\x00\x00",
                                                    10));
  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"a.ADV", "a.ADV is an adventure database, not a source"},
      {"copy.fab", "copy.fab is an adventure database, not a source"},
      {"junk.fab", "junk.fab is not an adventure source: it is not a text file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The output is named because the default for a.ADV would be a.ADV again, the very file being
    // read.
    const ToolRun run = RunTool({"pack", directory.File(c.file), "-o", directory.File("out.ADV")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // A message may hold only printable ASCII and line ends, so no raw byte of the refused file
    // may leak into it. A byte above 127 fails whether char is signed (it is negative, below 32)
    // or unsigned (it is above 126).
    for (char ch : run.err) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch <= 126)) << run.err;
  }
  // check reads the database whatever its name.
  EXPECT_EQ(RunTool({"check", directory.File("copy.fab")}).out,
            directory.File("copy.fab") + ": clean\n");
}

// `text` with every mention of the directory written as "D".
std::string WithDirectoryAsD(std::string text, const std::string& directory) {
  // The search starts over from the front after each replacement and stops when none is left.
  // `directory` must not be empty: an empty string is found at 0 each time, and the loop would
  // insert "D" without end. For "/tmp/t", "/tmp/t/a: /tmp/t/b" becomes "D/a: D/b".
  for (std::size_t at = text.find(directory); at != std::string::npos; at = text.find(directory))
    text.replace(at, directory.size(), "D");
  return text;
}

// Each run of fablemoor-db: its status, what it wrote to stderr (all of it)
// and the files it left.
TEST(DatabaseTool, EachRunGivesItsStatusAndMessages) {
  // The setup writes the sources and two databases, the table runs the tool on them in order, and
  // the directory listing at the end checks which files the runs wrote. A file added to the setup
  // or written by a new case has to be added to that listing too.
  TempDirectory directory;
  const std::string& d = directory.Path();
  const std::string clean =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "finale\n  place: 2\n";
  WriteFile(directory.File("clean.fab"), clean);
  // Earns two warnings: no exit leads to place 3, and "maybe" is no yes or no.
  WriteFile(directory.File("warn.fab"), clean + "place 3\n  short: c\n  dark: maybe\n");
  // The doubled backslash puts the four characters \xFB into the source, which pack and check read
  // as the single character 251. That is one more than the default constant 250 can store, and
  // just what --key 251 can.
  WriteFile(directory.File("unstorable.fab"), clean + "place 3\n  short: \"\\xFB\"\n");
  WriteFile(directory.File("load.fab"), clean + "place 3\n  north: 40000\n");
  // Two unknown names, so that the expected output shows the tool going on after the first error.
  WriteFile(directory.File("bad.fab"), "place 1\n  north: cellar\n  south: hall\n");
  WriteFile(directory.File("plain"), clean);
  WriteFile(directory.File("x.y.fab"), clean);
  // An empty file serves as the input that is no database under any constant.
  WriteFile(directory.File("v1.0"), "");
  // A dot in the directory's name but none in the file's: cutting at the last dot of the whole
  // path would name the output v1.ADV instead of v1.0d/game.ADV.
  fs::create_directory(directory.File("v1.0d"));
  WriteFile(directory.File("v1.0d/game"), clean);
  // The constant is given here as --key=200 and below as two arguments, so both spellings are
  // exercised. Both runs must succeed, as their databases are copied and checked further down.
  ASSERT_EQ(
      RunTool({"pack", directory.File("clean.fab"), "-o", directory.File("low.adv"), "--key=200"})
          .status,
      0);
  // The same bytes under an extension that says nothing: check still has to see a database, here
  // from the contents alone.
  WriteFile(directory.File("clean.adx"), ReadFile(directory.File("low.adv")));
  // With the constant 153 the database's bytes look like text: only its name
  // tells check that it is one.
  ASSERT_EQ(RunTool({"pack", directory.File("clean.fab"), "-o", directory.File("text.adv"), "--key",
                     "153"})
                .status,
            0);
  // A character is stored as the constant minus its code, so under 153 'a' (97) becomes 56, the
  // digit '8', and codes 32 to 121 map onto 121 to 32, all printable. Under .adx or .fab such a
  // file is taken for a source, and check then refuses it with status 2.
  WriteFile(directory.File("text.adx"), ReadFile(directory.File("text.adv")));
  WriteFile(directory.File("text.fab"), ReadFile(directory.File("text.adv")));
  // Carries its own constant, so that one pack can override it with 190 and another can leave it
  // at 200.
  WriteFile(directory.File("keyed.fab"), "key: 200\n" + clean);
  struct Case {
    std::vector<std::string> arguments;  // "D/" stands for the directory
    int status;
    std::string err;
    std::string out = "";  // when not empty, the whole of stdout
  };
  // Shared by two cases: leaving --key out and giving --key auto must print the same thing.
  const std::string detected = "fablemoor-db: D/low.adv: scramble constant 200 (detected)\n";
  // The order matters, because the runs share one directory: the checks of warn.ADV, 190.ADV and
  // 200.ADV read what earlier cases packed. The pack of warn.fab with 100 must also come after the
  // one with 255, since it fails and has to leave the earlier warn.ADV alone. It fails on the 'm'
  // of "maybe", code 109, while the texts a, b and c (97 to 99) still fit.
  const Case cases[] = {
      {{"pack", "D/clean.fab"}, 0, ""},
      {{"pack", "D/plain"}, 0, ""},
      {{"pack", "D/x.y.fab"}, 0, ""},
      {{"pack", "D/v1.0d/game"}, 0, ""},
      {{"pack", "D/warn.fab", "--key", "255"}, 0, ""},
      {{"check", "D/warn.ADV", "--key", "255"},
       1,
       "D/warn.ADV: warning: place 3: cannot be reached from place 1: no exit leads here\n"
       "D/warn.ADV: warning: place 3, line 9 (dark): 'maybe' is neither yes nor no: the place "
       "counts as not dark\n",
       "D/warn.ADV: 2 warnings\n"},
      {{"pack", "D/warn.fab", "--key=100"},
       2,
       "D/warn.fab:11: error: place 3, line 9 (dark): character 109 (at column 1) cannot be "
       "stored with the scramble constant 100, which stores only codes up to 100\n"},
      {{"pack", "D/load.fab", "-o", "D/load.ADV"},
       2,
       "D/load.fab:10: error: place 3, line 11 (north destination): '40000' lies outside "
       "-32768..32767: the player refuses to load the database\n"},
      {{"pack", "D/bad.fab"},
       2,
       "D/bad.fab:2: error: unknown place name 'cellar' (quote a text that is not a name)\n"
       "D/bad.fab:3: error: unknown place name 'hall' (quote a text that is not a name)\n"},
      {{"check", "D/clean.fab"}, 0, "", "D/clean.fab: clean\n"},
      {{"check", "D/warn.fab"},
       1,
       "D/warn.fab:9: warning: place 3: cannot be reached from place 1: no exit leads here\n"
       "D/warn.fab:11: warning: place 3, line 9 (dark): 'maybe' is neither yes nor no: the place "
       "counts as not dark\n",
       "D/warn.fab: 2 warnings\n"},
      {{"check", "D/unstorable.fab"},
       2,
       "D/unstorable.fab:10: error: place 3, line 1 (short): character 251 (at column 1) cannot "
       "be stored with the scramble constant 250, which stores only codes up to 250\n"
       "D/unstorable.fab:9: warning: place 3: cannot be reached from place 1: no exit leads "
       "here\n"},
      {{"check", "D/unstorable.fab", "--key", "251"},
       1,
       "D/unstorable.fab:9: warning: place 3: cannot be reached from place 1: no exit leads "
       "here\n",
       "D/unstorable.fab: 1 warning\n"},
      {{"check", "D/low.adv"}, 0, detected, "D/low.adv: clean\n"},
      {{"check", "D/clean.adx"},
       0,
       "fablemoor-db: D/clean.adx: scramble constant 200 "
       "(detected)\n",
       "D/clean.adx: clean\n"},
      {{"check", "D/low.adv", "--key", "auto"}, 0, detected, "D/low.adv: clean\n"},
      {{"check", "D/text.adv"},
       0,
       "fablemoor-db: D/text.adv: scramble constant 153 (detected)\n",
       "D/text.adv: clean\n"},
      {{"check", "D/text.fab"},
       2,
       "fablemoor-db: D/text.fab is an adventure database, not a "
       "source (fablemoor-db unpack D/text.fab -o SOURCE.fab writes "
       "its source)\n"},
      // The constant given on the command line comes before the source's own.
      {{"pack", "D/keyed.fab", "--key", "190", "-o", "D/190.ADV"}, 0, ""},
      {{"check", "D/190.ADV"},
       0,
       "fablemoor-db: D/190.ADV: scramble constant 190 (detected)\n",
       "D/190.ADV: clean\n"},
      {{"pack", "D/keyed.fab", "-o", "D/200.ADV"}, 0, ""},
      {{"check", "D/200.ADV"},
       0,
       "fablemoor-db: D/200.ADV: scramble constant 200 (detected)\n",
       "D/200.ADV: clean\n"},
      // A lone '-' is a file name.
      {{"check", "-"}, 2, "fablemoor-db: cannot read -: No such file or directory\n"},
      {{"check", "D/text.adx"},
       2,
       "fablemoor-db: D/text.adx is an adventure database, not a "
       "source (fablemoor-db unpack D/text.adx -o SOURCE.fab writes "
       "its source)\n"},
      {{"check", "D/low.adv", "--key", "201"},
       2,
       "fablemoor-db: D/low.adv is no adventure database with the scramble constant 201: the "
       "file ends before line 661, which it must hold\n"},
      {{"unpack", "D/low.adv", "--key", "200", "-o", "D/low.fab"}, 0, "", ""},
      {{"unpack", "D/v1.0"},
       2,
       "fablemoor-db: D/v1.0 is no adventure database under any scramble constant\n"},
      {{"unpack", "D/v1.0", "--key", "250"},
       2,
       "fablemoor-db: D/v1.0 is no adventure database with the scramble constant 250: the file "
       "ends before line 1, which it must hold\n"},
      {{"check", "D/clean.fab", "-o", "D/x"}, 2, "fablemoor-db: check writes no file\n"},
      {{"pack", "D/clean.fab", "--key", "256"},
       2,
       "fablemoor-db: --key needs a number from 0 to 255, or auto\n"},
      {{"pack", "D/clean.fab", "--key="},
       2,
       "fablemoor-db: --key needs a number from 0 to 255, or auto\n"},
      {{"pack", "D/clean.fab", "--key", "-1"},
       2,
       "fablemoor-db: --key needs a number from 0 to 255, or auto\n"},
      {{"pack", "D/clean.fab", "--key", "12x"},
       2,
       "fablemoor-db: --key needs a number from 0 to 255, or auto\n"},
      {{"pack", "D/clean.fab", "--key"}, 2, "fablemoor-db: --key needs a value\n"},
      {{"pack", "D/clean.fab", "-o"}, 2, "fablemoor-db: -o needs a value\n"},
      {{"pack", "D/clean.fab", "--output"}, 2, "fablemoor-db: --output needs a value\n"},
      {{"pack", "D/clean.fab", "-x"}, 2, "fablemoor-db: unknown option '-x' (try --help)\n"},
      {{"pack"}, 2, "fablemoor-db: pack takes one file\n"},
      {{"unpack", "D/a", "D/b"}, 2, "fablemoor-db: unpack takes one file\n"},
      {{"-o", "D/x"}, 2, "fablemoor-db: no command given (try --help)\n"},
      {{"Pack", "D/clean.fab"}, 2, "fablemoor-db: unknown command 'Pack' (try --help)\n"},
      {{"pack", "D/clean.fab", "--max-states", "5"},
       2,
       "fablemoor-db: --max-states and --full-states are options of solve and map --analysis\n"},
      {{"check", "D/clean.fab", "--full-states=5"},
       2,
       "fablemoor-db: --max-states and --full-states are options of solve and map --analysis\n"},
      {{"pack", "D/clean.fab", "--svg", "D/x.svg"}, 2, "fablemoor-db: --svg is an option of map\n"},
      {{"check", "D/clean.fab", "--svg", "D/x.svg"},
       2,
       "fablemoor-db: --svg is an option of map\n"},
      {{"unpack", "D/low.adv", "--max-states=9"},
       2,
       "fablemoor-db: --max-states and --full-states are options of solve and map --analysis\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    // Only the "D" is dropped, so "D/x" becomes the directory followed by "/x". Arguments without
    // the prefix, such as "-" or "--key", go through as they are.
    for (const std::string& argument : c.arguments)
      arguments.push_back(argument.starts_with("D/") ? d + argument.substr(1) : argument);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, c.status);
    // The whole of stderr is compared, so an extra message fails the case as surely as a missing
    // one.
    EXPECT_EQ(WithDirectoryAsD(run.err, d), c.err);
    // An empty `out` leaves stdout unchecked; it does not claim that nothing was written. The
    // plain unpack case relies on this.
    if (!c.out.empty()) {
      EXPECT_EQ(WithDirectoryAsD(run.out, d), c.out);
    }
  }
  // The default output names, and no output where pack fails.
  const std::set<std::string> files = {
      "clean.fab", "warn.fab",  "unstorable.fab", "load.fab", "bad.fab",  "plain",
      "v1.0",      "v1.0d",     "low.adv",        "text.adv", "text.adx", "clean.adx",
      "clean.ADV", "plain.ADV", "warn.ADV",       "low.fab",  "x.y.fab",  "x.y.ADV",
      "text.fab",  "keyed.fab", "190.ADV",        "200.ADV"};
  // A set makes the listing independent of the order in which the file system returns entries. The
  // iterator does not go into subdirectories, so the database inside v1.0d needs its own check
  // below.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(d))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, files);
  EXPECT_TRUE(fs::exists(directory.File("v1.0d/game.ADV")));
  // The third byte also shows that the failed pack with the constant 100 did not overwrite this
  // file: it would then be 100 - 97 = 3.
  EXPECT_EQ(ReadFile(directory.File("warn.ADV")).substr(0, 3), "\r\n\x9E");  // 255 - 'a'
  // The unpacked source records its constant, so packing it again needs no --key to use the same
  // one.
  EXPECT_NE(ReadFile(directory.File("low.fab")).find("key: 200\n"), std::string::npos);
}

// What pack takes for a text and what for a binary file: more than half of
// the bytes other than line ends are control codes or above 126, or one is 0.
TEST(DatabaseTool, ABinaryFileIsOneOfMostlyOddBytes) {
  TempDirectory directory;
  // `binary` picks which of two refusals is expected: not a text file, or a text whose statement
  // is unknown.
  struct Case {
    std::string bytes;
    bool binary;
  };
  // Exactly half is still text: "a\x01\x02b" has 2 odd bytes of 4, while "a\x01\x02" has 2 of 3
  // and is binary. Line ends are left out of the count, so "\n\r\n\x01" is 1 of 1. Tabs count as
  // ordinary, or "\t\t\x01" would be binary. One zero byte is enough, even after eight letters.
  // Literals are split where the next letter is a hex digit that the escape would swallow.
  const Case cases[] = {
      {"a\x01\x02"
       "b",
       false},
      {"a\x01\x02", true},
      {"\n\r\n\x01", true},
      {"\t\t\x01", false},
      {"a\r\r\x01", false},
      {"\x7F\x7F"
       "a",
       true},
      {"\xE9\xE9"
       "ab",
       false},
      {std::string("abcdefgh\0", 9), true},
      {"\x1F\x1F"
       "a",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    WriteFile(directory.File("x.fab"), c.bytes);
    const ToolRun run = RunTool({"pack", directory.File("x.fab")});
    // The status cannot tell the cases apart, since the ones taken for text fail as well, on their
    // first statement. The two checks below do so by message, and demand that exactly one of the
    // two appears.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.find("x.fab is not an adventure source: it is not a text file\n") !=
                  std::string::npos,
              c.binary)
        << run.err;
    EXPECT_EQ(run.err.find("error: unknown statement") != std::string::npos, !c.binary) << run.err;
  }
}

// Pack's default output: the source's name with its extension, if it has
// one after the last '/', replaced by .ADV; names relative to the current directory.
TEST(DatabaseTool, PackNamesTheDatabaseAfterTheSource) {
  TempDirectory directory;
  // The relative names below, and the listing of ".", depend on this directory being the current
  // one for as long as `here` lives. Being declared after `directory`, it is destroyed before it.
  const testing::InDirectory here(directory.Path());
  fs::create_directory("d.ir");
  const std::string source = "place 1\n  short: a\nfinale\n  place: 1\n";
  struct Case {
    std::string source;
    std::string database;
  };
  // In "d.ir/game" the only dot belongs to the directory, so nothing is cut and .ADV is appended.
  // In "d.ir/.fab" the whole name counts as the extension, giving ".ADV"; std::filesystem::path
  // would see a name without an extension there and produce ".fab.ADV".
  const Case cases[] = {
      {"hall.fab", "hall.ADV"},       {"x.y.fab", "x.y.ADV"},     {"plain", "plain.ADV"},
      {"d.ir/game", "d.ir/game.ADV"}, {"d.ir/.fab", "d.ir/.ADV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    WriteFile(c.source, source);
    ASSERT_EQ(RunTool({"pack", c.source}).status, 0);
    EXPECT_TRUE(fs::is_regular_file(c.database));
  }
  // Looks for stray outputs as well as the expected ones: a wrong cut at the directory's dot would
  // leave a d.ADV here.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"d.ir", "hall.fab", "hall.ADV", "x.y.fab", "x.y.ADV",
                                          "plain", "plain.ADV"}));
}

// A binary file is refused even where it reads as a source without errors.
TEST(DatabaseTool, ABinaryFileOfCommentsIsNoSource) {
  TempDirectory directory;
  // Both lines are comments, so the reader of sources would have nothing to object to. Of the 7
  // bytes besides the line ends 5 are odd, which is more than half, so the refusal comes from the
  // byte count alone.
  WriteFile(directory.File("x.fab"), "#\x01\x02\x03\n#\xF0\xF1\n");
  const ToolRun run = RunTool({"pack", directory.File("x.fab")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "fablemoor-db: " + directory.File("x.fab") +
                         " is not an adventure source: it is not a text file\n");
  // A refused source must leave no database behind, not even an empty one.
  EXPECT_FALSE(fs::exists(directory.File("x.ADV")));
}

TEST(DatabaseTool, HelpComesFirstWhateverElseIsGiven) {
  // The last list puts an unknown command and an unknown option before -h. Either of them alone
  // ends in status 2, so status 0 shows that help is looked for before the arguments are judged.
  // Only the first list spells out its type; the others follow it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--help"}, {"frobnicate", "-x", "-h"}}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The start, the --key entry and the end of the help are pinned separately, which leaves the
    // text between them free to change without touching this test.
    EXPECT_TRUE(
        run.out.starts_with("Usage: fablemoor-db COMMAND FILE [OPTIONS]\n"
                            "Writes, reads and checks adventure databases.\n"
                            "\n"
                            "Commands:\n"
                            "  pack SOURCE [-o FILE.ADV]   pack an adventure source into "
                            "a database\n"
                            "                              (default output: SOURCE with "
                            "the extension .ADV)\n"
                            "  unpack FILE.ADV [-o SOURCE] write the source of a database "
                            "(default: to stdout)\n"
                            "  check SOURCE|FILE.ADV       report what an author should "
                            "know\n"))
        << run.out;
    EXPECT_NE(run.out.find("      --key K          the scramble constant, 0..255 or auto; pack "
                           "uses the\n"
                           "                       source's key line, else 250; unpack and check "
                           "of a\n"
                           "                       database detect it\n"),
              std::string::npos);
    EXPECT_TRUE(
        run.out.ends_with("Exit status: 0 done (solve: a win found), 1 check found "
                          "warnings (solve: no\n"
                          "win found), 2 errors.\n"));
  }
}

// Checks stdout and stderr apart: the summary must be the whole of stdout, while the warnings go
// to stderr, one line each.
TEST(DatabaseTool, CheckEndsWithOneSummaryLine) {
  TempDirectory directory;
  // Stops short of the finale so that a place 3 can be put in before it.
  const std::string two_places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n";
  WriteFile(directory.File("clean.fab"), two_places + "finale\n  place: 2\n");
  WriteFile(directory.File("one.fab"), two_places + "place 3\n  short: c\nfinale\n  place: 2\n");
  WriteFile(directory.File("two.fab"),
            two_places + "place 3\n  short: c\n  dark: maybe\nfinale\n  place: 2\n");
  struct Case {
    std::string file;
    int status;
    std::string summary;
    std::size_t warning_lines;
  };
  // Covers the three forms of the summary: none, the singular and the plural. The second warning
  // comes from the "dark: maybe" that two.fab has beyond one.fab.
  const Case cases[] = {{"clean.fab", 0, ": clean\n", 0},
                        {"one.fab", 1, ": 1 warning\n", 1},
                        {"two.fab", 1, ": 2 warnings\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun run = RunTool({"check", directory.File(c.file)});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, directory.File(c.file) + c.summary);
    EXPECT_EQ(LineCount(run.err), c.warning_lines) << run.err;
  }
}

TEST(DatabaseTool, StatusesOfPackUnpackAndCheck) {
  TempDirectory directory;
  WriteFile(directory.File("clean.fab"), kClean);
  WriteFile(directory.File("warn.fab"), kClean + "place 3\n  short: x\n");
  WriteFile(directory.File("bad.fab"), "place 1\n  north: nowhere-at-all\n");

  EXPECT_EQ(RunTool({"check", directory.File("clean.fab")}).status, 0);
  const ToolRun warned = RunTool({"check", directory.File("warn.fab")});
  EXPECT_EQ(warned.status, 1);
  // The 18 is the line of "place 3", right after the text of kClean, so a change in that text's
  // number of lines has to be followed here.
  EXPECT_NE(warned.err.find("warn.fab:18: warning: place 3"), std::string::npos) << warned.err;
  const ToolRun bad = RunTool({"pack", directory.File("bad.fab")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.fab:2: error: unknown place name"), std::string::npos) << bad.err;
  EXPECT_EQ(RunTool({"check", directory.File("bad.fab")}).status, 2);

  // Uses a constant other than the default 250, so that unpack has to work it out from the file.
  ASSERT_EQ(RunTool({"pack", directory.File("clean.fab"), "--key", "190"}).status, 0);
  const std::string packed = ReadFile(directory.File("clean.ADV"));  // the default name
  const ToolRun unpacked = RunTool({"unpack", directory.File("clean.ADV")});
  EXPECT_EQ(unpacked.status, 0);
  EXPECT_NE(unpacked.err.find("scramble constant 190 (detected)"), std::string::npos);
  EXPECT_NE(unpacked.out.find("key: 190\n"), std::string::npos);
  // This works only because the note about the detected constant goes to stderr; on stdout it
  // would end up inside the saved source.
  WriteFile(directory.File("again.fab"), unpacked.out);
  ASSERT_EQ(
      RunTool({"pack", directory.File("again.fab"), "-o", directory.File("again.ADV")}).status, 0);
  // The second pack gets no --key and takes 190 from the key line that unpack wrote. Without that
  // line it would fall back on 250 and the bytes would differ.
  EXPECT_EQ(ReadFile(directory.File("again.ADV")), packed);
  EXPECT_EQ(RunTool({"check", directory.File("again.ADV")}).status, 0);
  // A wrong constant given by hand is used as given, and fails.
  EXPECT_EQ(RunTool({"unpack", directory.File("clean.ADV"), "--key", "100"}).status, 2);

  // Misuse and unreadable files give 2, never 1, which check keeps for a source that was read and
  // has warnings.
  EXPECT_EQ(RunTool({}).status, 2);
  EXPECT_EQ(RunTool({"frobnicate", "x"}).status, 2);
  EXPECT_EQ(RunTool({"check", directory.File("missing.fab")}).status, 2);
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: fablemoor-db"), std::string::npos);
  // --version answers alone, as the player's does, after --help.
  const ToolRun version = RunTool({"check", "nothing.fab", "--version"});
  // No nothing.fab was written, so a check that really ran would end in status 2 with a message.
  // Status 0 and an empty stderr show that the command was not carried out.
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("fablemoor-db ")) << version.out;
  EXPECT_EQ(version.err, "");
  // Help wins even when --version is given first.
  EXPECT_TRUE(RunTool({"--version", "--help"}).out.starts_with("Usage: fablemoor-db"));
}

}  // namespace
}  // namespace fablemoor::authoring
