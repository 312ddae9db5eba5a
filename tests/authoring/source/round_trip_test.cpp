// Source -> pack -> unpack -> pack gives the same bytes, for the demo and for
// generated databases full of odd fields and line ends; and the scramble
// constant of a database is found from the file alone.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "database/adventure_loader.h"
#include "database/key_detection.h"
#include "database/scramble.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "test_adventure.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

// Reads the file in binary mode, so its line ends reach the parser as they are on disk. A file
// that does not open gives an empty string.
std::string DemoSource() {
  std::ifstream in(std::string(FABLEMOOR_SOURCE_DIR) + "/adventures/demo.fab", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parse errors are reported as non-fatal failures and the image is returned all the same, so a
// test goes on with whatever was parsed. A caller that needs a correct image must stop by itself.
DatabaseImage Parsed(const std::string& source) {
  SourceResult result = ParseAdventureSource(source);
  for (const Diagnostic& error : result.errors)
    ADD_FAILURE() << "line " << error.source_line << ": " << error.message;
  // A member of a local is not moved implicitly on return; without std::move the whole image would
  // be copied.
  return std::move(result.image);
}

// As in Parsed, errors fail the test without ending it, and the bytes come back in either case.
// The key is the argument given here, whatever key the image carries.
std::string Packed(const DatabaseImage& image, std::uint8_t key) {
  PackResult packed = PackDatabase(image, key);
  for (const Diagnostic& error : packed.errors)
    ADD_FAILURE() << error.where << ": " << error.message;
  return packed.bytes;
}

// Unpacks, writes the source, reads it again and packs it.
std::string Repacked(const std::string& bytes, std::uint8_t key) {
  UnpackResult unpacked = UnpackDatabase(bytes, key);
  // The image is an optional and must not be dereferenced when unpacking failed. The empty string
  // then also differs from the database it is compared with.
  if (!unpacked.image) {
    ADD_FAILURE() << unpacked.error;
    return "";
  }
  // The image goes through its source text and back instead of straight to pack, so anything the
  // writer drops or the parser reads differently shows up as changed bytes.
  return Packed(Parsed(WriteAdventureSource(*unpacked.image)), key);
}

// Asks the player's own loader, which reads from a path, so the bytes are first written to a file.
// The directory is a local and outlives the load. True means that the load ended without a
// failure.
bool PlayerAccepts(const std::string& bytes, std::uint8_t key) {
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), bytes);
  return !testing::FailureOf([&] { LoadAdventureDatabase(directory.File("X.ADV"), key); });
}

TEST(RoundTrip, DemoPacksUnpacksAndPacksToTheSameBytes) {
  const DatabaseImage image = Parsed(DemoSource());
  const std::string bytes = Packed(image, 250);
  // Checked first and fatally: a round trip says nothing useful about bytes the player itself
  // cannot load.
  ASSERT_TRUE(PlayerAccepts(bytes, 250));
  EXPECT_EQ(Repacked(bytes, 250), bytes);
}

// Writes databases as no packer would: every character the constant can
// store, odd numbers, markers that are not markers, line ends of every form
// and bytes after the last line.
class OddDatabase {
 public:
  // The seed fixes the whole sequence of picks, so a failure can be repeated from its seed. The
  // distribution's algorithm is up to the standard library, so another library may build other
  // bytes from the same seed.
  OddDatabase(unsigned seed, std::uint8_t key) : random_(seed), key_(key) {}

