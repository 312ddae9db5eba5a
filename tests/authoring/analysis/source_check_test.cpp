// The source format's names and exact texts, pack's errors and check's
// warnings, each on a small source that shows it, and fablemoor-db's statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "authoring/analysis/adventure_check.h"
#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "authoring/tool/database_tool.h"
#include "test_adventure.h"
#include "tool_run.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::ReadFile;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

// Feeds small adventure sources, written as strings, through the authoring chain and compares what
// comes out. ParseAdventureSource turns a text into an image and a list of errors; an image
// without errors can go on to PackDatabase, which gives bytes, to LoadErrors, which gives the
// numbers the player refuses, or to CheckAdventure, which gives warnings. The helpers FirstError
// and Warnings run parts of that chain and flatten the findings to strings with their source
// lines. Many check tests append lines to one warning-free adventure, so expected line numbers
// depend on its length. The last test runs the tool itself on files in a temporary directory.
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
  // The message after the check is built only when it fails, so errors[0] is not touched on an
  // empty list. ASSERT ends the test here, since the lines below would otherwise compare an image
  // from a source that was not read properly.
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
  // A quoted destination or value is kept as written and is not looked up as a name, so '12abc'
  // raises no error and ' 2.5' keeps its leading blank.
  EXPECT_EQ(image.PlaceLine(1, 11 + 3 * 4), "12abc");
  EXPECT_EQ(image.PlaceLine(1, 12 + 3 * 4), "7");
  EXPECT_EQ(image.PlaceLine(1, 13 + 3 * 4), " 2.5");
  EXPECT_TRUE(image.places[17].used);
  // A slot number may leave a gap: the second place declared is 17, and slot 2 stays empty.
  EXPECT_FALSE(image.places[2].used);
  // The words of reference fields become numbers: carried is -1, everywhere is 0 and used-up is
  // -1. The lamp and the rule were declared without a number and are the first of their kinds, so
  // both are slot 1.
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
  struct Case {
    const char* quoted;
    const char* text;
  };
  // The backslashes are doubled for C++, so the source itself holds \x4A and the like. An escape
  // takes exactly two digits: in \x09\x30 the first gives a tab and the second the character 0.
  const Case cases[] = {
      {"\"\\x4A\\x4a\"", "JJ"},  {"\"\\x7e\\x7E\"", "~~"},       {"\"\\xFA\\xfa\"", "\xFA\xFA"},
      {"\"\\x09\\x30\"", "\t0"}, {"\"a\\\\b\\\"c\"", "a\\b\"c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    const SourceResult result =
        ParseAdventureSource(std::string("place 1\n  short: ") + c.quoted + "\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
    EXPECT_EQ(result.image.PlaceLine(1, 1), c.text);
  }
}

// A source saved with CR LF line ends reads as with LF alone.
TEST(SourceFormat, CarriageReturnsBeforeTheLineEndsAreNotText) {
  // The carriage return has to go before the text is read. Otherwise the bare text would not end
  // in a blank that can be trimmed, the destination would be '2' plus a stray character, and the
  // closing quote would be followed by something that is not a blank.
  const SourceResult result = ParseAdventureSource(
      "place 1\r\n  short: in the hall. \r\n  north: 2\r\n"
      "place 2\r\n  short: \"in the yard\"\r\n  south: 1\r\n");
  EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
  EXPECT_EQ(result.image.places[1].fields[1].text, "in the hall.");
  EXPECT_EQ(result.image.places[1].fields[11].text, "2");
  EXPECT_EQ(result.image.places[2].fields[1].text, "in the yard");
}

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
  // The second argument is the scramble constant; the source gives no key of its own.
  const PackResult packed = PackDatabase(result.image, 250);
  ASSERT_TRUE(packed.errors.empty()) << packed.errors[0].message;
  const std::string& bytes = packed.bytes;
  // A character is stored as the constant minus its code. The '*' that marks an empty slot is 42,
  // so with 250 it becomes 208. The searches below need this stored form, because the plain
  // character is not what the file holds.
  const std::string marker(1, static_cast<char>(250 - '*'));
  EXPECT_EQ(bytes.substr(0, 1), "\r");  // the empty header, ended by CR alone
  EXPECT_NE(bytes.find("\r\n\n" + marker + "\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n" + marker + "\r" + marker + "\r\n"), std::string::npos);
  const std::string stored_a(1, static_cast<char>(250 - 'a'));
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "\r\n" + stored_a + std::string("\x1A\x00\xFF", 3));
  // Without a line end the tail must end the file with byte 26.
  SourceResult joined = ParseAdventureSource("place 1\n  short: x\nline-end intro line 20: none\n" +
                                             intro + "tail: 41\n");
  // Hexadecimal 41 is 65, not 26, so packing must report an error. The tail packed above began
  // with 1A, which is 26.
  EXPECT_FALSE(PackDatabase(joined.image, 250).errors.empty());
}

