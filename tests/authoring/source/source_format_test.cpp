// The adventure source format: names become slot numbers and texts stay
// exact, every form of a value, line ends and the tail kept, each mistake with
// its own message and line (a mistyped word named by the one meant), and the
// writer's source, which the reader reads back as the image it came from.
#include "authoring/source/source_format.h"

#include <gtest/gtest.h>

#include <sstream>

#include "authoring/analysis/adventure_check.h"
#include "authoring/source/database_image.h"
#include "authoring_sources.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::Parsed;

// The source is written so that names come before their declarations: hall's exits use cellar and
// open-hatch, declared further down. It can read without errors only if the declarations are
// gathered before the fields are resolved. Slots without a number count from 1 within their kind,
// so hall, lamp and open-hatch all become slot 1, while cellar takes the 17 written for it.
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
  // A parse error ends the test here, since the lines below would only report its consequences.
  // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(result.errors.empty())
      << result.errors[0].source_line << ": " << result.errors[0].message;
  const DatabaseImage& image = result.image;
  EXPECT_EQ(image.PlaceLine(1, Line(PlaceLine::kShort)), "in the hall.");
  EXPECT_EQ(image.PlaceLine(1, Line(PlaceLine::kLong1)), "first");
  // The bare 'long:' still takes up a line: the three 'long' fields fill kLong1, kLong1 + 1 and
  // kLong1 + 2 in order. If an empty one were dropped, the third text would move up into the
  // second position.
  EXPECT_EQ(image.PlaceLine(1, Line(PlaceLine::kLong1) + 1), "");
  EXPECT_EQ(image.PlaceLine(1, Line(PlaceLine::kLong1) + 2), "third, with a trailing blank ");
  // Exits are addressed by direction number: 1 is north, 5 is east and 10 is down. The image holds
  // the slot number as text, so the name cellar arrives as the string "17".
  EXPECT_EQ(image.PlaceLine(1, ExitLine(10)), "17");                 // down
  EXPECT_EQ(image.PlaceLine(1, ExitLine(1)), "17");                  // north...
  EXPECT_EQ(image.PlaceLine(1, ExitLine(1, ExitPart::kRule)), "1");  // ...gated by rule 1
  EXPECT_EQ(image.PlaceLine(1, ExitLine(1, ExitPart::kValue)), "1");
  EXPECT_EQ(image.PlaceLine(1, ExitLine(5)), "12abc");
  // The gate of an exit is split over two further lines, one for the rule and one for the value it
  // must have. A rule given as a number, here 7, is kept as written even though no rule 7 is
  // declared.
  EXPECT_EQ(image.PlaceLine(1, ExitLine(5, ExitPart::kRule)), "7");
  EXPECT_EQ(image.PlaceLine(1, ExitLine(5, ExitPart::kValue)), " 2.5");
  // Naming slot 17 outright leaves the slots between unused: place 2 exists in the image but is
  // not marked as used.
  EXPECT_TRUE(image.places[17].used);
  EXPECT_FALSE(image.places[2].used);
  // Reserved words become fixed numbers that depend on the field: 'carried' as an object's place
  // gives -1, 'everywhere' as a rule's place gives 0, and 'used-up' as a rule's result gives -1.
  EXPECT_EQ(image.ObjectLine(1, Line(ObjectLine::kPlace)), "-1");
  EXPECT_EQ(image.ObjectLine(1, Line(ObjectLine::kLinkPlace)), "17");
  EXPECT_EQ(image.RuleLine(1, Line(RuleLine::kPlace)), "0");
  // The blank after 'cut' survives because the value is quoted. A bare value loses the blanks
  // around it, as the short text of hall shows.
  EXPECT_EQ(image.RuleLine(1, Line(RuleLine::kVerb)), "cut ");
  EXPECT_EQ(image.RuleLine(1, Line(RuleLine::kNeeds)), "1");
  EXPECT_EQ(image.RuleLine(1, Line(RuleLine::kResult)), "-1");
  EXPECT_EQ(image.finale[Index(FinaleField::kPlace)].text, "17");
  EXPECT_EQ(image.finale[Index(FinaleField::kText)].text, "tab\there, quote \" and \xE9");
  EXPECT_EQ(image.places[1].fields[Index(PlaceLine::kShort)].source_line, 3);
}

