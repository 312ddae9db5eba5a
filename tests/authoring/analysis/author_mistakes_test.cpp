// The mistakes authors make most: a keyword or field name mistyped (named
// with the word that was meant, one error each), a database handed to pack,
// and an adventure the player can get stuck in or never finish; check's
// one-line summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "authoring/analysis/adventure_check.h"
#include "authoring/source/source_format.h"
#include "authoring/source/word_suggestion.h"
#include "authoring/tool/database_tool.h"
#include "test_adventure.h"
#include "tool_run.h"
#include "working_directory.h"

namespace fablemoor::authoring {
namespace {

namespace fs = std::filesystem;

using fablemoor::testing::ReadFile;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

// Every error of a source, as "line: message".
std::vector<std::string> Errors(const std::string& source) {
  // Each entry joins the line and the message with ": ", so a test can check in one string both
  // where an error is reported and what it says.
  std::vector<std::string> errors;
  // The loop reads a data member of a temporary result. Binding the range to that member keeps the
  // whole result alive until the loop ends. Reaching the errors through a function that returns a
  // reference would not give the same guarantee.
  for (const Diagnostic& d : ParseAdventureSource(source).errors)
    errors.push_back(std::to_string(d.source_line) + ": " + d.message);
  return errors;
}

// The typed words cover a wrong case, a missing letter (plac), two swapped letters (palce) and an
// extra letter (rules). The known words include north and northwest, so nortwest also shows that
// the nearer of two similar words wins.
TEST(WordSuggestion, CaseSlipsAndSwapsFindTheWordButStrangersDoNot) {
  const std::string_view known[] = {"place", "object", "rule", "description", "north", "northwest"};
  struct Case {
    std::string_view typed;
    // No value means that nothing should be suggested. That differs from an empty string, which
    // would be a suggestion of an empty word.
    std::optional<std::string> meant;
  };
  const Case cases[] = {
      {"PLACE", "place"},
      {"Object", "object"},
      {"plac", "place"},
      {"palce", "place"},
      {"rules", "rule"},
      {"descripton", "description"},
      {"desciption", "description"},
      {"nortwest", "northwest"},
      {"nroth", "north"},
      {"room", std::nullopt},
      {"colour", std::nullopt},
      {"", std::nullopt},
      {"xy", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ClosestWord(c.typed, known), c.meant);
  }
}

// Two things are checked at once: the wording of the message, and that the parser recovers well
// enough to raise no follow-up errors from the lines after the slip.
TEST(SourceErrors, AMistypedWordSaysWhatWasMeantAndGivesOneErrorOnly) {
  // Each source holds one slip; the rest, read as meant, is sound, so the
  // slip's error must be the only one.
  const std::string rest = "  short: in the hall.\n  north: cellar\nplace cellar\n  short: below\n";
  struct Case {
    std::string source;
    std::string expected;
  };
  // Upper case alone makes a slip here: Place and Short are rejected, yet lie near enough to earn
  // a suggestion. The suggestion fits the block it stands in, so the same word Place is answered
  // as a statement at the top level and as a field inside the finale. The colon case shows a
  // correct name with bad punctuation, which gets its own message instead of a suggestion.
  const Case cases[] = {
      {"Place hall\n" + rest, "1: unknown statement 'Place': did you mean 'place'?"},
      {"plcae hall\n" + rest, "1: unknown statement 'plcae': did you mean 'place'?"},
      {"place hall\n  Short: x\n  north: cellar\nplace cellar\n",
       "2: 'Short' is not a field of a place: did you mean 'short'?"},
      {"place hall\n  nrth: cellar\nplace cellar\n",
       "2: 'nrth' is not a field of a place: did you mean 'north'?"},
      {"place hall\n" + rest + "object lamp\n  descripton: a lamp\n",
       "7: 'descripton' is not a field of an object: did you mean 'description'?"},
      {"place hall\n" + rest + "finale\n  Place: cellar\n",
       "7: 'Place' is not a field of a finale: did you mean 'place'?"},
      {"Header: The Hall\nplace hall\n" + rest,
       "1: 'Header' is a field outside any place, object, rule, finale or intro: did you mean "
       "'header'?"},
      {"place hall\n  long the hall\n  north: cellar\nplace cellar\n",
       "2: 'long' needs a colon after it: 'long: VALUE'"},
      // No word is near: the block's fields and its name raise nothing more.
      {"room hall\n" + rest, "1: unknown statement 'room'"},
      {"place 201 hall\n" + rest, "1: place slot 201 is beyond the 200 place slots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> errors = Errors(c.source);
    // This must be an assertion that ends the test, because the next line reads the first error
    // and an empty list has none.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // Only as many characters as the expected text holds are compared, so a case may leave out the
    // tail of a longer message. A message shorter than expected is compared whole and fails.
    EXPECT_EQ(errors[0].substr(0, c.expected.size()), c.expected);
  }
}

// An error does not empty the result: the image is still filled from what could be read, and this
// test looks into it.
TEST(SourceErrors, AKeywordReadAsMeantKeepsItsBlock) {
  // The second place has neither number nor name and is expected in slot 2, which shows that the
  // mistyped block before it still took slot 1. Its exit is given as a number, so no name has to
  // be resolved.
  const SourceResult result =
      ParseAdventureSource("PLACE hall\n  short: in the hall.\n  north: 2\nplace\n  short: b\n");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.image.PlaceLine(1, 1), "in the hall.");
  EXPECT_EQ(result.image.PlaceLine(2, 1), "b");
}

using testing::RunTool;
using testing::ToolRun;

// Counts line ends, not lines: "a\nb" gives 1, and a last line without its line end is not
// counted. For the tool's messages this also checks that the line is finished.
std::size_t LineCount(const std::string& text) {
  // std::count returns a signed type, so the cast lets callers compare with unsigned values
  // without a sign mismatch.
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The refusal has to be a single readable line. Parsing such a file as a source could otherwise
// give an error for line after line of meaningless bytes.
TEST(DatabaseTool, PackRefusesADatabaseOrABinaryFileInOneLine) {
  TempDirectory directory;
  WriteFile(directory.File("a.fab"), "place 1\n  short: start\nfinale\n  place: 1\n");
  // With no -o the database is written beside the source as a.ADV. The lines below read that file,
  // so a failed pack ends the test here.
  ASSERT_EQ(RunTool({"pack", directory.File("a.fab")}).status, 0);
  // The database under its own name, under a source's name, and a binary file.
  const std::string database = fablemoor::testing::ReadFile(directory.File("a.ADV"));
  // The same bytes under a source's name show that pack does not rely on the extension to
  // recognise a database.
  WriteFile(directory.File("copy.fab"), database);
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the escape before it. The length of 10 is given because the data ends in three zero bytes:
  // without it the string would stop before the first of them.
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
    // The output is named explicitly because the default name for a.ADV would be a.ADV itself, the
    // very file being read.
    const ToolRun run = RunTool({"pack", directory.File(c.file), "-o", directory.File("out.ADV")});
    EXPECT_EQ(run.status, 2);
    // One line end in all of stderr means one message, whatever the number of odd lines in the
    // file.
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // Codes 32 to 126 are the printable ASCII characters. Checking every character shows that no
    // raw byte of the refused file is echoed in the message.
    for (char ch : run.err) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch <= 126)) << run.err;
  }
  // check reads the database whatever its name.
  EXPECT_EQ(RunTool({"check", directory.File("copy.fab")}).out,
            directory.File("copy.fab") + ": clean\n");
}