// What a field, a slot line or a top-level line reads as: one place, object
// or rule line of the image, or the key or the tail.
TEST(SourceFormat, EachFormOfAValueReadsAsItsStoredText) {
  struct Case {
    std::string source;
    Section section;
    int slot;
    int line;
    std::string text;
  };
  // Two places to refer to, with an underscore, a digit and a hyphen in their names. Used as a
  // prefix, they also make the next place without a number slot 3.
  const std::string two = "place 1 hall_1\nplace 2 back-room\n";
  const Case cases[] = {
      {two + "object\n  place: hall_1\n", Section::kObject, 1, 5, "1"},
      {two + "object\n  place: back-room\n", Section::kObject, 1, 5, "2"},
      {two + "object\n  place: carried\n", Section::kObject, 1, 5, "-1"},
      {two + "object\n  link-place: none\n", Section::kObject, 1, 7, "0"},
      {two + "object\n  appear-rule: none\n", Section::kObject, 1, 6, "0"},
      {two + "rule\n  place: everywhere\n", Section::kRule, 1, 2, "0"},
      {two + "rule\n  result: used-up\n", Section::kRule, 1, 12, "-1"},
      {two + "rule\n  undo-result: used-up\n", Section::kRule, 1, 21, "-1"},
      {two + "object 5 lamp\nrule\n  needs: lamp\n  needs2: 7\n", Section::kRule, 1, 10, "5"},
      {two + "object 5 lamp\nrule\n  needs2: lamp\n", Section::kRule, 1, 11, "5"},
      {two + "object 5 lamp\nrule\n  undo-needs2: lamp\n", Section::kRule, 1, 20, "5"},
      {two + "rule 9 lever\nobject\n  link-rule: lever\n", Section::kObject, 1, 8, "9"},
      {two + "rule 9 lever\nobject\n  appear-rule: lever\n", Section::kObject, 1, 6, "9"},
      {two + "object 4 lamp\nfinale\n", Section::kObject, 4, 1, ""},
      // A quoted name, a number or a text that begins with no letter stays as written.
      {two + "object\n  place: \"hall_1\"\n", Section::kObject, 1, 5, "hall_1"},
      {two + "object\n  place: 2.5\n", Section::kObject, 1, 5, "2.5"},
      {two + "object\n  place: -3x\n", Section::kObject, 1, 5, "-3x"},
      // Reserved words are words of reference fields only.
      {two + "object\n  noun: carried\n", Section::kObject, 1, 2, "carried"},
      {two + "object\n  kind: none\n", Section::kObject, 1, 10, "none"},
      // Slots without a number follow the one before, of their own kind.
      {two + "place\n  short: third\n", Section::kPlace, 3, 1, "third"},
      {"place 7\nobject\n  noun: x\n", Section::kObject, 1, 2, "x"},
      {"rule 4\nrule\n  note: n\n", Section::kRule, 5, 1, "n"},
      // Exits: a destination alone, or with its gate.
      {two + "place\n  up: back-room\n", Section::kPlace, 3, ExitLine(9), "2"},
      {two + "rule 6 door\nplace\n  in: 2 if door is 1\n", Section::kPlace, 3,
       ExitLine(13, ExitPart::kRule), "6"},
      {two + "place\n  out: 2 if 6 is \" 1\"\n", Section::kPlace, 3, ExitLine(14, ExitPart::kValue),
       " 1"},
      {two + "place\n  climb: \"hall_1\"\n", Section::kPlace, 3, ExitLine(11), "hall_1"},
      // Texts: blanks around a bare text go, a quoted one keeps them.
      {"place 1\n  short:\tbare text\t \n", Section::kPlace, 1, 1, "bare text"},
      {"place 1\n  short: \" kept \"  \n", Section::kPlace, 1, 1, " kept "},
      {"place 1\n  short: a \"quote\" inside\n", Section::kPlace, 1, 1, "a \"quote\" inside"},
      {"place 1\n  short: \"tab\\tend\"\n", Section::kPlace, 1, 1, "tab\tend"},
      {"place 1\n  short: \"\\xaB\\x0c\"\n", Section::kPlace, 1, 1, "\xAB\x0C"},
      {"place 1\n  short: # kept\n", Section::kPlace, 1, 1, "# kept"},
      {"place 1\n   # a comment\n\t# another\n  short: s\n", Section::kPlace, 1, 1, "s"},
      {"place 1\n  hint: h1\n  hint: h2\n", Section::kPlace, 1, 8, "h2"},
      {"place 1\n  long: 1\n  long: 2\n  long: 3\n  long: 4\n  long: 5\n", Section::kPlace, 1, 6,
       "5"},
      {"place 1\n  deadly: yes\n", Section::kPlace, 1, 10, "yes"},
      {"rule 1\n  undo-refusal: a\n  undo-refusal: b\n", Section::kRule, 1, 25, "b"},
      {"rule 1\n  off-text: a\n  off-text: b\n", Section::kRule, 1, 7, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const SourceResult result = ParseAdventureSource(c.source);
    ASSERT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors[0].message);
    // The lookup gives a pointer, which is checked before its fields are read. Requiring the slot
    // to be in use also catches a declaration that stored a text but left its slot marked empty.
    const ImageSlot* slot = FindSlot(result.image, c.section, c.slot);
    ASSERT_TRUE(slot && slot->used);
    EXPECT_EQ(slot->fields[static_cast<std::size_t>(c.line)].text, c.text);
  }
  // Eight finale texts, twenty intro texts, the key and the tail.
  std::string source = "key: 0\nfinale\n";
  for (int n = 1; n <= 8; ++n) source += "  text: f" + std::to_string(n) + "\n";
  source += "intro\n";
  for (int n = 1; n <= 20; ++n) source += "  text: i" + std::to_string(n) + "\n";
  // A tail may be split over several lines, and their bytes are joined in order. The second line
  // also has a tab after the colon and digits in mixed case.
  source += "tail: 00 7f\ntail:\tFa 1A\n";
  SourceResult result = ParseAdventureSource(source);
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  // The key is optional, so a key of 0 has to be kept apart from no key at all; a plain number
  // with 0 for 'none' could not do that.
  EXPECT_EQ(result.image.key, std::optional<std::uint8_t>(0));
  EXPECT_EQ(result.image.finale[11].text, "f8");
  EXPECT_EQ(result.image.intro[20].text, "i20");
  // The length is given because the first byte is zero, and a string built without it would be
  // empty.
  EXPECT_EQ(result.image.tail, std::string("\x00\x7F\xFA\x1A", 4));
  result = ParseAdventureSource("key: 255\nheader: \"  The Hall\"\n");
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  EXPECT_EQ(result.image.key, std::optional<std::uint8_t>(255));
  EXPECT_EQ(result.image.header.text, "  The Hall");
  EXPECT_EQ(result.image.header.source_line, 2);
}

// A line end is given to the header, a record line, an empty slot's marker,
// a finale or intro line.
TEST(SourceFormat, LineEndsReachTheLineTheyName) {
  // A slot can be picked by its name or its number, and one slot may get several line ends on
  // different lines, as place 1 does.
  const SourceResult result = ParseAdventureSource(
      "place 1 hall\nobject 3 lamp\nrule 2\n"
      "line-end header: none\n"
      "line-end place hall line 55: cr\n"
      "line-end place 1 line 1: cr lf lf lf\n"
      "line-end object lamp line 13: cr lf\n"
      "line-end object 4: none\n"
      "line-end rule 2 line 25: cr lf lf\n"
      "line-end rule 200 line 1: cr\n"
      "line-end finale line 11: cr\n"
      "line-end intro line 1: none\n");
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  const DatabaseImage& image = result.image;
  // A line end is a flag for the carriage return and a count of line feeds: 'none' is {false, 0},
  // 'cr' is {true, 0} and 'cr lf lf lf' is {true, 3}.
  EXPECT_EQ(image.header.end, (LineEnd{false, 0}));
  EXPECT_EQ(image.places[1].fields[55].end, (LineEnd{true, 0}));
  EXPECT_EQ(image.places[1].fields[1].end, (LineEnd{true, 3}));
  EXPECT_EQ(image.places[1].fields[54].end, (LineEnd{true, 1}));
  EXPECT_EQ(image.objects[3].fields[13].end, (LineEnd{true, 1}));
  EXPECT_EQ(image.objects[4].marker.end, (LineEnd{false, 0}));
  EXPECT_EQ(image.rules[2].fields[25].end, (LineEnd{true, 2}));
  EXPECT_EQ(image.rules[200].marker.end, (LineEnd{true, 0}));
  EXPECT_EQ(image.finale[11].end, (LineEnd{true, 0}));
  EXPECT_EQ(image.finale[10].end, (LineEnd{true, 1}));
  EXPECT_EQ(image.intro[1].end, (LineEnd{false, 0}));
}