  // Builds the lines in the order the loader expects: header, places, objects, rules, finale,
  // intro. The calls draw from one generator, so adding, removing or moving a Pick changes
  // everything after it for a given seed.
  std::string Bytes() {
    std::string bytes;
    Line(bytes, Text(true), true);
    for (int p = 1; p <= PlaceCount; ++p) Slot(bytes, PlaceLines, true);
    for (int o = 1; o <= ObjectCount; ++o) Slot(bytes, ObjectFields, false);
    for (int r = 1; r <= RuleCount; ++r) Slot(bytes, RuleFields, false);
    // Starts at 1 and so writes one line fewer than finale and intro hold together, 30 of 31. The
    // last line is built below because its ending varies.
    for (int k = 1; k < FinaleLineCount + IntroLineCount; ++k) Line(bytes, Text());
    const int ending = Pick(4);
    std::string last = Text();
    // Two of the endings leave out the line end, and an empty last line without one would not
    // count as a line, leaving the file a line short.
    if (last.empty()) last = "x";
    if (ending == 0) return bytes + Scrambled(last);  // the file ends there
    // The literal is in two pieces because a \x escape takes in every hex digit that follows, and
    // the 'a' and 'f' of "after" are hex digits.
    if (ending == 1)
      return bytes + Scrambled(last) +
             "\x1A"
             "after";  // byte 26 ends it
    Line(bytes, last);
    // The length is given because the first byte is zero, and a string built from the bare literal
    // would be empty. The remaining ending, 3, adds nothing after the line end.
    if (ending == 2) bytes += std::string("\x00\x0D\x1A\xFF", 4);  // never read
    return bytes;
  }

 private:
  // Gives 0 to n - 1, so Pick(6) != 0 is true five times in six. n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Scrambled(const std::string& text) {
    std::string stored = EncodeDatabase({text}, key_);
    // The encoder closes the text with a line end of two bytes. It is cut off so that the caller
    // can put its own form of line end, or none, in its place.
    return stored.substr(0, stored.size() - 2);
  }

  // A line and its line end: CR LF mostly, sometimes CR alone or CR and LFs.
  void Line(std::string& bytes, const std::string& text, bool first = false) {
    // Guards the generator itself: a text that cannot be stored would break the file rather than
    // test the round trip. The first line is exempt because it may begin with the character stored
    // as a line feed, which this check refuses.
    if (!first) {
      EXPECT_TRUE(CanScramble(text, key_)) << text;
    }
    bytes += Scrambled(text);
    // One line in ten ends in CR alone, one in CR and three line feeds, and the other eight in CR
    // LF. After CR alone, a next line starting with a stored line feed would lose that byte to the
    // line end, which is why Text keeps such a character from the start of later lines.
    const int form = Pick(10);
    bytes += form == 0 ? "\r" : form == 1 ? "\r\n\n\n" : "\r\n";
  }

  // Two texts in three come from the fixed list; the others are random characters. Pass first for
  // the header alone, as it lifts the ban on a leading stored line feed.
  std::string Text(bool first = false) {
    static const char* const kOdd[] = {
        "",     "2.5", "12abc", "trailing  ",     "  7", "-1",   "*", "* ", " *", "\"quoted",
        "a\\b", "3.5", "1e2",   "#not a comment", "-0",  "if is"};
    if (Pick(3) > 0) return kOdd[Pick(sizeof kOdd / sizeof kOdd[0])];
    std::string text;
    // A third of the random texts have 255 characters, the longest line the player reads; the
    // others have 0 to 19.
    const int length = Pick(3) == 0 ? 255 : Pick(20);
    while (static_cast<int>(text.size()) < length) {
      // Draws codes from 0 to the key. With key 250 the codes 224 and 237 are refused anywhere, as
      // they would be stored as 26 and 13, and 240, stored as 10, is refused at the start of a
      // later line. A refused character is drawn again, so the text still reaches its length. The
      // 'x' in front tests the character away from the line's start.
      const char c = static_cast<char>(Pick(key_ + 1));
      // Every character the constant can store, a line feed's too where the
      // line end does not swallow it (inside a line, or at the file's start).
      if (CanScramble(std::string("x") + c, key_) &&
          (first || !text.empty() || CanScramble(std::string(1, c), key_)))
        text.push_back(c);
    }
    return text;
  }

  // Five slots in six are empty and take one line, the marker; a used slot takes its full number
  // of lines. The reader learns which from the first line, so a wrong count here would shift
  // everything behind it.
  void Slot(std::string& bytes, int lines, bool place) {
    if (Pick(6) != 0) return Line(bytes, "*");
    std::string first = Text();
    // Exactly "*" marks an empty slot, and the lines written next would then be read as later
    // slots. With a space after it the text is an ordinary first field.
    if (first == "*") first = "* ";
    Line(bytes, first);
    for (int k = 2; k <= lines; ++k) {
      const bool number = place && k >= 11;
      Line(bytes, number ? std::vector<std::string>{"", "2.5", "12abc", "-3", " 200", "7 "}[Pick(6)]
                         : Text());
    }
  }

  std::mt19937 random_;
  std::uint8_t key_;
};