// Every escape of a quoted text, hexadecimal digits in either case.
TEST(SourceFormat, EscapesOfAQuotedText) {
  struct Case {
    // The value as it stands in the source, with its quotes. The doubled backslashes belong to the
    // C++ literal, so the reader receives a single backslash and does the decoding itself.
    const char* quoted;
    const char* text;
  };
  // The pairs hold one byte written in both cases of its digits: 4A and 4a are both 'J', 7e and 7E
  // both '~', FA and fa both byte 250. In the fourth case 09 gives a tab and 30 the digit '0', so
  // two escapes in a row stay two characters.
  const Case cases[] = {
      {"\"\\x4A\\x4a\"", "JJ"},  {"\"\\x7e\\x7E\"", "~~"},       {"\"\\xFA\\xfa\"", "\xFA\xFA"},
      {"\"\\x09\\x30\"", "\t0"}, {"\"a\\\\b\\\"c\"", "a\\b\"c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    const SourceResult result =
        ParseAdventureSource(std::string("place 1\n  short: ") + c.quoted + "\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
    EXPECT_EQ(result.image.PlaceLine(1, Line(PlaceLine::kShort)), c.text);
  }
}

// A source saved with CR LF line ends reads as with LF alone.
TEST(SourceFormat, CarriageReturnsBeforeTheLineEndsAreNotText) {
  // The carriage return stands in three places where it could do harm: after a trailing blank of a
  // bare text, after a number that must stay "2", and after a closing quote, where only blanks may
  // follow.
  const SourceResult result = ParseAdventureSource(
      "place 1\r\n  short: in the hall. \r\n  north: 2\r\n"
      "place 2\r\n  short: \"in the yard\"\r\n  south: 1\r\n");
  EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
  EXPECT_EQ(result.image.places[1].fields[Index(PlaceLine::kShort)].text, "in the hall.");
  EXPECT_EQ(result.image.places[1].fields[ExitLine(1)].text, "2");
  EXPECT_EQ(result.image.places[2].fields[Index(PlaceLine::kShort)].text, "in the yard");
}

// Follows the line ends and the tail through to the packed bytes. The 'line-end' statements stand
// before the intro they name, and object 5 is never declared, so a statement may point at a line
// given later or at an empty slot.
TEST(SourceFormat, LineEndsAndTailAreKept) {
  std::string intro = "intro\n";
  // All twenty intro lines are filled, so the last text of the file is a known 'a' and the bytes
  // at the end can be compared exactly.
  for (int k = 1; k <= 20; ++k) intro += "  text: a\n";
  const SourceResult result = ParseAdventureSource(
      "place 1\n  short: x\n"
      "line-end header: cr\n"
      "line-end place 1 line 55: cr lf lf\n"
      "line-end object 5 line 1: cr\n"
      "line-end intro line 20: none\n" +
      intro + "tail: 1A 00 ff\n");
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  // Packing with 250 stores each character as 250 minus its code, while line ends and the tail are
  // written as they are. The expected bytes below are worked out with the same subtraction.
  const PackResult packed = PackDatabase(result.image, 250);
  ASSERT_TRUE(packed.errors.empty()) << packed.errors[0].message;
  const std::string& bytes = packed.bytes;
  // The marker of an empty slot is '*', code 42, stored as 250 - 42 = 208.
  const std::string marker(1, static_cast<char>(250 - '*'));
  EXPECT_EQ(bytes.substr(0, 1), "\r");  // the empty header, ended by CR alone
  EXPECT_NE(bytes.find("\r\n\n" + marker + "\r\n"), std::string::npos);
  // Three empty object slots in a row: the CR LF that ends the marker of object 4, the marker of
  // object 5 with its CR alone, then the marker of object 6 with CR LF.
  EXPECT_NE(bytes.find("\r\n" + marker + "\r" + marker + "\r\n"), std::string::npos);
  const std::string stored_a(1, static_cast<char>(250 - 'a'));
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "\r\n" + stored_a + std::string("\x1A\x00\xFF", 3));
  // Without a line end the tail must end the file with byte 26.
  SourceResult joined = ParseAdventureSource("place 1\n  short: x\nline-end intro line 20: none\n" +
                                             intro + "tail: 41\n");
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
  // Declares places 1 and 2 under names with a digit, an underscore and a hyphen, the characters
  // besides letters that a name may hold. A place declared after this prefix without a number
  // therefore becomes slot 3.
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
    const ImageSlot* slot = FindSlot(result.image, c.section, c.slot);
    // The slot must be found and marked as used before its fields are read. A text compared in an
    // undeclared slot could match by chance where "" is expected.
    ASSERT_TRUE(slot && slot->used);
    EXPECT_EQ(slot->fields[static_cast<std::size_t>(c.line)].text, c.text);
  }
  // Eight finale texts, twenty intro texts, the key and the tail.
  std::string source = "key: 0\nfinale\n";
  // The finale holds eight texts and the intro twenty. Filling both completely shows that the last
  // text lands on the last line of its block, which a shifted start would miss.
  for (int n = 1; n <= 8; ++n) source += "  text: f" + std::to_string(n) + "\n";
  source += "intro\n";
  for (int n = 1; n <= 20; ++n) source += "  text: i" + std::to_string(n) + "\n";
  // The two 'tail' lines add up to one tail of four bytes instead of the second replacing the
  // first. Digits may be of either case, and a tab may follow the colon.
  source += "tail: 00 7f\ntail:\tFa 1A\n";
  SourceResult result = ParseAdventureSource(source);
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
  // The key is optional, and 0 is a legal value of it. The comparison is with an optional that
  // holds 0, so a missing key would not pass for a key of zero.
  EXPECT_EQ(result.image.key, std::optional<std::uint8_t>(0));
  EXPECT_EQ(result.image.finale[FinaleLineCount].text, "f8");
  EXPECT_EQ(result.image.intro[IntroLineCount].text, "i20");
  // The length 4 is given because the expected tail begins with a zero byte; without it the string
  // would be empty.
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
  // A LineEnd holds whether there is a CR and how many LF follow it, so 'none' is {false, 0} and
  // 'cr lf lf' is {true, 2}. The extra parentheses keep the comma between the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(image.header.end, (LineEnd{false, 0}));
  EXPECT_EQ(image.places[1].fields[PlaceLines].end, (LineEnd{true, 0}));
  EXPECT_EQ(image.places[1].fields[Index(PlaceLine::kShort)].end, (LineEnd{true, 3}));
  EXPECT_EQ(image.places[1].fields[ExitLine(15, ExitPart::kRule)].end, (LineEnd{true, 1}));
  EXPECT_EQ(image.objects[3].fields[Index(ObjectLine::kVerbReply2)].end, (LineEnd{true, 1}));
  EXPECT_EQ(image.objects[4].marker.end, (LineEnd{false, 0}));
  EXPECT_EQ(image.rules[2].fields[Index(RuleLine::kUndoRefusal2)].end, (LineEnd{true, 2}));
  EXPECT_EQ(image.rules[200].marker.end, (LineEnd{true, 0}));
  EXPECT_EQ(image.finale[FinaleLineCount].end, (LineEnd{true, 0}));
  EXPECT_EQ(image.finale[FinaleLineCount - 1].end, (LineEnd{true, 1}));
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
  // A name whose declaration failed still leaves a value in the field, the number 0.
  EXPECT_EQ(result.image.RuleLine(1, Line(RuleLine::kNeeds)), "0");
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
  ASSERT_TRUE(keyed.errors.empty()) << keyed.errors[0].message;
  EXPECT_EQ(keyed.image.key, std::optional<std::uint8_t>(9));
  EXPECT_EQ(keyed.image.PlaceLine(1, Line(PlaceLine::kShort)), "x");
}