// Every error of a source, in the order of its lines, whichever step found it;
// a name whose declaration failed raises nothing where it is used.
TEST(SourceFormat, ErrorsComeInLineOrder) {
  const SourceResult result = ParseAdventureSource(
      "place 1\n"
      "  north: cellar\n"      // 2: found when the fields are read
      "place 1\n"              // 3: found when the slots are declared
      "line-end intro: cr\n"   // 4: found last
      "object 121 lamp\n"      // 5
      "  place: lamp\n"        // 6: read with no block
      "rule\n  needs: lamp\n"  // 8: lamp's declaration failed
      "  key: 300\n");         // 9: a top-level field inside a block
  std::vector<std::string> errors;
  for (const Diagnostic& d : result.errors) {
    EXPECT_EQ(d.severity, Diagnostic::Severity::kError);
    errors.push_back(std::to_string(d.source_line) + ": " + d.message);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "2: unknown place name 'cellar' (quote a text that is not a name)",
                        "3: place 1 is declared twice (first at line 1)",
                        "4: a line end names its line: 'line N'",
                        "5: object slot 121 is beyond the 120 object slots",
                        "9: the scramble constant is a number from 0 to 255"}));
  // The reference to the lamp whose declaration failed is stored as 0, the value that 'none'
  // gives, so the image still holds a number there.
  EXPECT_EQ(result.image.RuleLine(1, 10), "0");
  // Only the bare names on a line in error count as declared.
  errors.clear();
  for (const Diagnostic& d : ParseAdventureSource("room \"hall\" cellar\nobject\n  place: hall\n"
                                                  "  link-place: cellar\n")
                                 .errors)
    errors.push_back(std::to_string(d.source_line) + ": " + d.message);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "1: unknown statement 'room' (expected a field 'name: value', or place, "
                        "object, rule, finale, intro or line-end)",
                        "3: unknown place name 'hall' (quote a text that is not a name)"}));
  // A top-level field inside a block belongs to no block.
  const SourceResult keyed = ParseAdventureSource("place 1\n  key: 9\n  short: x\n");
  // The key goes to the image, and the place's block stays open after it: the short text on the
  // next line still reaches place 1.
  ASSERT_TRUE(keyed.errors.empty()) << keyed.errors[0].message;
  EXPECT_EQ(keyed.image.key, std::optional<std::uint8_t>(9));
  EXPECT_EQ(keyed.image.PlaceLine(1, 1), "x");
}

// Every error of the source reader, whole, with its line.
TEST(SourceFormat, EachMistakeGivesItsOwnMessage) {
  struct Case {
    std::string source;
    std::string error;
  };
  // A row compares the first error whole. The rows that expect 'no error' mark the limits: object
  // 120 and rule 200 are the last slots, and a place and an object may share a name, since each
  // kind has names of its own. For line ends the range depends on what is named: 1..55 for a
  // declared place, 1..13 for an object, 1..25 for a rule, but 1..1 for the header and for an
  // empty slot, which has just its marker.
  const Case cases[] = {
      {"key: 256\n", "1: the scramble constant is a number from 0 to 255"},
      {"key: -1\n", "1: the scramble constant is a number from 0 to 255"},
      {"key: 2x\n", "1: the scramble constant is a number from 0 to 255"},
      {"tail: 1\n", "1: the tail is written as bytes of two hexadecimal digits, '1' is not one"},
      {"tail: 1AB\n",
       "1: the tail is written as bytes of two hexadecimal digits, '1AB' is not one"},
      {"tail: 1G\n", "1: the tail is written as bytes of two hexadecimal digits, '1G' is not one"},
      {"tail: G1\n", "1: the tail is written as bytes of two hexadecimal digits, 'G1' is not one"},
      {"tail: \"1A\"\n",
       "1: the tail is written as bytes of two hexadecimal digits, '1A' is not one"},
      {"header: a\nheader: b\n", "2: the header is given twice"},
      {"place 1\n  short: \"a\" b\n", "2: only blanks may follow the closing quote"},
      {"place 1\n  short: \"a\\q\"\n", "2: unknown escape \\q (use \\\", \\\\, \\t or \\xHH)"},
      {"place 1\n  short: \"a\\x4\"\n", "2: \\x needs two hexadecimal digits"},
      {"place 1\n  short: \"a\\xg0\"\n", "2: \\x needs two hexadecimal digits"},
      {"place 1\n  short: \"a\\x\n", "2: \\x needs two hexadecimal digits"},
      {"place 1\n  short: \"a\\\n", "2: the quoted text has no closing quote"},
      {"place 1\n  north: \"2\"if 1 is 1\n", "2: a blank must follow the closing quote"},
      {"place 1\n  north: 2 when 1 is 1\n",
       "2: an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'"},
      {"place 1\n  north: 2 if 1 was 1\n",
       "2: an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'"},
      {"place 1\n  north: 2 \"if\" 1 is 1\n",
       "2: an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'"},
      {"place 1\n  north: 2 if 1 \"is\" 1\n",
       "2: an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'"},
      {"place 1\n  north: 2 3\n",
       "2: an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'"},
      {"place 1\n  north: 2\n  north: 2\n", "3: place 1 has its north exit twice"},
      {"place 1\n  short: a\n  short: b\n", "3: place 1 has the field 'short' twice"},
      {"place 1\n  long: 1\n  long: 2\n  long: 3\n  long: 4\n  long: 5\n  long: 6\n",
       "7: place 1 has more than 5 'long' lines"},
      {"finale\n  place: 1\n  place: 1\n", "3: finale has the field 'place' twice"},
      {"finale\n  size: 1\n", "2: 'size' is not a field of a finale"},
      {"intro\n  short: 1\n", "2: 'short' is not a field of an intro"},
      {"rule 1\n  short: 1\n", "2: 'short' is not a field of a rule"},
      {"object 1\n  short: 1\n", "2: 'short' is not a field of an object"},
      {"object 1\n  place: cellar\n",
       "2: unknown place name 'cellar' (quote a text that is "
       "not a name)"},
      {"rule 1\n  needs: lamp\n",
       "2: unknown object name 'lamp' (quote a text that is not a "
       "name)"},
      {"object 1\n  link-rule: lever\n",
       "2: unknown rule name 'lever' (quote a text that is "
       "not a name)"},
      {"place 1 hall\nobject 1\n  link-rule: hall\n",
       "3: unknown rule name 'hall' (quote a "
       "text that is not a name)"},
      {"place 1 hall\nobject hall\n", "no error"},
      {"place carried\n", "1: 'carried' is a reserved word and cannot name a place"},
      {"object none\n", "1: 'none' is a reserved word and cannot name a object"},
      {"rule 3 used-up\n", "1: 'used-up' is a reserved word and cannot name a rule"},
      {"place everywhere\n", "1: 'everywhere' is a reserved word and cannot name a place"},
      {"place 1 hall extra\n", "1: place takes a slot number and a name, nothing more"},
      {"object 2 \"lamp\"\n",
       "1: 'lamp' is not a slot number or a name (a name begins with a "
       "letter and holds letters, digits, '-' and '_')"},
      {"object \"5\"\n",
       "1: '5' is not a slot number or a name (a name begins with a letter "
       "and holds letters, digits, '-' and '_')"},
      {"rule 1 9lives\n",
       "1: '9lives' is not a slot number or a name (a name begins with a "
       "letter and holds letters, digits, '-' and '_')"},
      {"rule 1 a.b\n",
       "1: 'a.b' is not a slot number or a name (a name begins with a letter "
       "and holds letters, digits, '-' and '_')"},
      {"place 200\nplace\n", "2: place slot 201 is beyond the 200 place slots"},
      {"object 120\n", "no error"},
      {"rule 201\n", "1: rule slot 201 is beyond the 200 rule slots"},
      {"rule 200\n", "no error"},
      {"place -1\n", "1: place slots are numbered from 1"},
      {"finale x\n", "1: 'finale' takes nothing after it on its line"},
      {"intro\nintro\n", "2: a second intro block (the first is at line 1)"},
      {"line-end header cr\n", "1: a line end is written 'line-end WHERE: FORM'"},
      {"line-end header: lf\n", "1: a line end is 'none' or 'cr' followed by any number of 'lf'"},
      {"line-end header: cr cr\n",
       "1: a line end is 'none' or 'cr' followed by any number of 'lf'"},
      {"line-end header: none lf\n",
       "1: a line end is 'none' or 'cr' followed by any number of 'lf'"},
      {"line-end header:\n", "1: a line end is 'none' or 'cr' followed by any number of 'lf'"},
      {"line-end header line 2: cr\n", "1: the line number must lie in 1..1"},
      {"line-end finale line 12: cr\n", "1: the line number must lie in 1..11"},
      {"line-end finale line 0: cr\n", "1: the line number must lie in 1..11"},
      {"line-end intro line 21: cr\n", "1: the line number must lie in 1..20"},
      {"line-end intro: cr\n", "1: a line end names its line: 'line N'"},
      {"line-end intro row 2: cr\n", "1: a line end names its line: 'line N'"},
      {"line-end header row: cr\n", "1: a line end names its line: 'line N'"},
      {"line-end object 4 row: cr\n", "1: a line end names its line: 'line N'"},
      {"place 1\nline-end place 1 line 56: cr\n", "2: the line number must lie in 1..55"},
      {"object 1\nline-end object 1 line 14: cr\n", "2: the line number must lie in 1..13"},
      {"rule 1\nline-end rule 1 line 26: cr\n", "2: the line number must lie in 1..25"},
      {"line-end rule 1 line 2: cr\n", "1: the line number must lie in 1..1"},
      {"line-end place: cr\n", "1: a line end names its slot"},
      {"line-end place 201: cr\n", "1: '201' names no place slot"},
      {"line-end object 0: cr\n", "1: '0' names no object slot"},
      {"line-end rule lever: cr\n",
       "1: unknown rule name 'lever' (quote a text that is not a "
       "name)"},
      {"line-end header line 1 more: cr\n", "1: unexpected 'more' in a line end"},
      {"line-end: cr\n",
       "1: a line end belongs to the header, a place, object or rule, the "
       "finale or the intro"},
      {"line-end cellar: cr\n",
       "1: a line end belongs to the header, a place, object or rule, "
       "the finale or the intro"},
      {"place 1\n  north 2\n", "2: 'north' needs a colon after it: 'north: VALUE'"},
      {"header x\n", "1: 'header' needs a colon after it: 'header: VALUE'"},
      {"room 1\n",
       "1: unknown statement 'room' (expected a field 'name: value', or place, "
       "object, rule, finale, intro or line-end)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const SourceResult result = ParseAdventureSource(c.source);
    // Reads errors[0] only when there is one, so rows without an error compare against the words
    // 'no error' and use the same table.
    EXPECT_EQ(result.errors.empty()
                  ? "no error"
                  : std::to_string(result.errors[0].source_line) + ": " + result.errors[0].message,
              c.error);
  }
}

// The first error for a source, as "line: message".
std::string FirstError(const std::string& source, std::uint8_t key = 250) {
  // The stages run in the order the tool's user meets them, and the first one with errors wins:
  // reading, then packing, then loading. An image with read errors is never packed.
  SourceResult result = ParseAdventureSource(source);
  if (result.errors.empty()) {
    const PackResult packed = PackDatabase(result.image, key);
    result.errors = packed.errors;
    // Asked for last, because packing can succeed on a database that the player would still
    // refuse, such as one with an exit to place 40000.
    if (result.errors.empty()) result.errors = LoadErrors(result.image);
  }
  if (result.errors.empty()) return "no error";
  return std::to_string(result.errors[0].source_line) + ": " + result.errors[0].message;
}

TEST(Pack, EachErrorNamesItsLineAndWhatIsWrong) {
  struct Case {
    std::string source;
    std::string expected;  // the line number and a part of the message
  };
  // Two rows rest on the constant 250. Character 251 would need 250 - 251 = -1, which is no byte,
  // and character 237 would become 13, the carriage return that ends a line. The \xE9 before it is
  // fine, since 250 - 233 = 17. Columns count characters of the text: in 'caf\xE9 \xFB' the last
  // one is the sixth. The text of 256 characters is refused for its length.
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
    // Looks for a part of the message, so that a row can leave out advice at its end. The line
    // number at the front is still pinned to the source.
    EXPECT_NE(FirstError(c.source).find(c.expected), std::string::npos) << FirstError(c.source);
  }
  // The same character stores with another constant.
  EXPECT_EQ(FirstError("place 1\n  short: caf\xE9 \xFB\n", 254), "no error");
}