// The source unpack writes: the key, texts quoted only where a bare text would
// read otherwise, the lines of a field up to its last one that holds text,
// exits with their gates, the line ends other than CR LF and the tail by 16
// bytes a line.
TEST(SourceWriter, WritesEachFieldAsTheParserReadsIt) {
  DatabaseImage image;
  image.key = 200;
  image.header.text = " The Hall";
  // The first member tells whether there is a CR, the second how many line feeds follow. {true, 0}
  // is CR alone and comes out as "cr"; {true, 1} is the ordinary CR LF and is not listed.
  image.header.end = LineEnd{true, 0};
  ImageSlot& hall = image.places[1];
  hall.used = true;
  hall.fields[1].text = "in the hall.";
  hall.fields[2].text = "first";
  hall.fields[4].text = "third";
  hall.fields[2].end = LineEnd{true, 2};
  hall.fields[9].text = "yes";
  // An exit is three lines, destination, rule and value, which the writer joins into one: "north:
  // 2 if 3 is 1".
  hall.fields[ExitLine(1)].text = "2";
  hall.fields[ExitLine(1, ExitPart::kRule)].text = "3";
  hall.fields[ExitLine(1, ExitPart::kValue)].text = "1";
  hall.fields[ExitLine(5)].text = "2";
  // With a value alone, the missing destination and rule are written as "" to hold their places.
  // "open" can stay bare as a value, while "a b" holds a space and is quoted.
  hall.fields[ExitLine(7, ExitPart::kValue)].text = "open";
  hall.fields[ExitLine(11, ExitPart::kValue)].text = "a b";
  // Set after later exits on purpose of order: the source lists exits by their line in the slot,
  // so south still comes before east.
  hall.fields[ExitLine(3, ExitPart::kValue)].text = "0";
  // A destination that is not a number is quoted, unlike the value "open". The same goes for
  // "lamp2" in the object's place field below.
  hall.fields[ExitLine(15)].text = "cellar";
  ImageSlot& yard = image.places[2];
  yard.used = true;
  // Characters outside printable ASCII become \x escapes inside quotes: E9, the tab as 09, and 7F.
  // The '~', code 126, is the last one written as itself.
  yard.fields[1].text = "caf\xE9\t~\x7F";
  yard.fields[3].text = "trailing ";
  // The leading space forces the quotes, and inside quotes a backslash is doubled. The lamp's
  // description also holds a backslash and quotes but is written bare, where they stand for
  // themselves.
  yard.fields[4].text = " back\\slash";
  yard.fields[ExitLine(9)].text = "1";
  ImageSlot& lamp = image.objects[1];
  lamp.used = true;
  lamp.fields[1].text = "a \"brass\" lamp \\ lit";
  lamp.fields[2].text = "lamp";
  lamp.fields[5].text = "lamp2";
  lamp.fields[7].text = "-1";
  lamp.fields[10].text = "B";
  image.objects[2].marker.end = LineEnd{false, 0};
  ImageSlot& cut = image.rules[3];
  cut.used = true;
  cut.fields[8].text = "cut ";
  // A text that begins with a quote would be taken for a quoted one, so it is quoted and its own
  // quote escaped.
  cut.fields[9].text = "\"rope";
  cut.fields[12].text = "-1";
  image.finale[1].text = "2";
  image.finale[4].text = "well done";
  // The '#' follows a field name, so it does not start a comment and needs no quotes.
  image.finale[6].text = "#not a comment";
  image.intro[1].text = "hi";
  image.intro[20].end = LineEnd{false, 0};
  // Gives the bytes 0, 15, 30 and so on to 17 * 15 = 255. Eighteen bytes fill one tail line of 16
  // and leave two, F0 and FF, for a second.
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
  // Both images are flattened into text and line end in the order ForEachLine visits them. The
  // addresses are ignored: a line that moved shows up as a difference at its index.
  std::vector<std::pair<std::string, LineEnd>> lines[2];
  ForEachLine(image, [&](const ImageLine& line, const LineAddress&) {
    lines[0].emplace_back(line.text, line.end);
  });
  ForEachLine(again, [&](const ImageLine& line, const LineAddress&) {
    lines[1].emplace_back(line.text, line.end);
  });
  EXPECT_TRUE(lines[0] == lines[1]);
  EXPECT_EQ(again.tail, image.tail);
  EXPECT_EQ(again.key, std::optional<std::uint8_t>(200));
  // Without a key, line ends or tail, none of their lines is written.
  DatabaseImage plain;
  // The finale and intro headings are written even when all their lines are empty, whereas unused
  // slots leave no trace.
  plain.header.text = "Plain";
  EXPECT_EQ(WriteAdventureSource(plain),
            "# Adventure source written by fablemoor-db unpack.\n"
            "header: Plain\n"
            "\n"
            "finale\n"
            "\n"
            "intro\n");
}