// Every error of the source reader, whole, with its line.
TEST(SourceFormat, EachMistakeGivesItsOwnMessage) {
  struct Case {
    std::string source;
    std::string error;
  };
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
    // Only the first error is compared, but its whole text and line are. Sources that must be
    // accepted give "no error", and errors[0] is read only in the branch where the list holds
    // something.
    EXPECT_EQ(result.errors.empty()
                  ? "no error"
                  : std::to_string(result.errors[0].source_line) + ": " + result.errors[0].message,
              c.error);
  }
}

// The first error for a source, as "line: message".
std::string FirstError(const std::string& source, std::uint8_t key = 250) {
  SourceResult result = ParseAdventureSource(source);
  if (result.errors.empty()) {
    // The packer and the load checks work on the image, not the source. Their errors can still
    // name a source line because each image line remembers the line it was read from.
    const PackResult packed = PackDatabase(result.image, key);
    result.errors = packed.errors;
    if (result.errors.empty()) result.errors = LoadErrors(result.image);
  }
  if (result.errors.empty()) return "no error";
  return std::to_string(result.errors[0].source_line) + ": " + result.errors[0].message;
}

// Covers errors from reading, packing and loading together through FirstError, so a row need not
// say which step finds its mistake. The expected text is only a part of the message, which leaves
// the rest of its wording free to change.
TEST(SourceFormat, EachErrorNamesItsLineAndWhatIsWrong) {
  struct Case {
    std::string source;
    std::string expected;  // the line number and a part of the message
  };
  // With the key 250, character 251 would be stored as -1, which is no byte, and character 237 as
  // 13, which is a carriage return and would end the line. The é, 233, is stored as 17 and passes,
  // so the error names column 6. A first field of '*' is refused because it would look like the
  // marker of an empty slot.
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

// Every error of a source, as "line: message".
std::vector<std::string> Errors(const std::string& source) {
  std::vector<std::string> errors;
  for (const Diagnostic& d : ParseAdventureSource(source).errors)
    errors.push_back(std::to_string(d.source_line) + ": " + d.message);
  return errors;
}

TEST(SourceFormat, AMistypedWordSaysWhatWasMeantAndGivesOneErrorOnly) {
  // Each source holds one slip; the rest, read as meant, is sound, so the
  // slip's error must be the only one.
  const std::string rest = "  short: in the hall.\n  north: cellar\nplace cellar\n  short: below\n";
  struct Case {
    std::string source;
    std::string expected;
  };
  // Words are matched for a slip of case, swapped letters or a missing letter. A suggestion
  // follows the context: 'Place' means the statement 'place' at the start of a block, but the
  // field 'place' inside a finale. With 'room' and the slot 201 there is no block to keep, so the
  // fields up to the next declaration must be passed over in silence.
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
    // The count must be asserted before errors[0] is read. It also carries the point of the test,
    // since a second error would be a mere consequence of the first.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // Compares the start of the message with the expected text, whose own length sets how much is
    // compared. The rows without a suggestion leave the rest of their message out.
    EXPECT_EQ(errors[0].substr(0, c.expected.size()), c.expected);
  }
}