// The warnings of a source (which must have no errors), one string each.
std::vector<std::string> Warnings(const std::string& source) {
  // ASSERT cannot be used in a function that returns a value, so a source with errors is recorded
  // as a failure and the check still runs on its image.
  const SourceResult result = ParseAdventureSource(source);
  EXPECT_TRUE(result.errors.empty()) << result.errors[0].message;
  std::vector<std::string> warnings;
  // Puts the source line, the place in the database and the message into one string, so that tests
  // can compare whole lists and a failure prints something readable.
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
  // The new exit has to go inside the block of place 2; appended at the end it would belong to
  // place 200. The exit up from 200 matters too, as a place that cannot be left would give a
  // warning of its own.
  with_cellar.insert(with_cellar.find("  south: 1\n"), "  down: 200\n");
  EXPECT_EQ(Warnings(with_cellar), std::vector<std::string>{});
  // Or with a finale that asks for no object, and a link place of carried.
  std::string other = kClean;
  // Twelve characters are the whole line with its two blanks and its line end. The colon makes the
  // search find the finale's field and not the line 'object 1' that opens the block.
  other.erase(other.find("  object: 1\n"), 12);
  // Inserting just before the rule's block adds the field at the end of object 1's block. The
  // finale's 'rule: 1' has a colon and does not match.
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
    // The warning-free adventure already has a finale, so this row's second one is an error of
    // reading. It is checked here and skipped, because Warnings would count the error as a
    // failure.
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
  // Kinds are read without regard to case, so 'b' passes like 'B'. The gate values are compared
  // with the two numbers a flag can hold, and both 2 and -1 fall outside.
  struct Case {
    std::string addition;
    std::string warning;  // the warning's text, or empty for none of its kind
  };
  // These two pieces serve both ways: inside the expected warnings, and as what must be absent
  // from rows that expect none.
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
      // Only these two sorts of warning are ruled out. The rows with place 3 do give another one,
      // since no exit leads there, and that is not the subject here.
      EXPECT_FALSE(HasWarning(warnings, kind) || HasWarning(warnings, gate))
          << ::testing::PrintToString(warnings);
    } else {
      EXPECT_TRUE(HasWarning(warnings, c.warning)) << ::testing::PrintToString(warnings);
    }
  }
}