TEST(RoundTrip, OddDatabasesComeBackByteForByte) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    // Multiplication and remainder come before the addition, so keys run from 153 to 254: seed 1
    // gives 190, seed 2 gives 227, seed 3 gives 153 + 111 % 102 = 162. As 37 and 102 share no
    // factor, the 24 seeds give 24 different keys.
    const auto key = static_cast<std::uint8_t>(153 + seed * 37 % 102);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", key " + std::to_string(key));
    const std::string bytes = OddDatabase(seed, key).Bytes();
    ASSERT_TRUE(PlayerAccepts(bytes, key));
    EXPECT_EQ(Repacked(bytes, key), bytes);
  }
}

// Each broken file is given to both readers, so that unpack is no more lenient than the player.
// The exact messages are left to UnpackSaysWhyTheBytesAreNoDatabase.
TEST(RoundTrip, UnpackFailsWhereThePlayerFails) {
  const std::string good = Packed(Parsed("place 1\n  short: x\n"), 250);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first case searches back from before the final CR LF to the one ahead of it and cuts after
  // that, which removes the last, empty intro line. The third puts 255 bytes before the
  // one-character header, making 256. In the last, 255 is above the key 250 and stands for no
  // character.
  const Case cases[] = {
      {"one line short", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2)},
      {"byte 26 before the end", std::string("\x1A") + good},
      {"a line of 256 characters", Packed(Parsed("header: x\n"), 250).insert(0, 255, 'A')},
      {"a byte above the key", std::string("\xFF") + good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(PlayerAccepts(c.bytes, 250));
    const UnpackResult result = UnpackDatabase(c.bytes, 250);
    EXPECT_FALSE(result.image.has_value());
    EXPECT_FALSE(result.error.empty());
  }
}