// The misspelt keyword is reported, yet it still opens a place. Its slot counts too: the second
// 'place' has no number and must become slot 2, where it would be slot 1 if the first had been
// dropped.
TEST(SourceFormat, AKeywordReadAsMeantKeepsItsBlock) {
  const SourceResult result =
      ParseAdventureSource("PLACE hall\n  short: in the hall.\n  north: 2\nplace\n  short: b\n");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.image.PlaceLine(1, Line(PlaceLine::kShort)), "in the hall.");
  EXPECT_EQ(result.image.PlaceLine(2, Line(PlaceLine::kShort)), "b");
}

// The source unpack writes: the key, texts quoted only where a bare text would
// read otherwise, the lines of a field up to its last one that holds text,
// exits with their gates, the line ends other than CR LF and the tail by 16
// bytes a line.
TEST(SourceFormat, WritesEachFieldAsTheParserReadsIt) {
  // The image is filled by hand instead of being read from a source, so the writer is tested apart
  // from the reader and can be given forms an author would hardly type.
  DatabaseImage image;
  image.key = 200;
  image.header.text = " The Hall";
  image.header.end = LineEnd{true, 0};
  ImageSlot& hall = image.places[1];
  hall.used = true;
  hall.fields[Index(PlaceLine::kShort)].text = "in the hall.";
  hall.fields[Index(PlaceLine::kLong1)].text = "first";
  // The second 'long' is left empty between two filled ones. The writer has to put out a bare
  // 'long:' for it, or the third would be read back into the second position; the empty lines
  // after the third are left out.
  hall.fields[Index(PlaceLine::kLong1) + 2].text = "third";
  hall.fields[Index(PlaceLine::kLong1)].end = LineEnd{true, 2};
  hall.fields[Index(PlaceLine::kDark)].text = "yes";
  hall.fields[ExitLine(1)].text = "2";
  hall.fields[ExitLine(1, ExitPart::kRule)].text = "3";
  hall.fields[ExitLine(1, ExitPart::kValue)].text = "1";
  hall.fields[ExitLine(5)].text = "2";
  // An exit with only a gate value. The form is positional, so the missing destination and rule
  // are written as "" to hold their places: '"" if "" is open'.
  hall.fields[ExitLine(7, ExitPart::kValue)].text = "open";
  // The blank inside the value forces quotes, since an exit is split at blanks and a bare 'b'
  // would be left over.
  hall.fields[ExitLine(11, ExitPart::kValue)].text = "a b";
  // Set after exits 5, 7 and 11, but written as the second exit: the writer goes by direction
  // number and not by the order of assignment.
  hall.fields[ExitLine(3, ExitPart::kValue)].text = "0";
  // The stored text is the word itself, not a slot number. Written bare it would be looked up as a
  // place name, so it has to be quoted.
  hall.fields[ExitLine(15)].text = "cellar";
  ImageSlot& yard = image.places[2];
  yard.used = true;
  // Characters outside printable ASCII become hexadecimal escapes, with the tab as \x09; '~', 7E,
  // is the last one kept as it is, and 7F is already escaped.
  yard.fields[Index(PlaceLine::kShort)].text = "caf\xE9\t~\x7F";
  yard.fields[Index(PlaceLine::kLong1) + 1].text = "trailing ";
  yard.fields[Index(PlaceLine::kLong1) + 2].text = " back\\slash";
  yard.fields[ExitLine(9)].text = "1";
  ImageSlot& lamp = image.objects[1];
  lamp.used = true;
  // Quotes and backslashes inside a bare text have no special meaning, so this text is written
  // unchanged. In yard's ' back\slash' the leading blank forces quotes, and only then is the
  // backslash doubled.
  lamp.fields[Index(ObjectLine::kDescription)].text = "a \"brass\" lamp \\ lit";
  lamp.fields[Index(ObjectLine::kNoun)].text = "lamp";
  // 'place' is a reference field, so a text that could be a name is quoted there, while the noun
  // 'lamp' above stays bare. The -1 of the link place is written as a number and not turned back
  // into a reserved word.
  lamp.fields[Index(ObjectLine::kPlace)].text = "lamp2";
  lamp.fields[Index(ObjectLine::kLinkPlace)].text = "-1";
  lamp.fields[Index(ObjectLine::kKind)].text = "B";
  image.objects[2].marker.end = LineEnd{false, 0};
  ImageSlot& cut = image.rules[3];
  cut.used = true;
  cut.fields[Index(RuleLine::kVerb)].text = "cut ";
  // A text that begins with a quote would be read as a quoted one, so it is quoted and its own
  // quote escaped.
  cut.fields[Index(RuleLine::kNoun)].text = "\"rope";
  cut.fields[Index(RuleLine::kResult)].text = "-1";
  image.finale[Index(FinaleField::kPlace)].text = "2";
  image.finale[Index(FinaleField::kText)].text = "well done";
  // A '#' opens a comment only as the first character of a line after blanks. Here it follows
  // 'text:', so the text needs no quotes.
  image.finale[Index(FinaleField::kText) + 2].text = "#not a comment";
  image.intro[1].text = "hi";
  image.intro[IntroLineCount].end = LineEnd{false, 0};
  // Eighteen bytes from 0 to 17 * 15 = 255, two more than one line takes: the first sixteen end
  // with E1, which is 225, and F0 and FF go on a second 'tail' line.
  for (int b = 0; b < 18; ++b) image.tail.push_back(static_cast<char>(b * 15));
  EXPECT_EQ(WriteAdventureSource(image),
            "# Adventure source written by fablemoor-db unpack.\n"
            "key: 200\n"
            "header: \" The Hall\"\n"
            "\n"
            "place 1\n"
            "  short: in the hall.\n"
            "  long: first\n"
            "  long:\n"
            "  long: third\n"
            "  dark: yes\n"
            "  north: 2 if 3 is 1\n"
            "  south: \"\" if \"\" is 0\n"
            "  east: 2\n"
            "  west: \"\" if \"\" is open\n"
            "  climb: \"\" if \"\" is \"a b\"\n"
            "  cross: \"cellar\"\n"
            "\n"
            "place 2\n"
            "  short: \"caf\\xE9\\x09~\\x7F\"\n"
            "  long:\n"
            "  long: \"trailing \"\n"
            "  long: \" back\\\\slash\"\n"
            "  up: 1\n"
            "\n"
            "object 1\n"
            "  description: a \"brass\" lamp \\ lit\n"
            "  noun: lamp\n"
            "  place: \"lamp2\"\n"
            "  link-place: -1\n"
            "  kind: B\n"
            "\n"
            "rule 3\n"
            "  verb: \"cut \"\n"
            "  noun: \"\\\"rope\"\n"
            "  result: -1\n"
            "\n"
            "finale\n"
            "  place: 2\n"
            "  text: well done\n"
            "  text:\n"
            "  text: #not a comment\n"
            "\n"
            "intro\n"
            "  text: hi\n"
            "\n"
            "# Line ends other than CR LF.\n"
            "line-end header: cr\n"
            "line-end place 1 line 2: cr lf lf\n"
            "line-end object 2 line 1: none\n"
            "line-end intro line 20: none\n"
            "\n"
            "# Bytes after the last line, never read by the player.\n"
            "tail: 00 0F 1E 2D 3C 4B 5A 69 78 87 96 A5 B4 C3 D2 E1\n"
            "tail: F0 FF\n");
  // Read back, the source gives every line, line end and tail byte again.
  const DatabaseImage again = Parsed(WriteAdventureSource(image));
  // Index 0 holds the lines of the image built above and index 1 those read back. Source line
  // numbers are left out of the pairs, because the image built by hand never had any.
  std::vector<std::pair<std::string, LineEnd>> lines[2];
  ForEachLine(image, [&](const ImageLine& line, const LineAddress&) {
    lines[0].emplace_back(line.text, line.end);
  });
  ForEachLine(again, [&](const ImageLine& line, const LineAddress&) {
    lines[1].emplace_back(line.text, line.end);
  });
  // Both walks visit the slots in the same order, so a text or line end that moved to another line
  // shows up as a difference in the sequence.
  EXPECT_TRUE(lines[0] == lines[1]);
  EXPECT_EQ(again.tail, image.tail);
  EXPECT_EQ(again.key, std::optional<std::uint8_t>(200));
  // Without a key, line ends or tail, none of their lines is written.
  DatabaseImage plain;
  plain.header.text = "Plain";
  EXPECT_EQ(WriteAdventureSource(plain),
            "# Adventure source written by fablemoor-db unpack.\n"
            "header: Plain\n"
            "\n"
            "finale\n"
            "\n"
            "intro\n");
}

}  // namespace
}  // namespace fablemoor::authoring