TEST(Check, TheFinaleThatCanNeverBeMet) {
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\nplace 3\n  short: c\n";
  struct Case {
    std::string finale;
    std::string expected;
  };
  // The finale fails on one demand per row: a place out of reach or not a whole number, an object
  // that is an empty slot or lies nowhere, or a rule that is empty or outside the table. In the
  // last row the object's block comes after the finale, as blocks may stand in any order.
  const Case cases[] = {
      {"  place: 3\n", "its place cannot be reached from place 1"},
      {"  place: 2.5\n", "its place '2.5' is no used place"},
      {"  place: 2\n  object: 4\n", "its object '4' can never be carried"},
      {"  place: 2\n  rule: 9\n", "the first action of its rule '9' can never fire"},
      {"  place: 2\n  rule: 40000\n", "the first action of its rule '40000' can never fire"},
      {"  place: 2\n  object: 1\nobject 1\n  noun: cup\n  place: none\n",
       "its object '1' can never be carried"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finale);
    const std::vector<std::string> warnings = Warnings(places + "finale\n" + c.finale);
    EXPECT_TRUE(HasWarning(warnings, "the finale can never be met: " + c.expected))
        << ::testing::PrintToString(warnings);
  }
  EXPECT_TRUE(HasWarning(Warnings(places + "finale\n  place: 2\n  rule: 40000\n"),
                         "10: finale, line 3 (rule): '40000' lies outside -32768..32767: the "
                         "player stops on a failure when it uses the number"));
}

// Place 3 lies only behind an exit east of place 1 that a rule gates.
TEST(Check, AnExitGatedByARuleThatCanNeverFireNeverOpens) {
  // The two rules differ in their verbs alone. 'cut' has three characters and no trailing blank,
  // so no typed verb matches it, while 'pull' has four and can be typed at place 1, where the lamp
  // lies.
  const std::string never_fires = "rule 2\n  place: 1\n  verb: cut\n  noun: lamp\n";
  const std::string fires = "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n";
  struct Case {
    const char* gate;
    std::string rule;
    bool reached;
    bool value_warned;  // the value is one a flag never holds
  };
  // A flag starts at 0 and becomes 1 when the first action fires. A gate on 0 is therefore open
  // even with the rule that never fires, and a gate on 1 needs the other one. Gates on 2 and -1
  // stay shut whatever the rule does, and they alone are warned of for their value.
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
    // Place 1 is written anew to give it the east exit, and the rest is taken from the
    // warning-free adventure from 'place 2' on, with its rule 1 and finale. Place 3 has a way
    // back, so being stuck there is not a second reason for a warning.
    const std::string source = "place 1\n  short: start\n  north: 2\n  east: 3 if " +
                               std::string(c.gate) + "\n" + kClean.substr(kClean.find("place 2")) +
                               "place 3\n  short: side\n  west: 1\n" + c.rule;
    const std::vector<std::string> warnings = Warnings(source);
    // Compares in both directions: the warning has to be there when the place is cut off and
    // absent when it can be reached.
    EXPECT_EQ(HasWarning(warnings, "place 3: cannot be reached from place 1"), !c.reached)
        << ::testing::PrintToString(warnings);
    EXPECT_EQ(HasWarning(warnings, "which a flag never holds"), c.value_warned)
        << ::testing::PrintToString(warnings);
  }
}