// `text` with every mention of the directory written as "D".
std::string WithDirectoryAsD(std::string text, const std::string& directory) {
  // The search starts again from the beginning after each replacement, and ends because every
  // round removes one mention. This needs a directory that is not empty and does not occur in "D":
  // an empty one would be found at position 0 for ever. With directory /tmp/q, "/tmp/q/a.fab:
  // clean" becomes "D/a.fab: clean".
  for (std::size_t at = text.find(directory); at != std::string::npos; at = text.find(directory))
    text.replace(at, directory.size(), "D");
  return text;
}

// Each run of fablemoor-db: its status, what it wrote to stderr (all of it)
// and the files it left.
TEST(DatabaseTool, EachRunGivesItsStatusAndMessages) {
  // One directory serves all the runs below, so files written by one run are there for the next,
  // and the final listing covers the leftovers of them all.
  TempDirectory directory;
  const std::string& d = directory.Path();
  const std::string clean =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "finale\n  place: 2\n";
  WriteFile(directory.File("clean.fab"), clean);
  // Two separate mistakes: nothing leads to place 3, and its dark field holds neither yes nor no.
  // The word maybe also begins with character 109, which is too high for the constant 100 tried
  // below.
  WriteFile(directory.File("warn.fab"), clean + "place 3\n  short: c\n  dark: maybe\n");
  // The doubled backslash leaves the escape for the adventure source to read, so the text is one
  // character with code 251. That is one above what the default constant 250 can store, and
  // exactly what 251 can.
  WriteFile(directory.File("unstorable.fab"), clean + "place 3\n  short: \"\\xFB\"\n");
  WriteFile(directory.File("load.fab"), clean + "place 3\n  north: 40000\n");
  // Two unknown names in one block show that the parser reports both, each with its own line,
  // instead of stopping at the first.
  WriteFile(directory.File("bad.fab"), "place 1\n  north: cellar\n  south: hall\n");
  WriteFile(directory.File("plain"), clean);
  WriteFile(directory.File("x.y.fab"), clean);
  // An empty file, to be refused by unpack with two different messages: one when the constant is
  // to be detected, one when it is given.
  WriteFile(directory.File("v1.0"), "");
  // The dot belongs to the directory's name. Cutting the path at its last dot without regard to
  // the slash would lose "/game" from the output name; the check for v1.0d/game.ADV near the end
  // covers this.
  fs::create_directory(directory.File("v1.0d"));
  WriteFile(directory.File("v1.0d/game"), clean);
  ASSERT_EQ(
      RunTool({"pack", directory.File("clean.fab"), "-o", directory.File("low.adv"), "--key=200"})
          .status,
      0);
  // The extension is neither that of a database nor that of a source, so check has to recognise
  // this one by its bytes. A stored byte is the constant minus the character: with 200, a space
  // becomes 168 and the digit 2 becomes 150, both above the range of text.
  WriteFile(directory.File("clean.adx"), ReadFile(directory.File("low.adv")));
  // With the constant 153 the database's bytes look like text: only its name
  // tells check that it is one.
  ASSERT_EQ(RunTool({"pack", directory.File("clean.fab"), "-o", directory.File("text.adv"), "--key",
                     "153"})
                .status,
            0);
  // With 153 a space is stored as 121 and the letter a as 56, both printable. Under this name
  // check takes the file for a source at first and must still end with the advice to unpack it,
  // not with a list of syntax errors.
  WriteFile(directory.File("text.adx"), ReadFile(directory.File("text.adv")));
  WriteFile(directory.File("text.fab"), ReadFile(directory.File("text.adv")));
  // The source names its own constant. It is packed twice below, once with --key 190 and once
  // without, and the constant detected afterwards shows which of the two was used.
  WriteFile(directory.File("keyed.fab"), "key: 200\n" + clean);
  struct Case {
    std::vector<std::string> arguments;  // "D/" stands for the directory
    int status;
    std::string err;
    std::string out = "";  // when not empty, the whole of stdout
  };
  // Shared by the two runs that read low.adv with detection: the one without --key and the one
  // with --key auto.
  const std::string detected = "fablemoor-db: D/low.adv: scramble constant 200 (detected)\n";
  // The order matters, because later runs use files left by earlier ones: checking warn.ADV needs
  // the pack with constant 255, and checking 190.ADV and 200.ADV needs the packs just before them.
  // The failing pack with constant 100 comes after warn.ADV was written and must leave it as it
  // was. Messages about a source carry a line number after the file name, while those about a
  // database have none to give.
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
       "fablemoor-db: --max-states and --full-states are options of solve\n"},
      {{"check", "D/clean.fab", "--full-states=5"},
       2,
       "fablemoor-db: --max-states and --full-states are options of solve\n"},
      {{"pack", "D/clean.fab", "--svg", "D/x.svg"}, 2, "fablemoor-db: --svg is an option of map\n"},
      {{"check", "D/clean.fab", "--svg", "D/x.svg"},
       2,
       "fablemoor-db: --svg is an option of map\n"},
      {{"unpack", "D/low.adv", "--max-states=9"},
       2,
       "fablemoor-db: --max-states and --full-states are options of solve\n"},
  };
  // Each run is compared in full, so an expected stderr of "" means that the tool stayed silent.
  // Packing warn.fab with 255 is such a run: pack does not mention the warnings that check
  // reports.
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    // Dropping one character removes the D and keeps the slash, so "D/plain" becomes the directory
    // followed by "/plain". Options, commands and the lone "-" are passed on unchanged.
    for (const std::string& argument : c.arguments)
      arguments.push_back(argument.starts_with("D/") ? d + argument.substr(1) : argument);
    // The trace shows the arguments in their "D/" form, so a failure can be matched to its case
    // whatever the temporary directory is called.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(WithDirectoryAsD(run.err, d), c.err);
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
  // A set, because the order in which a directory is listed is not specified.
  std::set<std::string> names;
  // The iterator does not enter subdirectories, so v1.0d counts as one name and the database
  // inside it is checked separately.
  for (const auto& entry : fs::directory_iterator(d))
    names.insert(entry.path().filename().string());
  // Requiring equality also catches extra files: load.ADV, bad.ADV or x would show that a failed
  // or refused run had still written its output.
  EXPECT_EQ(names, files);
  EXPECT_TRUE(fs::exists(directory.File("v1.0d/game.ADV")));
  // The letter a is 97, and 255 - 97 = 158, which is 9E in hexadecimal. With the constant 100 it
  // would be 3, so this also shows that the later failing pack did not overwrite the file.
  EXPECT_EQ(ReadFile(directory.File("warn.ADV")).substr(0, 3), "\r\n\x9E");  // 255 - 'a'
  // Unpacking writes the constant into the source, so packing that source again uses 200 instead
  // of the default.
  EXPECT_NE(ReadFile(directory.File("low.fab")).find("key: 200\n"), std::string::npos);
}

