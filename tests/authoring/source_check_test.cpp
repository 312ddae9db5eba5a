// The source format's names and exact texts, pack's errors and check's
// warnings, each on a small source that shows it, and fablemoor-db's statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "authoring/adventure_check.h"
#include "authoring/database_image.h"
#include "authoring/database_tool.h"
#include "authoring/source_format.h"
#include "test_adventure.h"
#include "tool_run.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::ReadFile;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

// The exits of the hall name cellar and open-hatch before either is declared, so the expected slot
// numbers only come out if names are resolved once all declarations are known. The hall gives no
// number and gets slot 1, while the cellar asks for slot 17.
TEST(SourceFormat, NamesBecomeSlotNumbersAndTextsStayExact) {
  const SourceResult result = ParseAdventureSource(
      "# a comment\n"
      "place hall\n"
      "  short: in the hall.  \n"
      "  long: first\n"
      "  long:\n"
      "  long: \"third, with a trailing blank \"\n"
      "  down: cellar\n"
      "  north: cellar if open-hatch is 1\n"
      "  east: \"12abc\" if 7 is \" 2.5\"\n"
      "place 17 cellar\n"
      "  short: in the cellar.\n"
      "  up: 1\n"
      "object lamp\n"
      "  place: carried\n"
      "  link-place: cellar\n"
      "rule open-hatch\n"
      "  place: everywhere\n"
      "  verb: \"cut \"\n"
      "  result: used-up\n"
      "  needs: lamp\n"
      "finale\n"
      "  place: cellar\n"
      "  text: \"tab\\there, quote \\\" and \\xE9\"\n");
  ASSERT_TRUE(result.errors.empty())
      << result.errors[0].source_line << ": " << result.errors[0].message;
  const DatabaseImage& image = result.image;
  EXPECT_EQ(image.PlaceLine(1, 1), "in the hall.");
  EXPECT_EQ(image.PlaceLine(1, 2), "first");
  EXPECT_EQ(image.PlaceLine(1, 3), "");
  EXPECT_EQ(image.PlaceLine(1, 4), "third, with a trailing blank ");
  EXPECT_EQ(image.PlaceLine(1, 11 + 3 * 9), "17");  // down
  EXPECT_EQ(image.PlaceLine(1, 11), "17");          // north...
  EXPECT_EQ(image.PlaceLine(1, 12), "1");           // ...gated by rule 1
  EXPECT_EQ(image.PlaceLine(1, 13), "1");
  // Quoted parts of an exit are stored character for character: 12abc is not looked up as a place
  // name, and the blank before 2.5 stays.
  EXPECT_EQ(image.PlaceLine(1, 11 + 3 * 4), "12abc");
  EXPECT_EQ(image.PlaceLine(1, 12 + 3 * 4), "7");
  EXPECT_EQ(image.PlaceLine(1, 13 + 3 * 4), " 2.5");
  // Asking for slot 17 marks that slot alone as used; the slots between it and the hall stay
  // empty.
  EXPECT_TRUE(image.places[17].used);
  EXPECT_FALSE(image.places[2].used);
  // Words with a special meaning become numbers as well: carried is -1 on the object's place line,
  // and everywhere is 0 on the rule's.
  EXPECT_EQ(image.ObjectLine(1, 5), "-1");
  EXPECT_EQ(image.ObjectLine(1, 7), "17");
  EXPECT_EQ(image.RuleLine(1, 2), "0");
  EXPECT_EQ(image.RuleLine(1, 8), "cut ");
  EXPECT_EQ(image.RuleLine(1, 10), "1");
  EXPECT_EQ(image.RuleLine(1, 12), "-1");
  EXPECT_EQ(image.finale[1].text, "17");
  EXPECT_EQ(image.finale[4].text, "tab\there, quote \" and \xE9");
  EXPECT_EQ(image.places[1].fields[1].source_line, 3);
}