// One thing added to the clean adventure, and every warning it gives, whole.
TEST(Check, EachAdditionGivesExactlyItsWarnings) {
  // The values a reference may hold depend on its field. -1 is accepted for an object's place and
  // link place and for a rule's result, but lies outside the range for an exit, a second place, a
  // needed object or a gate's rule. 0 means none, so a gate on rule 0 gives no warning even with a
  // value of 7.
  struct Case {
    std::string addition;  // from line 18 on
    std::vector<std::string> warnings;
  };
  const std::string cup = "object 2\n  noun: cup\n";  // lines 18-19
  // Words are compared by their first four characters, without regard to case. 'pulls lamps' is
  // thus the same command as 'pull lamp', and the second action can never be reached, while 'lame'
  // differs from 'lamp' in its fourth letter and passes. A blank counts as one of the four: 'pul '
  // can be typed, 'a bc' cannot. A link sense is judged by its text, so '1.0' is warned of though
  // it counts as 1, but a gate value of '1.0' is taken as the number 1.
  const Case cases[] = {
      // References: the last slot, one beyond, the values a field may hold besides.
      {cup + "  place: 1\n  link-place: 200\n",
       {"21: object 2, line 7 (link-place): '200' names place 200, an empty slot"}},
      {cup + "  place: -1\n  link-place: -1\n", {}},
      {cup + "  place: 2.5\n",
       {"20: object 2, line 5 (place): '2.5' is not a whole number, so it names no place "
        "exactly"}},
      {cup + "  place: 1\n  appear-rule: -1\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '-1' lies outside the rules 1..200"}},
      {cup + "  place: 1\n  appear-rule: 201\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '201' lies outside the rules 1..200"}},
      {cup + "  place: 1\nrule 2\n  place: 2\n  place2: 3\n  needs: -1\n  result: -1\n"
             "  undo-needs2: 121\n  undo-result: 0\n",
       {"23: rule 2, line 3 (place2): '3' names place 3, an empty slot",
        "24: rule 2, line 10 (needs): '-1' lies outside the objects 1..120",
        "26: rule 2, line 20 (undo-needs2): '121' lies outside the objects 1..120"}},
      {"rule 2\n  place: 1\n  place2: -1\n",
       {"20: rule 2, line 3 (place2): '-1' lies outside the places 1..200"}},
      {"rule 2\n  place: 1\n  needs: 0\n  result: 120\n",
       {"21: rule 2, line 12 (result): '120' names object 120, an empty slot"}},
      // Exits out of the places, into an empty slot, and gates.
      {"place 3\n  short: x\n  south: 1\n  north: -1\n  east: 201\n  west: 200\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "21: place 3, line 11 (north destination): '-1' lies outside the places 1..200: the way "
        "shows as blocked",
        "22: place 3, line 23 (east destination): '201' lies outside the places 1..200: the way "
        "shows as blocked",
        "23: place 3, line 29 (west destination): '200' leads to place 200, an empty slot"}},
      {"place 3\n  short: x\n  south: 1 if 1 is 1.0\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1 if 1 is 0.5\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 19 (south value): the exit opens only while the rule's flag is '0.5', "
        "which a flag never holds"}},
      {"place 3\n  short: x\n  south: 1 if 0 is 7\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1 if -1 is 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 18 (south rule): '-1' lies outside the rules 1..200"}},
      {"place 3\n  short: x\n  south: 1 if 4 is 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 18 (south rule): '4' names rule 4, an empty slot"}},
      // A place that only an unreached place leads to.
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  up: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  north: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  cross: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      // Actions that can never fire, or that lose a word.
      {"rule 2\n  place: 1\n  noun: lamp\n",
       {"20: rule 2, line 9 (noun): the first action can never fire: it has no verb"}},
      {"rule 2\n  place: 1\n  verb: pull\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: it has no noun"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: \"a b\"\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the noun 'a b' has a blank "
        "inside its first four characters, and a typed noun never has"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: \"lamp post\"\n", {}},
      {"rule 2\n  place: 1\n  verb: \"a bc\"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb 'a bc' has a blank "
        "inside its first four characters, and a typed verb never has"}},
      {"rule 2\n  place: 1\n  verb: \"eat \"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb EAT is taken by "
        "the built-in command EAT"}},
      {"rule 2\n  place: 1\n  verb: \"pul \"\n  noun: lamp\n", {}},
      {"rule 2\n  place: 1\n  verb: \"go  \"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb GO is taken by the "
        "built-in command GO"}},
      {"rule 2\n  place: 1\n  verb: \"    \"\n  noun: lamp\n", {}},
      {"rule 2\n  place: 1\n  verb: look\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): typing LOOK gives the built-in command, not this rule; only "
        "other verbs beginning with LOOK reach it"}},
      {"rule 2\n  place: 1\n  verb: Northward\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): typing NORTH gives the built-in command, not this rule; only "
        "other verbs beginning with NORT reach it"}},
      {"rule 2\n  place: 1\n  verb: exam\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: every verb beginning with "
        "EXAM is taken by the built-in command EXAM"}},
      {"rule 2\n  place: 1\n  undo-verb: look\n  undo-noun: lamp\n",
       {"20: rule 2, line 17 (undo-verb): typing LOOK gives the built-in command, not this rule; "
        "only other verbs beginning with LOOK reach it"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: pulls\n  undo-noun: lamps\n",
       {"22: rule 2, line 17 (undo-verb): the second action has the verb and noun of the first, "
        "which always answers first: it can never be reached"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: pull\n  undo-noun: lame\n",
       {}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-noun: lamp\n",
       {"22: rule 2, line 18 (undo-noun): the second action can never fire: it has no verb"}},
      // Object verbs.
      {cup + "  place: 1\n  verb: \"r b\"\n",
       {"21: object 2, line 11 (verb): the object verb 'r b' holds a blank, and a typed verb "
        "never does"}},
      {cup + "  place: 1\n  verb: inv\n",
       {"21: object 2, line 11 (verb): the object verb INV is taken by the built-in command INV"}},
      {cup + "  place: 1\n  verb: rub\n", {}},
      // Numbers outside 16 bits, where the player uses them.
      {cup + "  place: 1\n  appear-rule: 40000\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '40000' lies outside -32768..32767: the player stops "
        "on a failure when it uses the number"}},
      {cup + "  place: 40000\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "20: object 2, line 5 (place): '40000' lies outside -32768..32767: the player stops on a "
        "failure when it uses the number"}},
      {"rule 2\n  place: 1\n  undo-result: -40000\n",
       {"20: rule 2, line 21 (undo-result): '-40000' lies outside -32768..32767: the player stops "
        "on a failure when it uses the number"}},
      // Flag and kind values.
      {cup + "  place: 1\n  kind: a\n", {}},
      {"place 3\n  short: x\n  dark: No\n  deadly: YeS\n  south: 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: 1.0\n",
       {"23: object 2, line 9 (link-sense): the link sense '1.0' is not 0 or 1: it counts as 1"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: -0\n",
       {"23: object 2, line 9 (link-sense): the link sense '-0' is not 0 or 1: it counts as 0"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: 1\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    // Whole lists are compared, so a warning too many fails as surely as one too few. Rows with an
    // empty list are the near misses that have to stay silent.
    EXPECT_EQ(Warnings(kClean + c.addition), c.warnings);
  }
}

// How objects come into play, shared nouns and ways out, each case's warnings whole.
TEST(Check, WhatBringsAnObjectAndWhatLeavesAPlace) {
  struct Case {
    std::string addition;  // from line 18 on
    std::vector<std::string> warnings;
  };
  const std::string cup = "object 2\n  noun: cup\n  place: none\n";  // lines 18-20
  const std::string never =
      "18: object 2: can never come into play: it starts nowhere and no "
      "rule that can fire brings it";
  // An action brings an object only if it can fire itself, and a second action also needs a first
  // one that can. That is why 'undo-result: 2' without an undo verb changes nothing. A link puts
  // the object at its link place when the rule's flag equals the sense: with sense 1 the rule has
  // to fire first, with sense 0 the object is there from the start. Rule 3, which has a place but
  // no verb, serves as a rule that never fires.
  const Case cases[] = {
      // Handed over by a first action that fires, or by a second one.
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  result: 2\n", {}},
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: push\n"
             "  undo-noun: lamp\n  undo-result: 2\n",
       {}},
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-result: 2\n", {never}},
      // Moved by its link: the sense says which action moves it.
      {cup + "  link-place: 1\n  link-rule: 1\n  link-sense: 1\n", {}},
      // Fixed at its link place while the flag is 0, as it is at the start.
      {cup + "  link-place: 1\n  link-rule: 1\n  link-sense: 0\n", {}},
      {cup + "  link-place: 1\n  link-rule: 3\n  link-sense: 1\nrule 3\n  place: 1\n", {never}},
      // Waiting for a rule that never fires, then moved by the second action of its link.
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 3\n  link-place: 1\n  link-rule: 4\n"
       "  link-sense: 0\nrule 3\n  place: 1\nrule 4\n  place: 1\n  verb: pull\n  noun: rope\n"
       "  undo-verb: push\n  undo-noun: rope\n",
       {}},
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 3\n  link-place: 1\n  link-rule: 4\n"
       "  link-sense: 0\nrule 3\n  place: 1\nrule 4\n  place: 1\n  verb: pull\n  noun: rope\n",
       {never}},
      // Made to appear by a rule that fires.
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 1\n", {}},
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 2\nrule 2\n  place: 1\n  verb: cut\n"
       "  noun: lamp\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "24: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is shorter "
        "than four characters without a trailing blank, so no typed verb matches it (write it "
        "with a trailing blank, in quotes)"}},
      // A noun three objects share: each later one is told of the first.
      {"object 2\n  noun: Lamp\n  place: 2\nobject 3\n  noun: lamp\n  place: 1\n",
       {"19: object 2, line 2 (noun): the noun LAMP is shared with object 1: the player finds "
        "only one of them by it",
        "22: object 3, line 2 (noun): the noun LAMP is shared with object 1: the player finds "
        "only one of them by it"}},
      {"object 2\n  description: no noun\n  place: 2\nobject 3\n  place: 1\n",
       {"18: object 2, line 2 (noun): the object has no noun: the player can never name it",
        "21: object 3, line 2 (noun): the object has no noun: the player can never name it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    EXPECT_EQ(Warnings(kClean + c.addition), c.warnings);
  }
  // Place 1 is where the game starts, never a place entered and not left.
  EXPECT_EQ(Warnings("place 1\n  short: a\nplace 2\n  short: b\n  south: 1\nfinale\n  place: 2\n"),
            (std::vector<std::string>{
                "3: place 2: cannot be reached from place 1: no exit leads here",
                "7: finale, line 1 (place): the finale can never be met: its place cannot be "
                "reached from place 1"}));
  // Place 3 lies north of place 2 and leads nowhere.
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "  north: 3\nplace 3\n  short: c\n";
  const std::string trapped =
      "8: place 3: can be entered but never left: no exit out of it can "
      "open, so the player is stuck there";
  // The text above ends inside the block of place 3, so an indented line at the start of a row
  // adds a field to that place. The warning goes away if the place is deadly, if an exit to
  // another place can open, or if the finale is there and asks for nothing more; 0 counts as
  // asking for nothing. When the finale also wants the lamp or a rule, a player can arrive without
  // them and still be stuck. An exit back to place 3 itself or into an empty slot is no way out.
  const struct {
    std::string rest;
    std::vector<std::string> warnings;
  } ends[] = {
      {"", {"its place '' is no used place", trapped}},
      {"  deadly: yes\nfinale\n  place: 2\n", {}},
      {"finale\n  place: 3\n", {}},
      {"finale\n  place: 3\n  rule: 0\n  object: 0\n", {}},
      {"object lamp\n  noun: lamp\n  place: 1\nfinale\n  place: 3\n  object: lamp\n", {trapped}},
      {"rule pull\n  place: 1\n  verb: pull\n  noun: rope\nfinale\n  place: 3\n  rule: pull\n",
       {trapped}},
      {"  south: 3\nfinale\n  place: 2\n", {trapped}},
      {"  south: 4\nfinale\n  place: 2\n",
       {trapped, "10: place 3, line 17 (south destination): '4' leads to place 4, an empty slot"}},
      {"  south: 2\nfinale\n  place: 2\n", {}},
      // A number the player refuses is no way out.
      {"  up: 40000\nfinale\n  place: 2\n",
       {trapped,
        "10: place 3, line 35 (up destination): '40000' lies outside -32768..32767: the "
        "player refuses to load the database"}},
      {"  south: 2 if 1 is 1\nrule 1\n  place: 3\n  verb: pull\n  noun: rope\nfinale\n  place: 2\n",
       {}},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.rest);
    std::vector<std::string> warnings = Warnings(places + end.rest);
    // Cuts the warning about the absent finale down to the part written in the table, so this test
    // does not pin its line or the rest of its wording.
    for (std::string& warning : warnings)
      if (warning.find("is no used place") != std::string::npos)
        warning = "its place '' is no used place";
    EXPECT_EQ(warnings, end.warnings);
  }
}