// What pack takes for a text and what for a binary file: more than half of
// the bytes other than line ends are control codes or above 126, or one is 0.
TEST(DatabaseTool, ABinaryFileIsOneOfMostlyOddBytes) {
  TempDirectory directory;
  struct Case {
    std::string bytes;
    bool binary;
  };
  // Exactly half is still text: the first case has 2 odd bytes out of 4, the second 2 out of 3. In
  // the third the line ends drop out and leave 1 odd byte out of 1. A tab counts as ordinary,
  // giving 1 out of 3, and a lone carriage return is not odd either. The last but one has a single
  // zero among nine bytes, which is enough alone. Some literals are split so that a or b is not
  // read as part of the escape before it.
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
    // Pack fails with 2 in either case, since none of these byte strings is a valid source. Only
    // the message tells which of the two paths was taken.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.find("x.fab is not an adventure source: it is not a text file\n") !=
                  std::string::npos,
              c.binary)
        << run.err;
    // The opposite of the check above: what passes for text has to reach the parser and fail there
    // with a syntax error, and a binary file must not get that far.
    EXPECT_EQ(run.err.find("error: unknown statement") != std::string::npos, !c.binary) << run.err;
  }
}

// Pack's default output: the source's name with its extension, if it has
// one after the last '/', replaced by .ADV; names relative to the current directory.
TEST(DatabaseTool, PackNamesTheDatabaseAfterTheSource) {
  TempDirectory directory;
  // A named variable, so that it lasts to the end of the test: the relative paths below depend on
  // it. It is declared after the temporary directory and is therefore destroyed before it.
  const testing::InDirectory here(directory.Path());
  // The dot in the name tests that only a dot after the last slash can start an extension.
  fs::create_directory("d.ir");
  const std::string source = "place 1\n  short: a\nfinale\n  place: 1\n";
  struct Case {
    std::string source;
    std::string database;
  };
  // In x.y.fab only the last extension is replaced. A name that consists of an extension alone,
  // .fab, becomes .ADV; std::filesystem::path::extension would see no extension there, so deriving
  // the output name with it would change this result.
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
  // Lists the top level only, to show that the databases made from d.ir landed inside d.ir and not
  // here.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"d.ir", "hall.fab", "hall.ADV", "x.y.fab", "x.y.ADV",
                                          "plain", "plain.ADV"}));
}