// How messages name a line: the slot, its source name, the line and its field.
TEST(DatabaseImage, EveryLineIsNamedByItsField) {
  // Slots are left unused unless set here, so place 4 and object 1 are described by their marker.
  // Place 5 alone has a name, which is shown in brackets after its number.
  DatabaseImage image;
  image.places[5].used = true;
  image.places[5].name = "cellar";
  image.objects[2].used = true;
  image.rules[200].used = true;
  struct Case {
    LineAddress address;
    std::string text;
  };
  // Holds the field names in line order, so line k is entry k - 1. Fields of several lines repeat
  // their name.
  const std::vector<std::string> object_fields = {
      "description", "noun",       "examine", "examine", "place",      "appear-rule", "link-place",
      "link-rule",   "link-sense", "kind",    "verb",    "verb-reply", "verb-reply"};
  const std::vector<std::string> rule_fields = {
      "note",        "place",      "place2",     "on-text",      "on-text",
      "off-text",    "off-text",   "verb",       "noun",         "needs",
      "needs2",      "result",     "reply",      "reply",        "refusal",
      "refusal",     "undo-verb",  "undo-noun",  "undo-needs",   "undo-needs2",
      "undo-result", "undo-reply", "undo-reply", "undo-refusal", "undo-refusal"};
  std::vector<Case> cases = {
      {{Section::kHeader, 0, 1}, "header"},
      {{Section::kPlace, 5, 1}, "place 5 (cellar), line 1 (short)"},
      {{Section::kPlace, 5, 2}, "place 5 (cellar), line 2 (long)"},
      {{Section::kPlace, 5, 6}, "place 5 (cellar), line 6 (long)"},
      {{Section::kPlace, 5, 7}, "place 5 (cellar), line 7 (hint)"},
      {{Section::kPlace, 5, 8}, "place 5 (cellar), line 8 (hint)"},
      {{Section::kPlace, 5, 9}, "place 5 (cellar), line 9 (dark)"},
      {{Section::kPlace, 5, 10}, "place 5 (cellar), line 10 (deadly)"},
      {{Section::kPlace, 5, 11}, "place 5 (cellar), line 11 (north destination)"},
      {{Section::kPlace, 5, 12}, "place 5 (cellar), line 12 (north rule)"},
      {{Section::kPlace, 5, 13}, "place 5 (cellar), line 13 (north value)"},
      {{Section::kPlace, 5, 14}, "place 5 (cellar), line 14 (northwest destination)"},
      {{Section::kPlace, 5, 37}, "place 5 (cellar), line 37 (up value)"},
      {{Section::kPlace, 5, 53}, "place 5 (cellar), line 53 (cross destination)"},
      {{Section::kPlace, 5, 55}, "place 5 (cellar), line 55 (cross value)"},
      {{Section::kPlace, 4, 1}, "place 4, empty-slot marker"},
      {{Section::kObject, 1, 1}, "object 1, empty-slot marker"},
      {{Section::kRule, 200, 25}, "rule 200, line 25 (undo-refusal)"},
      {{Section::kFinale, 0, 1}, "finale, line 1 (place)"},
      {{Section::kFinale, 0, 2}, "finale, line 2 (object)"},
      {{Section::kFinale, 0, 3}, "finale, line 3 (rule)"},
      {{Section::kFinale, 0, 4}, "finale, line 4 (text)"},
      {{Section::kFinale, 0, 11}, "finale, line 11 (text)"},
      {{Section::kIntro, 0, 1}, "intro, line 1 (text)"},
      {{Section::kIntro, 0, 20}, "intro, line 20 (text)"},
  };
  for (int k = 1; k <= 13; ++k)
    cases.push_back({{Section::kObject, 2, k},
                     "object 2, line " + std::to_string(k) + " (" + object_fields[k - 1] + ")"});
  for (int k = 1; k <= 25; ++k)
    cases.push_back({{Section::kRule, 200, k},
                     "rule 200, line " + std::to_string(k) + " (" + rule_fields[k - 1] + ")"});
  for (const Case& c : cases) EXPECT_EQ(DescribeLine(image, c.address), c.text);
  // One past the last line of a place (55) or of the finale (11) has no name and gives the empty
  // string instead of failing.
  EXPECT_EQ(FieldName(Section::kPlace, 56), "");
  EXPECT_EQ(FieldName(Section::kFinale, 12), "");
  // There are 200 places, so for number 201 the section's word stands alone, without a number.
  EXPECT_EQ(DescribeSlot(image, Section::kPlace, 201), "place");
}