// Of several places where a needed object can be, none reachable, the warning
// names the one where it starts.
TEST(Check, ANeededObjectOutOfReachIsNamedByItsStartingPlace) {
  const std::vector<std::string> warnings = Warnings(
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "place 3\n  short: c\n  south: 1\nplace 4\n  short: d\n  south: 1\n"
      "object lamp\n  noun: lamp\n  place: 3\n  link-place: 4\n  link-rule: 2\n"
      "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\n"
      "rule 2\n  place: 1\n  verb: pull\n  noun: rope\nfinale\n  place: 2\n");
  // Places 3 and 4 give warnings of their own for being out of reach. Picking out those about the
  // needed object leaves one list to compare.
  std::vector<std::string> needs;
  for (const std::string& warning : warnings)
    if (warning.find("needs object 1") != std::string::npos) needs.push_back(warning);
  // A list of exactly one entry also shows that the need is not reported a second time for place
  // 4.
  EXPECT_EQ(needs, (std::vector<std::string>{
                       "22: rule 1, line 10 (needs): needs object 1 (lamp), which lies at place "
                       "3, which cannot be reached from place 1"}));
}

// A needed object the player can never hold: where each way to it is shut.
TEST(Check, ANeededObjectOutOfReach) {
  // Place 3 cannot be reached; the lamp is needed by rule 1 at place 2.
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "place 3\n  short: c\n  south: 1\n";  // lines 1-9
  // Ends with the block still open, so the fields that need the lamp can be appended and belong to
  // rule 1.
  const std::string rule = "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n";
  const std::string away =
      "needs object 1 (lamp), which lies at place 3, which cannot be "
      "reached from place 1";
  // Expected in every row below, since nothing a row adds leads to place 3.
  const std::string unreached = "7: place 3: cannot be reached from place 1: no exit leads here";
  // The lamp's fields start at line 12, the rule's needs right after its noun.
  struct Case {
    std::string lamp;   // the lamp's fields
    std::string needs;  // the rule's fields that need it
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"  place: 3\n", "  needs: lamp\n", {unreached, "17: rule 1, line 10 (needs): " + away}},
      {"  place: 3\n", "  needs: 0\n  needs2: lamp\n", {unreached}},
      {"  place: 3\n",
       "  needs: 5\n  needs2: lamp\n",
       {unreached, "17: rule 1, line 10 (needs): '5' names object 5, an empty slot",
        "18: rule 1, line 11 (needs2): " + away}},
      {"  place: 3\n",
       "  undo-verb: unwave\n  undo-noun: lamp\n  undo-needs2: lamp\n"
       "  undo-needs: lamp\n",
       {unreached, "19: rule 1, line 20 (undo-needs2): " + away,
        "20: rule 1, line 19 (undo-needs): " + away}},
      {"  place: 3\n", "  undo-needs: lamp\n", {unreached}},  // the second action never fires
      // Without a link it starts at its link place.
      {"  place: carried\n  link-place: 3\n",
       "  needs: lamp\n",
       {unreached, "18: rule 1, line 10 (needs): " + away}},
      {"  place: carried\n  link-place: carried\n", "  needs: lamp\n", {unreached}},
      // Carried from the start, until its link takes it away.
      {"  place: carried\n  link-place: 3\n  link-rule: 2\n  link-sense: 1\n",
       "  needs: lamp\n",
       {unreached}},
      // A link or an appearance can bring it where the player can reach.
      {"  place: 3\n  link-place: 1\n  link-rule: 2\n", "  needs: lamp\n", {unreached}},
      {"  place: 3\n  link-place: 3\n  link-rule: 2\n",
       "  needs: lamp\n",
       {unreached, "19: rule 1, line 10 (needs): " + away}},
      {"  place: 1\n  appear-rule: 2\n", "  needs: lamp\n", {unreached}},
      {"  place: 3\n  appear-rule: 2\n",
       "  needs: lamp\n",
       {unreached, "18: rule 1, line 10 (needs): " + away}},
  };
  // Rule 2 at place 1 fires.
  const std::string other = "rule 2\n  place: 1\n  verb: pull\n  noun: rope\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lamp + c.needs);
    // The order of the pieces keeps each field in its block: the lamp's fields before rule 1
    // opens, and the needs before rule 2 does.
    EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n" + c.lamp + rule + c.needs + other +
                       "finale\n  place: 2\n"),
              c.warnings);
  }
  // The finale's object, and a rule that hands the lamp over, by its first
  // action or by a second one that fires.
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\nfinale\n  place: 2\n"
                              "  object: lamp\n"),
            (std::vector<std::string>{unreached, "15: finale, line 2 (object): " + away}));
  // Rule 2 fires at place 1 and hands over the lamp, so its lying at place 3 no longer matters and
  // the warning about the need goes away.
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     other + "  result: lamp\nfinale\n  place: 2\n"),
            (std::vector<std::string>{unreached}));
  // The same by way of the second action: 'pull rope' can fire, so 'push rope' can follow it and
  // hand over the lamp.
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     other +
                     "  undo-verb: push\n  undo-noun: rope\n  undo-result: lamp\nfinale\n"
                     "  place: 2\n"),
            (std::vector<std::string>{unreached}));
  // Here the first action has the verb 'cut', which can never be typed. The second action depends
  // on the first, so neither hands over the lamp, and the warning about the need returns beside
  // the one about the verb.
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     "rule 2\n  place: 1\n  verb: cut\n  noun: rope\n  result: lamp\n" +
                     "  undo-verb: push\n  undo-noun: rope\n  undo-result: lamp\nfinale\n"
                     "  place: 2\n"),
            (std::vector<std::string>{
                unreached, "17: rule 1, line 10 (needs): " + away,
                "20: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is "
                "shorter than four characters without a trailing blank, so no typed verb matches "
                "it (write it with a trailing blank, in quotes)"}));
}