// A binary file is refused even where it reads as a source without errors.
TEST(DatabaseTool, ABinaryFileOfCommentsIsNoSource) {
  TempDirectory directory;
  // Both lines are comments, so the parser would find nothing to complain about. Without their
  // line ends they hold 7 bytes, 5 of them odd, which is more than half.
  WriteFile(directory.File("x.fab"), "#\x01\x02\x03\n#\xF0\xF1\n");
  const ToolRun run = RunTool({"pack", directory.File("x.fab")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "fablemoor-db: " + directory.File("x.fab") +
                         " is not an adventure source: it is not a text file\n");
  // A source of nothing but comments could otherwise pack without an error, so the absence of the
  // database matters as much as the message.
  EXPECT_FALSE(fs::exists(directory.File("x.ADV")));
}

TEST(DatabaseTool, HelpComesFirstWhateverElseIsGiven) {
  // The last case has an unknown command and an unknown option before -h, each an error by itself,
  // and help must still win. The first element spells out its type so that the compiler can deduce
  // the list; the others convert to it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--help"}, {"frobnicate", "-x", "-h"}}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 0);
    // Help that was asked for goes to stdout with status 0, unlike the usage errors, which go to
    // stderr with status 2.
    EXPECT_EQ(run.err, "");
    // The beginning, the --key entry and the end are compared word for word; the text between them
    // may change without touching this test.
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

// Warnings go to stderr, one line each, and the summary to stdout, so the count in the summary can
// be checked against the lines actually written.
TEST(DatabaseTool, CheckEndsWithOneSummaryLine) {
  TempDirectory directory;
  const std::string two_places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n";
  WriteFile(directory.File("clean.fab"), two_places + "finale\n  place: 2\n");
  WriteFile(directory.File("one.fab"), two_places + "place 3\n  short: c\nfinale\n  place: 2\n");
  // Place 3 gives one warning for having no way in and a second for its dark field; one.fab has
  // the same place without that field and gives one.
  WriteFile(directory.File("two.fab"),
            two_places + "place 3\n  short: c\n  dark: maybe\nfinale\n  place: 2\n");
  struct Case {
    std::string file;
    int status;
    std::string summary;
    std::size_t warning_lines;
  };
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

// The warnings of a source without errors, as "line: where: message".
std::vector<std::string> Warnings(const std::string& source) {
  // The result is kept in a variable because its image is checked after its errors have been
  // looked at.
  const SourceResult result = ParseAdventureSource(source);
  // The streamed text is evaluated only when the expectation fails, which is exactly when a first
  // error exists to be read.
  EXPECT_TRUE(result.errors.empty()) << result.errors[0].message;
  std::vector<std::string> warnings;
  for (const Diagnostic& d : CheckAdventure(result.image))
    warnings.push_back(std::to_string(d.source_line) + ": " + d.where + ": " + d.message);
  return warnings;
}

// Place 1 and 2 joined both ways, a lamp at 1, a rule at 2 that needs it, and
// the finale at 2: clean, and each case below spoils it in one way.
const std::string kClean =
    "place 1\n  short: start\n  north: 2\n"                            // lines 1-3
    "place 2\n  short: end\n  south: 1\n"                              // 4-6
    "object 1 lamp\n  noun: lamp\n  place: 1\n"                        // 7-9
    "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\n"  // 10-14
    "finale\n  place: 2\n  rule: 1\n";                                 // 15-17

TEST(Check, TheSharperWarnings) {
  // The base has to be free of warnings, or a warning in a case below could not be put down to
  // what that case adds. The test stops here if it is not.
  ASSERT_EQ(Warnings(kClean), std::vector<std::string>{});
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {kClean + "object 2\n  description: a cup\n  place: 1\n",
       "18: object 2, line 2 (noun): the object has no noun: the player can never name it"},
      {kClean + "place 3\n  short: x\n  dark: Y\n",
       "20: place 3, line 9 (dark): 'Y' is neither yes nor no: the place counts as not dark"},
      {kClean + "place 3\n  short: x\n  deadly: true\n",
       "'true' is neither yes nor no: the place counts as not deadly"},
      {kClean + "object 2\n  noun: cup\n  place: 1\n  kind: light\n",
       "21: object 2, line 10 (kind): the kind 'light' is neither A (can be eaten) nor B"},
      {kClean + "object 2\n  noun: cup\n  place: none\n  link-place: 1\n  link-rule: 1\n  "
                "link-sense: 2\n",
       "23: object 2, line 9 (link-sense): the link sense '2' is not 0 or 1: the link moves "
       "nothing"},
      // A cellar that leads only to itself, and one whose only way out opens
      // with a rule that can never fire.
      {"place 1\n  short: start\n  north: 2\n  down: 3\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: cellar\n  up: 3\nfinale\n  place: 2\n",
       "8: place 3: can be entered but never left: no exit out of it can open"},
      {"place 1\n  short: start\n  north: 2\n  down: 3\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: cellar\n  up: 1 if 1 is 1\nrule 1\n  place: 3\n  verb: cut\n  noun: "
       "rope\n"
       "finale\n  place: 2\n",
       "8: place 3: can be entered but never left"},
      {kClean + "object 2\n  noun: cup\n  place: carried\n",
       "18: object 2: can never come into play: it starts nowhere and no rule that can fire "
       "brings it (an object that starts carried needs link-place carried as well"},
      {kClean + "place 3\n  short: island\n  west: 1\n",
       "18: place 3: cannot be reached from place 1: no exit leads here"},
      {kClean + "place 3\n  short: island\n  west: 1\n  east: 3\n",
       "18: place 3: cannot be reached from place 1: no exit leads here"},
      // The lamp moved to a place the player cannot reach, or fixed where it lies.
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: island\n  west: 1\n"
       "object 1 lamp\n  noun: lamp\n  place: 3\n"
       "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\nfinale\n  place: 2\n  "
       "object: lamp\n",
       "17: rule 1, line 10 (needs): needs object 1 (lamp), which lies at place 3, which cannot be "
       "reached from place 1"},
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: island\n  west: 1\n"
       "object 1 lamp\n  noun: lamp\n  place: 3\nfinale\n  place: 2\n  object: lamp\n",
       "15: finale, line 2 (object): needs object 1 (lamp), which lies at place 3"},
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "object lamp\n  noun: lamp\n  place: none\n  link-place: 1\n"
       "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  undo-verb: unwave\n  undo-noun: lamp\n"
       "  undo-needs: lamp\nfinale\n  place: 2\n",
       "17: rule 1, line 19 (undo-needs): needs object 1 (lamp), which can never be carried: it is "
       "fixed at place 1"},
  };
  // One spoiled source may raise several warnings, so it is enough that one of them contains the
  // expected text. The match may start anywhere, which lets a case leave out the line number or
  // the end of a message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> warnings = Warnings(c.source);
    bool found = false;
    for (const std::string& warning : warnings)
      found = found || warning.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(warnings);
  }
}