// Why a text cannot be stored, with the scramble constant 250 unless told.
TEST(DatabaseImage, EachTextThatCannotBeStoredSaysWhy) {
  // The key comes last with a default, so a case names it just where it differs from 250. No
  // reason means that the text can be stored.
  struct Case {
    std::string text;
    bool first_in_file;
    std::optional<std::string> reason;
    std::uint8_t key = 250;
  };
  const std::string which = " cannot be stored with the scramble constant 250";
  // A character c is stored as the key minus c. With 250, character 237 becomes 13, 224 becomes 26
  // and 240 becomes 10; with 243 it is 233 that becomes 10. Columns count from 1, and character
  // codes are taken as unsigned, 0 to 255.
  const Case cases[] = {
      {std::string(255, 'a'), false, std::nullopt},
      {std::string(256, 'a'), false,
       "the line is 256 characters long; the player reads at most 255"},
      {"a\xFA", false, std::nullopt},  // 250 is stored as byte 0
      {"a\xFB", false,
       "character 251 (at column 2)" + which + ", which stores only codes up to 250"},
      {"\xFF", false,
       "character 255 (at column 1) cannot be stored with the scramble constant 254, "
       "which stores only codes up to 254",
       254},
      {"ab\xED", false,
       "character 237 (at column 3)" + which +
           ": it would be stored as byte 13, "
           "a line end"},
      {"\xE0", false,
       "character 224 (at column 1)" + which +
           ": it would be stored as byte 26, "
           "the end-of-file mark"},
      {"\xF0", false,
       "character 240 (at column 1) cannot begin a line with the scramble constant "
       "250: it would be stored as a line feed"},
      {"a\xF0", false, std::nullopt},
      // Only the file's first line may begin with it, as often as it likes.
      {"\xF0\xF0x", true, std::nullopt},
      {"\xF0\xED", true,
       "character 237 (at column 2)" + which +
           ": it would be stored as byte 13, "
           "a line end"},
      {"\xF0\xFB", true,
       "character 251 (at column 2)" + which + ", which stores only codes up to 250"},
      {"\xE9", false,
       "character 233 (at column 1) cannot begin a line with the scramble constant "
       "243: it would be stored as a line feed",
       243},
      {"\xE9", true, std::nullopt, 243},
  };
  for (const Case& c : cases) {
    // Prints the text with its unprintable bytes escaped, so that the trace stays readable.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(UnstorableReason(c.text, c.key, c.first_in_file), c.reason);
  }
}

// The database of an empty image: the header, a marker for every slot, the
// finale and intro lines empty, each line ended as it asks.
TEST(DatabaseImage, PackStoresEveryLineWithItsOwnLineEnd) {
  DatabaseImage image;
  image.header.text = "A";
  image.header.end = LineEnd{true, 2};
  image.rules[200].marker.end = LineEnd{true, 0};
  image.intro[20].text = "Z";
  image.intro[20].end = LineEnd{false, 0};
  // The explicit length keeps the zero byte, at which a plain literal would stop. The tail begins
  // with byte 1A because the last line has no line end and would otherwise run on into it.
  image.tail = std::string("\x1A\x00", 2);
  std::string expected = "\xB9\r\n\n";  // 250 - 'A'
  // 200 places, 120 objects and 200 rules make 520 slots, each stored as one '*', 250 - 42 = 208
  // or D0. Slot 520 is rule 200, whose marker was set to end in CR alone.
  for (int slot = 1; slot <= 520; ++slot) expected += slot == 520 ? "\xD0\r" : "\xD0\r\n";
  // Covers the 11 finale lines and the first 19 intro lines; the twentieth is the 'Z' added after
  // the loop.
  for (int line = 1; line < 31; ++line) expected += "\r\n";
  expected += std::string("\xA0\x1A\x00", 3);  // 250 - 'Z', then the tail
  const PackResult packed = PackDatabase(image, 250);
  // The message is evaluated only when the check fails, and then there is at least one error, so
  // indexing the first is valid.
  EXPECT_TRUE(packed.errors.empty()) << packed.errors[0].message;
  EXPECT_EQ(packed.bytes, expected);
  const UnpackResult unpacked = UnpackDatabase(packed.bytes, 250);
  ASSERT_TRUE(unpacked.image) << unpacked.error;
  EXPECT_EQ(unpacked.image->header.end, (LineEnd{true, 2}));
  // The next line is empty and begins with its own CR. That CR must start a new line end and not
  // be taken into the marker's.
  EXPECT_EQ(unpacked.image->rules[200].marker.end, (LineEnd{true, 0}));
  // Rule 199 was not touched, which shows that an image's default line end is CR and one line
  // feed.
  EXPECT_EQ(unpacked.image->rules[199].marker.end, (LineEnd{true, 1}));
  EXPECT_EQ(unpacked.image->intro[20].text, "Z");
  EXPECT_EQ(unpacked.image->intro[20].end, (LineEnd{false, 0}));
  EXPECT_EQ(unpacked.image->tail, std::string("\x1A\x00", 2));
  // The image had no key of its own when packed; unpack records the one it was called with.
  EXPECT_EQ(unpacked.image->key, std::optional<std::uint8_t>(250));
}