// The load errors of a database: exit numbers outside 16 bits, on any exit line.
TEST(Check, ExitNumbersOutside16BitsStopTheLoad) {
  struct Case {
    std::string exits;
    std::string error;
  };
  const Case cases[] = {
      {"  north: 2 if 1 is 32768\n",
       "place 1, line 13 (north value): '32768' lies outside -32768..32767: the player refuses to "
       "load the database"},
      {"  cross: -32769\n",
       "place 1, line 53 (cross destination): '-32769' lies outside -32768..32767: the player "
       "refuses to load the database"},
      {"  cross: 2 if 1 is 99999\n",
       "place 1, line 55 (cross value): '99999' lies outside -32768..32767: the player refuses to "
       "load the database"},
      {"  cross: 2 if -32768 is 32767\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exits);
    const SourceResult result = ParseAdventureSource("place 1\n  short: x\n" + c.exits);
    // Reading accepts these numbers as plain text; it is LoadErrors that refuses them, so an error
    // already found here would mean the wrong step had spoken.
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
    std::vector<std::string> errors;
    for (const Diagnostic& d : LoadErrors(result.image)) {
      EXPECT_EQ(d.severity, Diagnostic::Severity::kError);
      errors.push_back(d.where + ": " + d.message);
    }
    // An empty text in the table stands for an empty list, and any other for a list with that one
    // error, so a second error fails the row.
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector{c.error});
  }
  // A flag value the player refuses sets no condition on the way: the rest
  // of the check reads it as 0.
  EXPECT_EQ(Warnings("place 1\n  short: x\n  north: 2 if 1 is 40000\nplace 2\n  short: y\n"
                     "  south: 1\nfinale\n  place: 2\n"),
            (std::vector<std::string>{
                "3: place 1, line 13 (north value): '40000' lies outside -32768..32767: the player "
                "refuses to load the database",
                "3: place 1, line 12 (north rule): '1' names rule 1, an empty slot"}));
}

// Reads a file from the source tree byte by byte as it is; binary mode keeps the line ends from
// being translated. A file that cannot be opened gives an empty string and no error, so the
// callers have to notice that themselves.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(FABLEMOOR_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the demo and the example in the documentation in step with the checker: a new warning or a
// change of the format that touches either of them fails here.
TEST(Check, TheDemoAndTheDocumentedExampleAreClean) {
  EXPECT_EQ(Warnings(SourceFile("adventures/demo.fab")), std::vector<std::string>{});
  const std::string doc = SourceFile("docs/adventure-source.md");
  const std::size_t start = doc.find("```fab\n");
  // Stops the test if the fence is not found, be it that the document was not read or that it has
  // no such block. Going on would compute a position from npos.
  ASSERT_NE(start, std::string::npos);
  // The opening fence with its line end is 7 characters long. The search starts behind it, as it
  // would otherwise find the opening fence itself and take an empty example.
  const std::size_t end = doc.find("```", start + 7);
  EXPECT_EQ(Warnings(doc.substr(start + 7, end - start - 7)), std::vector<std::string>{});
}

using testing::RunTool;
using testing::ToolRun;

// The tool answers 0 when all is well, 1 when there are warnings and 2 when there are errors or a
// wrong call. The files of the earlier steps are used by the later ones, so the order of the calls
// has to stay.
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
  // The same source fails with the same status in check as in pack: errors of reading rank above
  // warnings.
  EXPECT_EQ(RunTool({"check", directory.File("bad.fab")}).status, 2);

  // ASSERT, because the file written here is read, unpacked and compared in what follows. The
  // source has no key of its own, so the constant comes from the command line.
  ASSERT_EQ(RunTool({"pack", directory.File("clean.fab"), "--key", "190"}).status, 0);
  const std::string packed = ReadFile(directory.File("clean.ADV"));  // the default name
  // No key is given, so the tool has to find the constant from the file itself. The message about
  // it goes to the error stream, which keeps the output a plain source that can be saved as it is.
  const ToolRun unpacked = RunTool({"unpack", directory.File("clean.ADV")});
  EXPECT_EQ(unpacked.status, 0);
  EXPECT_NE(unpacked.err.find("scramble constant 190 (detected)"), std::string::npos);
  // The unpacked source states its constant. Packing it again therefore needs no --key to arrive
  // at the same bytes.
  EXPECT_NE(unpacked.out.find("key: 190\n"), std::string::npos);
  WriteFile(directory.File("again.fab"), unpacked.out);
  ASSERT_EQ(
      RunTool({"pack", directory.File("again.fab"), "-o", directory.File("again.ADV")}).status, 0);
  // Closes the circle: source, database, source and database again, with the two databases equal
  // byte for byte. A line end, a blank or a slot lost on the way would show here.
  EXPECT_EQ(ReadFile(directory.File("again.ADV")), packed);
  // Check takes a packed database as well as a source, and finds the repacked one as free of
  // warnings as the source it came from.
  EXPECT_EQ(RunTool({"check", directory.File("again.ADV")}).status, 0);
  // A wrong constant given by hand is used as given, and fails.
  EXPECT_EQ(RunTool({"unpack", directory.File("clean.ADV"), "--key", "100"}).status, 2);

  // A call with no command, with an unknown one, or with a file that does not exist gives the same
  // status as a source with errors, so a script can treat anything above 1 as a failure.
  EXPECT_EQ(RunTool({}).status, 2);
  EXPECT_EQ(RunTool({"frobnicate", "x"}).status, 2);
  EXPECT_EQ(RunTool({"check", directory.File("missing.fab")}).status, 2);
  // Help that was asked for is a success: it has status 0 and goes to the normal output, not to
  // the error stream.
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: fablemoor-db"), std::string::npos);
}

}  // namespace
}  // namespace fablemoor::authoring