// Every escape of a quoted text, hexadecimal digits in either case.
TEST(SourceFormat, EscapesOfAQuotedText) {
  // The first member is the text as it stands in the source, with its quotes and backslashes; the
  // second holds the characters it must turn into.
  struct Case {
    const char* quoted;
    const char* text;
  };
  // The backslashes are doubled for C++, so the parser itself sees \x4A and decodes it. An escape
  // takes exactly two digits: \x09\x30 gives a tab followed by the character 0.
  const Case cases[] = {
      {"\"\\x4A\\x4a\"", "JJ"},  {"\"\\x7e\\x7E\"", "~~"},       {"\"\\xFA\\xfa\"", "\xFA\xFA"},
      {"\"\\x09\\x30\"", "\t0"}, {"\"a\\\\b\\\"c\"", "a\\b\"c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    const SourceResult result =
        ParseAdventureSource(std::string("place 1\n  short: ") + c.quoted + "\n");
    // A failed assertion leaves the whole test, so the cases after it are not run. The message may
    // index the error list because it is only evaluated when there is an error.
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
    EXPECT_EQ(result.image.PlaceLine(1, 1), c.text);
  }
}

// A source saved with CR LF line ends reads as with LF alone.
TEST(SourceFormat, CarriageReturnsBeforeTheLineEndsAreNotText) {
  // The first short text has a blank before its CR. The CR has to go before trailing blanks are
  // trimmed, or that blank would be kept. The second has its CR right after the closing quote,
  // where it must not count as further text.
  const SourceResult result = ParseAdventureSource(
      "place 1\r\n  short: in the hall. \r\n  north: 2\r\n"
      "place 2\r\n  short: \"in the yard\"\r\n  south: 1\r\n");
  EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
  EXPECT_EQ(result.image.places[1].fields[1].text, "in the hall.");
  EXPECT_EQ(result.image.places[1].fields[11].text, "2");
  EXPECT_EQ(result.image.places[2].fields[1].text, "in the yard");
}

// Packs a source that sets its own line ends and tail, then looks for the resulting bytes. Lines
// without a line-end entry end in CR LF. The intro is filled with all 20 lines so that its last
// one, which is given no line end, has a known character right before the tail.
TEST(SourceFormat, LineEndsAndTailAreKept) {
  std::string intro = "intro\n";
  for (int k = 1; k <= 20; ++k) intro += "  text: a\n";
  const SourceResult result = ParseAdventureSource(
      "place 1\n  short: x\n"
      "line-end header: cr\n"
      "line-end place 1 line 55: cr lf lf\n"
      "line-end object 5 line 1: cr\n"
      "line-end intro line 20: none\n" +
      intro + "tail: 1A 00 ff\n");
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  const PackResult packed = PackDatabase(result.image, 250);
  ASSERT_TRUE(packed.errors.empty()) << packed.errors[0].message;
  const std::string& bytes = packed.bytes;
  // A character is stored as the constant minus its code, so '*' (42) becomes 250 - 42 = 208. An
  // unused slot is stored as a single line holding this marker.
  const std::string marker(1, static_cast<char>(250 - '*'));
  EXPECT_EQ(bytes.substr(0, 1), "\r");  // the empty header, ended by CR alone
  EXPECT_NE(bytes.find("\r\n\n" + marker + "\r\n"), std::string::npos);
  // The marker ended by CR alone belongs to the unused object 5; its neighbours on both sides keep
  // CR LF.
  EXPECT_NE(bytes.find("\r\n" + marker + "\r" + marker + "\r\n"), std::string::npos);
  const std::string stored_a(1, static_cast<char>(250 - 'a'));
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "\r\n" + stored_a + std::string("\x1A\x00\xFF", 3));
  // Without a line end the tail must end the file with byte 26.
  SourceResult joined = ParseAdventureSource("place 1\n  short: x\nline-end intro line 20: none\n" +
                                             intro + "tail: 41\n");
  EXPECT_FALSE(PackDatabase(joined.image, 250).errors.empty());
}

// The first error for a source, as "line: message".
std::string FirstError(const std::string& source, std::uint8_t key = 250) {
  // Runs the stages in order, parsing, packing and then the load check, each only when the one
  // before found nothing. The error returned is therefore from the earliest stage that objects.
  SourceResult result = ParseAdventureSource(source);
  if (result.errors.empty()) {
    const PackResult packed = PackDatabase(result.image, key);
    result.errors = packed.errors;
    if (result.errors.empty()) result.errors = LoadErrors(result.image);
  }
  if (result.errors.empty()) return "no error";
  return std::to_string(result.errors[0].source_line) + ": " + result.errors[0].message;
}