// Pack's refusals of lines the player would read otherwise, each where it lies.
TEST(DatabaseImage, PackRefusesLinesThePlayerWouldMisread) {
  // Each case changes an otherwise empty image, which packs without errors, so the listed errors
  // come from the change alone. An empty list means that pack must accept it.
  struct Case {
    const char* name;
    std::function<void(DatabaseImage&)> spoil;
    std::vector<std::string> errors;  // "where: message"
  };
  // Sets up the one line that may lack a line end, with the bytes that follow it. The tail is a C
  // string here, so it cannot hold a zero byte.
  const auto last = [](DatabaseImage& image, const char* text, const char* tail) {
    image.intro[20].text = text;
    image.intro[20].end = LineEnd{false, 0};
    image.tail = tail;
  };
  // In the first case two fields hold '*' but one error is expected: just the first field decides
  // whether a slot is empty. In the second, line feeds without a CR break two rules at once, and
  // both are reported, in this order.
  const Case cases[] = {
      {"a '*' first field",
       [](DatabaseImage& image) {
         image.objects[3].used = true;
         image.objects[3].fields[1].text = "*";
         image.objects[3].fields[2].text = "*";
       },
       {"object 3, line 1 (description): a first field of '*' would read as an empty slot and "
        "shift every line after it"}},
      {"line feeds without a CR",
       [](DatabaseImage& image) {
         image.places[7].marker.end = LineEnd{false, 1};
       },
       {"place 7, empty-slot marker: a line end of line feeds needs a CR before them",
        "place 7, empty-slot marker: only the last line of the file may go without a line end"}},
      {"no line end before the last line",
       [](DatabaseImage& image) {
         image.intro[19].end = LineEnd{false, 0};
       },
       {"intro, line 19 (text): only the last line of the file may go without a line end"}},
      {"an empty last line without a line end",
       [&](DatabaseImage& image) { last(image, "", ""); },
       {"intro, line 20 (text): the last line is empty, so it needs a line end to be read at "
        "all"}},
      {"a tail that joins the last line",
       [&](DatabaseImage& image) { last(image, "x", "A"); },
       {"intro, line 20 (text): without a line end the tail must begin with byte 1A, or it joins "
        "the last line"}},
      {"a tail after byte 26",
       [&](DatabaseImage& image) {
         last(image, "x",
              "\x1A"
              "A");
       },
       {}},
      {"no tail", [&](DatabaseImage& image) { last(image, "x", ""); }, {}},
      {"a line end of CR alone",
       [](DatabaseImage& image) {
         image.header.end = LineEnd{true, 0};
       },
       {}},
      // Only the header may begin with what would be stored as a line feed.
      {"a header beginning with character 240",
       [](DatabaseImage& image) { image.header.text = "\xF0x"; },
       {}},
      {"an intro line beginning with character 240",
       [](DatabaseImage& image) { image.intro[1].text = "\xF0x"; },
       {"intro, line 1 (text): character 240 (at column 1) cannot begin a line with the scramble "
        "constant 250: it would be stored as a line feed"}},
      {"a line too long",
       [](DatabaseImage& image) { image.finale[5].text = std::string(256, 'x'); },
       {"finale, line 5 (text): the line is 256 characters long; the player reads at most 255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh image for each case keeps one change from leaking into the next.
    DatabaseImage image;
    c.spoil(image);
    std::vector<std::string> errors;
    for (const Diagnostic& d : PackDatabase(image, 250).errors)
      errors.push_back(d.where + ": " + d.message);
    EXPECT_EQ(errors, c.errors);
  }
}

// Why bytes are no database, as unpack says it.
TEST(RoundTrip, UnpackSaysWhyTheBytesAreNoDatabase) {
  // One used place makes 606 lines: the header, 55 for place 1, 519 markers, 11 finale and 20
  // intro lines. The header is empty, so the file starts with its CR LF.
  const std::string good = Packed(Parsed("place 1\n  short: x\n"), 250);
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"empty", "", "the file ends before line 1, which it must hold"},
      {"the last line missing", good.substr(0, good.size() - 2),
       "the file ends before line 606, which it must hold"},
      {"byte 26 first", "\x1A" + good, "the file ends before line 1, which it must hold"},
      {"a line of 256", std::string(256, 'A') + good.substr(good.find('\r')),
       "line 1 is longer than 255 characters"},
      {"a byte above the key on line 2", "\r\n\xFB" + good.substr(good.find('\n') + 1),
       "line 2 holds the byte 251, above the scramble constant 250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnpackResult result = UnpackDatabase(c.bytes, 250);
    EXPECT_FALSE(result.image.has_value());
    EXPECT_EQ(result.error, c.error);
  }
  // A byte equal to the key stores the character 0.
  const UnpackResult zero = UnpackDatabase("\xFA" + good.substr(good.find('\r')), 250);
  ASSERT_TRUE(zero.image) << zero.error;
  EXPECT_EQ(zero.image->header.text, std::string(1, '\0'));
  // A line of 255 characters is read.
  const UnpackResult longest =
      UnpackDatabase(std::string(255, 'A') + good.substr(good.find('\r')), 250);
  ASSERT_TRUE(longest.image) << longest.error;
  EXPECT_EQ(longest.image->header.text, std::string(255, static_cast<char>(250 - 'A')));
}

// Tries the detector on a full adventure, on one with very little text to go by and, for every
// fifth key, on a generated odd database. The key serves there as the seed as well.
TEST(KeyDetection, FindsEveryConstantFrom153To254) {
  const DatabaseImage demo = Parsed(DemoSource());
  const DatabaseImage small = Parsed("place 1\n  short: in a hut.\n  north: \"12abc \"\n");
  for (int key = 153; key <= 254; ++key) {
    SCOPED_TRACE(key);
    const auto k = static_cast<std::uint8_t>(key);
    EXPECT_EQ(DetectScrambleKey(Packed(demo, k)), k);
    EXPECT_EQ(DetectScrambleKey(Packed(small, k)), k);
    if (key % 5 == 0) {
      EXPECT_EQ(DetectScrambleKey(OddDatabase(static_cast<unsigned>(key), k).Bytes()), k);
    }
  }
}

// The 600 characters form one line, longer than the 255 allowed. The 1000 CRs are 1000 empty
// lines: none is a '*' marker, so each slot would need its full length, and the file ends far too
// early.
TEST(KeyDetection, FindsNothingInAFileThatIsNoDatabase) {
  EXPECT_EQ(DetectScrambleKey(""), std::nullopt);
  EXPECT_EQ(DetectScrambleKey(std::string(600, 'x')), std::nullopt);
  EXPECT_EQ(DetectScrambleKey(std::string(1000, '\r')), std::nullopt);
}

// Every slot used and every line empty: 1 + 200 * 55 + 120 * 13 + 200 * 25 + 11 + 20
// empty lines read alike with any constant, and the default is the one taken.
TEST(KeyDetection, AFileThatReadsAlikeWithEveryConstantGivesTheDefault) {
  std::string bytes;
  // An empty first field is not the marker, so no slot is cut short to one line and the full count
  // is needed.
  for (int line = 0; line < 17592; ++line) bytes += "\r\n";
  EXPECT_EQ(DetectScrambleKey(bytes), std::uint8_t{250});
}

}  // namespace
}  // namespace fablemoor::authoring