TEST(Check, ANounSharedByObjectsNeverInPlayTogetherIsNoMistake) {
  // A coil that tying uses up and untying gives back, a fixed rope that the
  // same rule shows while it is tied, and a shut and an open gate linked to
  // another rule with opposite senses.
  const std::string places =
      "place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n";
  // Tying takes the coil and untying returns it, so the coil is out of play exactly while the
  // rule's flag is set. The object tied below appears under the same condition, which is why the
  // two never meet.
  const std::string rope_rule =
      "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n  result: used-up\n"
      "  undo-verb: untie\n  undo-noun: rope\n  undo-result: coil\n";
  const std::string coil = "object coil\n  noun: rope\n  place: 1\n";
  // The object starts nowhere and stands at place 2 while the flag of tie is 1, the opposite state
  // to the one in which the coil exists.
  const std::string tied =
      "object tied\n  noun: rope\n  place: none\n  link-place: 2\n  link-rule: tie\n  link-sense: "
      "1\n";
  // The name open is given to an object and to a rule, and link-rule finds the rule, so the two
  // kinds of names do not clash. With senses 0 and 1, one gate is present at any time, never both.
  const std::string gates =
      "object shut\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  link-sense: "
      "0\n"
      "object open\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  link-sense: "
      "1\n"
      "rule open\n  place: 1\n  verb: open\n  noun: gate\n";
  const std::string finale = "finale\n  place: 2\n";
  struct Case {
    std::string source;
    bool shared;  // whether the player can meet both at once
  };
  // The shared noun is harmless as long as one rule's flag decides which object is in play. Each
  // case marked true breaks that link. With the rule give, the player can receive the tied rope
  // while the coil still lies at place 1. With the rule find, the coil is used up by tying, the
  // tied rope appears, and undoing find brings the coil back beside it.
  const Case cases[] = {
      {places + coil + tied + rope_rule + gates + finale, false},
      // Tying hands over a knot instead of using the coil up: the coil is gone all the same.
      {places + coil + tied +
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n  result: knot\n"
           "  undo-verb: untie\n  undo-noun: rope\n  undo-result: coil\n"
           "object knot\n  noun: knot\n  place: none\n" +
           finale,
       false},
      // Tying uses the coil up for good, or as the second thing it needs.
      {places + coil + tied +
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n"
           "  result: used-up\n" +
           finale,
       false},
      {places + coil + tied +
           "object knife\n  noun: knife\n  place: 1\n"
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: knife\n"
           "  needs2: coil\n  result: used-up\n  undo-verb: untie\n  undo-noun: rope\n"
           "  undo-result: coil\n" +
           finale,
       false},
      // The tied rope is also handed over by another rule.
      {places + coil + tied + rope_rule +
           "rule give\n  place: 1\n  verb: wave\n  noun: hand\n  result: tied\n" + finale,
       true},
      // The tied rope is also handed back by the second action of another rule.
      {places + coil + tied + rope_rule +
           "rule give\n  place: 1\n  verb: wave\n  noun: hand\n  undo-verb: pull\n"
           "  undo-noun: hand\n  undo-result: tied\n" +
           finale,
       true},
      // The coil comes back by another rule than the one that used it up.
      {places + coil + tied + rope_rule +
           "rule find\n  place: 1\n  verb: dig\n  noun: sand\n  undo-verb: fill\n  undo-noun: "
           "sand\n"
           "  undo-result: coil\n" +
           finale,
       true},
      // The tied rope lies there from the start.
      {places + coil +
           "object tied\n  noun: rope\n  place: 2\n  link-rule: tie\n  link-sense: 1\n" +
           rope_rule + finale,
       true},
      // Both gates follow the flag the same way.
      {places +
           "object shut\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  "
           "link-sense: 0\n"
           "object open\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  "
           "link-sense: 0\n"
           "rule open\n  place: 1\n  verb: open\n  noun: gate\n" +
           finale,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    bool warned = false;
    // Other warnings these sources may raise are passed over; only the one about a shared noun
    // decides the case.
    for (const std::string& warning : Warnings(c.source))
      warned = warned || warning.find("is shared with object") != std::string::npos;
    // Compared both ways, so a warning where the objects can never meet fails just as a missing
    // one does.
    EXPECT_EQ(warned, c.shared);
  }
}

TEST(Check, WhatIsNotATrap) {
  // A deadly place, a place whose arrival always wins, a dark place left at a
  // risk, a way out that is open until a rule closes it, and a needed object
  // at place 0 that starts in the player's hands: no warning.
  const std::string source =
      "place 1\n  short: start\n  north: 2\n  south: 3\n  east: 4\n  west: 5\n"
      "place 2\n  short: mire\n  deadly: YES\n"
      "place 3\n  short: cave\n  dark: yes\n  north: 1\n"
      "place 4\n  short: gate\n  west: 1 if 1 is 0\n"
      "place 5\n  short: home\n"
      "object key\n  noun: key\n  place: none\n  link-place: carried\n"
      "rule 1\n  place: 4\n  verb: shut\n  noun: gate\n  needs: key\n"
      "finale\n  place: 5\n";
  // The whole list must be empty. Places 2 and 5 have no exit at all, and the only way out of
  // place 4 shuts once rule 1 has fired, so a simpler test for places without an exit would report
  // them. The key starts at no place, so a test of its place alone would call it unobtainable and
  // rule 1 with it.
  EXPECT_EQ(Warnings(source), std::vector<std::string>{});
}

}  // namespace
}  // namespace fablemoor::authoring