// Each source goes through FirstError, and the expected text need only occur somewhere in its
// answer.
TEST(Pack, EachErrorNamesItsLineAndWhatIsWrong) {
  struct Case {
    std::string source;
    std::string expected;  // the line number and a part of the message
  };
  // With the constant 250, character 251 would need the value -1, and character 237 would be
  // stored as 13, which is a CR and would read as a line end. The column counts within the text,
  // not the source line: in the first of these cases 251 is the sixth character. A rule without a
  // number takes the slot after the last one, so after rule 200 it asks for 201. Blank source
  // lines count in the line number.
  const Case cases[] = {
      {"place 1\n  north: cellar\n", "2: unknown place name 'cellar'"},
      {"place hall\nplace hall\n", "2: duplicate place name 'hall' (first at line 1)"},
      {"place 3\nplace 3\n", "2: place 3 is declared twice"},
      {"place 201\n", "1: place slot 201 is beyond the 200 place slots"},
      {"object 121\n", "1: object slot 121 is beyond the 120 object slots"},
      {"place 1\n  short: x\nobject 0\n", "3: object slots are numbered from 1"},
      {"rule 0 lever\n", "1: rule slots are numbered from 1"},
      {"rule 200\nrule\n", "2: rule slot 201 is beyond the 200 rule slots"},
      {"place 1\n  short: caf\xE9 \xFB\n", "2: character 251 (at column 6) cannot be stored"},
      {"place 1\n  short: \"\\xED\"\n", "2: character 237 (at column 1) cannot be stored"},
      {"place 1\n\n  long: " + std::string(256, 'a') + "\n", "3: the line is 256 characters long"},
      {"place 1\n  north: 2 if\n", "2: an exit is written"},
      {"place 1\n  short: x\nobject 1\n  description: *\n", "4: a first field of '*' would"},
      {"place 1\n  north: 40000\n", "2: '40000' lies outside -32768..32767"},
      {"place 1\n  hint: a\n  hint: b\n  hint: c\n", "4: place 1 has more than 2 'hint' lines"},
      {"place 1\n  colour: red\n", "2: 'colour' is not a field of a place"},
      {"place 1\n  short: \"open\n", "2: the quoted text has no closing quote"},
      {"short: x\n", "1: 'short' is a field outside any place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_NE(FirstError(c.source).find(c.expected), std::string::npos) << FirstError(c.source);
  }
  // The same character stores with another constant.
  EXPECT_EQ(FirstError("place 1\n  short: caf\xE9 \xFB\n", 254), "no error");
}

// The warnings of a source (which must have no errors), one string each.
std::vector<std::string> Warnings(const std::string& source) {
  const SourceResult result = ParseAdventureSource(source);
  // This has to be an EXPECT, since the ASSERT macros return without a value and cannot be used in
  // a function that returns one.
  EXPECT_TRUE(result.errors.empty()) << result.errors[0].message;
  std::vector<std::string> warnings;
  // Source line, place in the record and message are joined into one string, so a case can match
  // any stretch of it, even across the parts.
  for (const Diagnostic& d : CheckAdventure(result.image))
    warnings.push_back(std::to_string(d.source_line) + ": " + d.where + ": " + d.message);
  return warnings;
}

// True when one of the warnings holds `text`.
bool HasWarning(const std::vector<std::string>& warnings, const std::string& text) {
  for (const std::string& warning : warnings)
    if (warning.find(text) != std::string::npos) return true;
  return false;
}

// A clean little adventure that each warning case spoils in one way.
const std::string kClean =
    "place 1\n  short: start\n  north: 2\n"
    "place 2\n  short: end\n  south: 1\n"
    "object 1\n  noun: lamp\n  place: 1\n"
    "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n"
    "finale\n  place: 2\n  object: 1\n  rule: 1\n";

TEST(Check, ACleanAdventureHasNoWarnings) {
  EXPECT_EQ(Warnings(kClean), std::vector<std::string>{});
  // The same with the last place slot, below place 2.
  std::string with_cellar = kClean + "place 200\n  short: x\n  up: 2\n";
  // The first south line in the source is the one of place 2, so the new exit goes into that place
  // and makes slot 200 reachable.
  with_cellar.insert(with_cellar.find("  south: 1\n"), "  down: 200\n");
  EXPECT_EQ(Warnings(with_cellar), std::vector<std::string>{});
  // Or with a finale that asks for no object, and a link place of carried.
  std::string other = kClean;
  // The line is 12 characters long with its two leading blanks and its line end. Changing its text
  // in kClean means changing this count.
  other.erase(other.find("  object: 1\n"), 12);
  // Inserting before the rule's heading puts the line at the end of object 1. The finale's own
  // rule line has a colon after the word, so the search does not stop there.
  other.insert(other.find("rule 1\n"), "  link-place: carried\n");
  EXPECT_EQ(Warnings(other), std::vector<std::string>{});
  // Or with a rule that has texts but no action at all.
  EXPECT_EQ(Warnings(kClean + "rule 2\n  place: 1\n"), std::vector<std::string>{});
}

TEST(Check, EachWarningNamesItsPlaceInTheSource) {
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {kClean + "place 3\n  short: x\n  west: 9\n",
       "20: place 3, line 29 (west destination): '9' leads to place 9, an empty slot"},
      {kClean + "object 2\n  noun: cup\n  place: 201\n",
       "20: object 2, line 5 (place): '201' lies outside the places 1..200"},
      {kClean + "object 2\n  noun: cup\n  place: 1\n  link-rule: 7\n",
       "21: object 2, line 8 (link-rule): '7' names rule 7, an empty slot"},
      {kClean + "place 3\n  short: x\n", "18: place 3: cannot be reached from place 1"},
      {kClean + "place 200\n  short: x\n", "18: place 200: cannot be reached from place 1"},
      {kClean + "object 2\n  noun: cup\n", "18: object 2: can never come into play"},
      // The second action of a rule whose first can never fire never fires either.
      {kClean + "object 2\n  noun: cup\nrule 2\n  place: 1\n  verb: cut\n  noun: lamp\n"
                "  undo-verb: pull\n  undo-noun: lamp\n  undo-result: 2\n",
       "18: object 2: can never come into play"},
      // A link to a rule that does not exist never holds, whatever its sense:
      // the object stays at its place 0.
      {kClean + "object 2\n  noun: cup\n  place: 0\n  link-place: 1\n  link-rule: 999\n"
                "  link-sense: 0\n",
       "18: object 2: can never come into play"},
      // Nor does an exit's gate on such a rule ever open.
      {"place 1\n  short: start\n  north: 2 if 999 is 0\nplace 2\n  short: end\n",
       "4: place 2: cannot be reached from place 1"},
      {kClean + "rule 2\n  place: 1\n  verb: listen\n  noun: lamp\n",
       "20: rule 2, line 8 (verb): the first action can never fire: every verb beginning with "
       "LIST is taken by the built-in command LIST"},
      {kClean + "rule 2\n  place: 1\n  undo-verb: dropkick\n  undo-noun: lamp\n",
       "the second action can never fire: every verb beginning with DROP"},
      {kClean + "rule 2\n  place: 1\n  verb: takeoff\n  noun: lamp\n", "built-in command TAKE"},
      {kClean + "rule 2\n  place: 1\n  verb: cut\n  noun: lamp\n",
       "20: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is shorter "
       "than four characters without a trailing blank"},
      {kClean + "rule 2\n  place: 1\n  verb: \"get \"\n  noun: lamp\n",
       "the verb GET is taken by the built-in command GET "},
      {kClean + "object 2\n  noun: LAMP\n  place: 2\n",
       "19: object 2, line 2 (noun): the noun LAMP is shared with object 1"},
      {kClean + "object 2\n  noun: cup\n  place: 1\n  link-sense: 99999\n",
       "21: object 2, line 9 (link-sense): '99999' lies outside -32768..32767"},
      {"place 1\n  north: 2\nplace 2\n  short: end\n  south: 1\nfinale\n  place: 2\n",
       "1: place 1, line 1 (short): place 1 has no short description"},
      {"place 1\n  short: start\n", "its place '' is no used place"},
      {kClean + "object 2\n  noun: cup\nfinale\n", "a second finale block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A second finale is an error of the parser, not a warning, so this case must not go through
    // Warnings, which expects a source without errors.
    if (c.expected.starts_with("a second")) {
      EXPECT_FALSE(ParseAdventureSource(c.source).errors.empty());
      continue;
    }
    const std::vector<std::string> warnings = Warnings(c.source);
    EXPECT_TRUE(HasWarning(warnings, c.expected)) << ::testing::PrintToString(warnings);
  }
}

// The object kinds A and B and the flag values 0 and 1 of an exit's gate pass;
// any other kind or value is warned of.
TEST(Check, KindsAndGateValuesOutsideWhatTheGameKnows) {
  struct Case {
    std::string addition;
    std::string warning;  // the warning's text, or empty for none of its kind
  };
  // These endings are shared by the expected warnings and by the search that must find nothing, so
  // both always look for the same wording.
  const std::string kind = "is neither A (can be eaten) nor B (gives light)";
  const std::string gate = "which a flag never holds";
  const Case cases[] = {
      {"object 2\n  noun: cup\n  place: 1\n  kind: A\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: B\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: b\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: C\n", "the kind 'C' " + kind},
      {"place 3\n  short: x\n  south: 1 if 1 is 0\n", ""},
      {"place 3\n  short: x\n  south: 1 if 1 is 1\n", ""},
      {"place 3\n  short: x\n  south: 1 if 1 is 2\n", "flag is '2', " + gate},
      {"place 3\n  short: x\n  south: 1 if 1 is -1\n", "flag is '-1', " + gate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    const std::vector<std::string> warnings = Warnings(kClean + c.addition);
    if (c.warning.empty()) {
      // Only these two kinds of warning are ruled out, not warnings in general: the added place 3
      // has no exit leading to it, so it is reported as unreachable even when its gate is fine.
      EXPECT_FALSE(HasWarning(warnings, kind) || HasWarning(warnings, gate))
          << ::testing::PrintToString(warnings);
    } else {
      EXPECT_TRUE(HasWarning(warnings, c.warning)) << ::testing::PrintToString(warnings);
    }
  }
}

TEST(Check, TheFinaleThatCanNeverBeMet) {
  // Place 1 leads to place 2 and nothing leads to place 3, so place 3 is a used place that still
  // cannot be reached. No objects or rules exist, which leaves object 4 and rule 9 as empty slots.
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\nplace 3\n  short: c\n";
  struct Case {
    std::string finale;
    std::string expected;
  };
  const Case cases[] = {
      {"  place: 3\n", "its place cannot be reached from place 1"},
      {"  place: 2.5\n", "its place '2.5' is no used place"},
      {"  place: 2\n  object: 4\n", "its object '4' can never be carried"},
      {"  place: 2\n  rule: 9\n", "the first action of its rule '9' can never fire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finale);
    const std::vector<std::string> warnings = Warnings(places + "finale\n" + c.finale);
    EXPECT_TRUE(HasWarning(warnings, "the finale can never be met: " + c.expected))
        << ::testing::PrintToString(warnings);
  }
}

// Place 3 lies only behind an exit east of place 1 that a rule gates.
TEST(Check, AnExitGatedByARuleThatCanNeverFireNeverOpens) {
  // The two rules differ only in the verb: cut has three characters and no trailing blank, so it
  // can never fire, while pull has four.
  const std::string never_fires = "rule 2\n  place: 1\n  verb: cut\n  noun: lamp\n";
  const std::string fires = "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n";
  struct Case {
    const char* gate;
    std::string rule;
    bool reached;
    bool value_warned;  // the value is one a flag never holds
  };
  // A flag starts at 0 and can become 1 only if its rule can fire. A gate asking for 0 is thus
  // open whatever the rule, one asking for 1 depends on it, and one asking for any other value
  // stays shut and is warned of as well.
  const Case cases[] = {
      {"2 is 1", never_fires, false, false},  // the flag never becomes 1
      {"2 is 1", fires, true, false},
      {"2 is 0", never_fires, true, false},  // open from the start
      {"2 is 0", fires, true, false},
      {"9 is 1", fires, false, false},  // rule 9 is an empty slot
      {"2 is 2", fires, false, true},
      {"2 is -1", fires, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gate) + " / " + c.rule);
    // Place 1 is written anew with the gated exit, and the rest of kClean is taken over from the
    // heading of place 2 on. The way west from place 3 only leads out of it and does not make it
    // reachable.
    const std::string source = "place 1\n  short: start\n  north: 2\n  east: 3 if " +
                               std::string(c.gate) + "\n" + kClean.substr(kClean.find("place 2")) +
                               "place 3\n  short: side\n  west: 1\n" + c.rule;
    const std::vector<std::string> warnings = Warnings(source);
    // Both checks compare in both directions, so a warning that appears where none is due fails
    // the case just as a missing one does.
    EXPECT_EQ(HasWarning(warnings, "place 3: cannot be reached from place 1"), !c.reached)
        << ::testing::PrintToString(warnings);
    EXPECT_EQ(HasWarning(warnings, "which a flag never holds"), c.value_warned)
        << ::testing::PrintToString(warnings);
  }
}

std::string SourceFile(const std::string& path) {
  // The path is relative to the source tree, so the test does not depend on the folder it is run
  // from. A file that cannot be opened yields an empty text here.
  std::ifstream in(std::string(FABLEMOOR_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Check, TheDemoAndTheDocumentedExampleAreClean) {
  EXPECT_EQ(Warnings(SourceFile("adventures/demo.fab")), std::vector<std::string>{});
  const std::string doc = SourceFile("docs/adventure-source.md");
  // The opening fence with its line end is 7 characters long. The search for the closing fence
  // starts behind it, as it would otherwise find the opening one again. Only the first such block
  // of the document is checked.
  const std::size_t start = doc.find("```fab\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = doc.find("```", start + 7);
  EXPECT_EQ(Warnings(doc.substr(start + 7, end - start - 7)), std::vector<std::string>{});
}

using testing::RunTool;
using testing::ToolRun;

// Follows one adventure from source to database and back, and checks the exit status on the way: 0
// for success, 1 when check has only warnings, 2 for errors and for a wrong command line.
TEST(DatabaseTool, StatusesOfPackUnpackAndCheck) {
  TempDirectory directory;
  WriteFile(directory.File("clean.fab"), kClean);
  WriteFile(directory.File("warn.fab"), kClean + "place 3\n  short: x\n");
  WriteFile(directory.File("bad.fab"), "place 1\n  north: nowhere-at-all\n");

  EXPECT_EQ(RunTool({"check", directory.File("clean.fab")}).status, 0);
  const ToolRun warned = RunTool({"check", directory.File("warn.fab")});
  EXPECT_EQ(warned.status, 1);
  EXPECT_NE(warned.err.find("warn.fab:18: warning: place 3"), std::string::npos) << warned.err;
  const ToolRun bad = RunTool({"pack", directory.File("bad.fab")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.fab:2: error: unknown place name"), std::string::npos) << bad.err;
  EXPECT_EQ(RunTool({"check", directory.File("bad.fab")}).status, 2);

  // Without -o, pack writes next to the source and replaces the extension, which gives clean.ADV.
  ASSERT_EQ(RunTool({"pack", directory.File("clean.fab"), "--key", "190"}).status, 0);
  const std::string packed = ReadFile(directory.File("clean.ADV"));  // the default name
  const ToolRun unpacked = RunTool({"unpack", directory.File("clean.ADV")});
  EXPECT_EQ(unpacked.status, 0);
  // Notes go to the error stream and the source text to the output stream, so the output can be
  // saved and packed again as it is.
  EXPECT_NE(unpacked.err.find("scramble constant 190 (detected)"), std::string::npos);
  EXPECT_NE(unpacked.out.find("key: 190\n"), std::string::npos);
  WriteFile(directory.File("again.fab"), unpacked.out);
  // No --key is given here: the unpacked text carries the constant in its key line, and the second
  // database must match the first byte for byte.
  ASSERT_EQ(
      RunTool({"pack", directory.File("again.fab"), "-o", directory.File("again.ADV")}).status, 0);
  EXPECT_EQ(ReadFile(directory.File("again.ADV")), packed);
  // check takes a packed database as well as a source.
  EXPECT_EQ(RunTool({"check", directory.File("again.ADV")}).status, 0);
  // A wrong constant given by hand is used as given, and fails.
  EXPECT_EQ(RunTool({"unpack", directory.File("clean.ADV"), "--key", "100"}).status, 2);

  EXPECT_EQ(RunTool({}).status, 2);
  EXPECT_EQ(RunTool({"frobnicate", "x"}).status, 2);
  EXPECT_EQ(RunTool({"check", directory.File("missing.fab")}).status, 2);
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: fablemoor-db"), std::string::npos);
}

}  // namespace
}  // namespace fablemoor::authoring
