// Packing an image and unpacking its bytes, for the demo and for generated
// databases full of odd fields and line ends: the same bytes come back, the
// player fails where unpacking fails, every line is named by its field, and
// texts that cannot be stored are refused with their reason.
#include "authoring/source/database_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "authoring/source/source_format.h"
#include "authoring_sources.h"
#include "database/adventure_loader.h"
#include "database/scramble.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "test_adventure.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::DemoSource;
using fablemoor::testing::OddDatabase;
using fablemoor::testing::Packed;
using fablemoor::testing::Parsed;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::WriteFile;

// Unpacks, writes the source, reads it again and packs it.
std::string Repacked(const std::string& bytes, std::uint8_t key) {
  UnpackResult unpacked = UnpackDatabase(bytes, key);
  if (!unpacked.image) {
    // ADD_FAILURE is used because the ASSERT macros work only in functions that return void. The
    // empty string returned next also makes the caller's comparison fail.
    ADD_FAILURE() << unpacked.error;
    return "";
  }
  // The image goes through source text on the way, so a field or line end that the source format
  // loses shows up as a difference in the bytes.
  return Packed(Parsed(WriteAdventureSource(*unpacked.image)), key);
}

// Asks the player's own loader, which reads from a path, so the bytes first go to a file in a
// directory made for this call. The answer is yes when loading raises no failure.
bool PlayerAccepts(const std::string& bytes, std::uint8_t key) {
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), bytes);
  return !testing::FailureOf([&] { LoadAdventureDatabase(directory.File("X.ADV"), key); });
}

TEST(DatabaseImage, DemoPacksUnpacksAndPacksToTheSameBytes) {
  const DatabaseImage image = Parsed(DemoSource());
  const std::string bytes = Packed(image, 250);
  // The player has to accept the bytes first; otherwise pack and unpack could agree with each
  // other on a form that cannot be played.
  ASSERT_TRUE(PlayerAccepts(bytes, 250));
  EXPECT_EQ(Repacked(bytes, 250), bytes);
}

TEST(DatabaseImage, OddDatabasesComeBackByteForByte) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    // The product and remainder come before the sum, so keys lie from 153 to 254. Seed 1 gives 153
    // + 37 = 190, and seed 3 gives 153 + 111 % 102 = 162. As 37 and 102 share no factor, the 24
    // seeds get 24 different keys.
    const auto key = static_cast<std::uint8_t>(153 + seed * 37 % 102);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", key " + std::to_string(key));
    const std::string bytes = OddDatabase(seed, key).Bytes();
    ASSERT_TRUE(PlayerAccepts(bytes, key));
    EXPECT_EQ(Repacked(bytes, key), bytes);
  }
}

// Holds unpack and the player to the same verdict on each input. Here the error only has to be
// present; its wording is checked in UnpackSaysWhyTheBytesAreNoDatabase.
TEST(DatabaseImage, UnpackFailsWhereThePlayerFails) {
  const std::string good = Packed(Parsed("place 1\n  short: x\n"), 250);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // To drop a line, the search starts before the final CR LF, finds the line end ahead of it and
  // keeps everything up to there. The long line is the one stored byte of "x" plus 255 more, so
  // 256. Its filler 'A' is 65, below the key, so only the length is wrong.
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
  // Place 5 is used and named, object 2 and rule 200 are used but unnamed, and place 4 and object
  // 1 stay empty. That gives the three ways a slot can be described.
  DatabaseImage image;
  image.places[5].used = true;
  image.places[5].name = "cellar";
  image.objects[2].used = true;
  image.rules[200].used = true;
  struct Case {
    LineAddress address;
    std::string text;
  };
  // The names stand in stored order, so line k is entry k - 1. A field that fills two lines has
  // its name twice, and only the line number tells them apart.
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
      {{Section::kPlace, 5, Line(PlaceLine::kShort)}, "place 5 (cellar), line 1 (short)"},
      {{Section::kPlace, 5, Line(PlaceLine::kLong1)}, "place 5 (cellar), line 2 (long)"},
      {{Section::kPlace, 5, Line(PlaceLine::kLong5)}, "place 5 (cellar), line 6 (long)"},
      {{Section::kPlace, 5, Line(PlaceLine::kHint1)}, "place 5 (cellar), line 7 (hint)"},
      {{Section::kPlace, 5, Line(PlaceLine::kHint2)}, "place 5 (cellar), line 8 (hint)"},
      {{Section::kPlace, 5, Line(PlaceLine::kDark)}, "place 5 (cellar), line 9 (dark)"},
      {{Section::kPlace, 5, Line(PlaceLine::kDeadly)}, "place 5 (cellar), line 10 (deadly)"},
      {{Section::kPlace, 5, ExitLine(1)}, "place 5 (cellar), line 11 (north destination)"},
      {{Section::kPlace, 5, ExitLine(1, ExitPart::kRule)},
       "place 5 (cellar), line 12 (north rule)"},
      {{Section::kPlace, 5, ExitLine(1, ExitPart::kValue)},
       "place 5 (cellar), line 13 (north value)"},
      {{Section::kPlace, 5, ExitLine(2)}, "place 5 (cellar), line 14 (northwest destination)"},
      {{Section::kPlace, 5, ExitLine(9, ExitPart::kValue)}, "place 5 (cellar), line 37 (up value)"},
      {{Section::kPlace, 5, ExitLine(15)}, "place 5 (cellar), line 53 (cross destination)"},
      {{Section::kPlace, 5, PlaceLines}, "place 5 (cellar), line 55 (cross value)"},
      {{Section::kPlace, 4, Line(PlaceLine::kShort)}, "place 4, empty-slot marker"},
      {{Section::kObject, 1, Line(ObjectLine::kDescription)}, "object 1, empty-slot marker"},
      {{Section::kRule, 200, Line(RuleLine::kUndoRefusal2)}, "rule 200, line 25 (undo-refusal)"},
      {{Section::kFinale, 0, Line(FinaleField::kPlace)}, "finale, line 1 (place)"},
      {{Section::kFinale, 0, Line(FinaleField::kObject)}, "finale, line 2 (object)"},
      {{Section::kFinale, 0, Line(FinaleField::kRule)}, "finale, line 3 (rule)"},
      {{Section::kFinale, 0, Line(FinaleField::kText)}, "finale, line 4 (text)"},
      {{Section::kFinale, 0, FinaleLineCount}, "finale, line 11 (text)"},
      {{Section::kIntro, 0, 1}, "intro, line 1 (text)"},
      {{Section::kIntro, 0, IntroLineCount}, "intro, line 20 (text)"},
  };
  for (int k = 1; k <= 13; ++k)
    cases.push_back({{Section::kObject, 2, k},
                     "object 2, line " + std::to_string(k) + " (" + object_fields[k - 1] + ")"});
  for (int k = 1; k <= 25; ++k)
    cases.push_back({{Section::kRule, 200, k},
                     "rule 200, line " + std::to_string(k) + " (" + rule_fields[k - 1] + ")"});
  for (const Case& c : cases) EXPECT_EQ(DescribeLine(image, c.address), c.text);
  // One past the last line, 55 for a place and 11 for the finale, gives an empty name and no
  // failure.
  EXPECT_EQ(FieldName(Section::kPlace, 56), "");
  EXPECT_EQ(FieldName(Section::kFinale, 12), "");
  // A slot number outside the image must not be used as an index; the section's word alone comes
  // back.
  EXPECT_EQ(DescribeSlot(image, Section::kPlace, 201), "place");
}

// Why a text cannot be stored, with the scramble constant 250 unless told.
TEST(DatabaseImage, EachTextThatCannotBeStoredSaysWhy) {
  // An empty reason means the text can be stored. The key comes last so that most cases can leave
  // it at 250.
  struct Case {
    std::string text;
    bool first_in_file;
    std::optional<std::string> reason;
    std::uint8_t key = 250;
  };
  const std::string which = " cannot be stored with the scramble constant 250";
  // A character is stored as the key minus its code. With 250, code 237 becomes 13, 224 becomes 26
  // and 240 becomes 10. A line feed is harmful only at the start of a line, where it would be read
  // as part of the line end before it; the file's first line has none before it. With key 243 the
  // same happens to code 233.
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
    // Prints the bytes escaped, since many of these texts are not printable.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(UnstorableReason(c.text, c.key, c.first_in_file), c.reason);
  }
}

// The database of an empty image: the header, a marker for every slot, the
// finale and intro lines empty, each line ended as it asks.
TEST(DatabaseImage, PackStoresEveryLineWithItsOwnLineEnd) {
  DatabaseImage image;
  image.header.text = "A";
  // A line end is a CR flag and a number of line feeds, so this one is CR LF LF. An untouched one
  // is a CR and one line feed.
  image.header.end = LineEnd{true, 2};
  image.rules[200].marker.end = LineEnd{true, 0};
  image.intro[IntroLineCount].text = "Z";
  image.intro[IntroLineCount].end = LineEnd{false, 0};
  // The length is given because the tail contains a zero byte, where a plain C string would stop.
  image.tail = std::string("\x1A\x00", 2);
  std::string expected = "\xB9\r\n\n";  // 250 - 'A'
  // An empty slot is one line holding '*', stored as 250 - 42 = 208, or D0. Slot 520 is rule 200,
  // whose line end is a bare CR. The next byte is the CR of an empty line, not a line feed, so the
  // two ends stay separate when read back.
  for (int slot = 1; slot <= 520; ++slot) expected += slot == 520 ? "\xD0\r" : "\xD0\r\n";
  // The finale has 11 lines and the intro 20. The last intro line holds "Z" and is added below,
  // which leaves 30 empty ones.
  for (int line = 1; line < 31; ++line) expected += "\r\n";
  expected += std::string("\xA0\x1A\x00", 3);  // 250 - 'Z', then the tail
  const PackResult packed = PackDatabase(image, 250);
  EXPECT_TRUE(packed.errors.empty()) << packed.errors[0].message;
  EXPECT_EQ(packed.bytes, expected);
  const UnpackResult unpacked = UnpackDatabase(packed.bytes, 250);
  ASSERT_TRUE(unpacked.image) << unpacked.error;
  EXPECT_EQ(unpacked.image->header.end, (LineEnd{true, 2}));
  EXPECT_EQ(unpacked.image->rules[200].marker.end, (LineEnd{true, 0}));
  // The neighbour was never changed, so it shows that the bare CR stayed with rule 200 alone.
  EXPECT_EQ(unpacked.image->rules[199].marker.end, (LineEnd{true, 1}));
  EXPECT_EQ(unpacked.image->intro[IntroLineCount].text, "Z");
  EXPECT_EQ(unpacked.image->intro[IntroLineCount].end, (LineEnd{false, 0}));
  EXPECT_EQ(unpacked.image->tail, std::string("\x1A\x00", 2));
  // Unpacking records the constant it was given in the image.
  EXPECT_EQ(unpacked.image->key, std::optional<std::uint8_t>(250));
}

// Pack's refusals of lines the player would read otherwise, each where it lies.
TEST(DatabaseImage, PackRefusesLinesThePlayerWouldMisread) {
  struct Case {
    const char* name;
    std::function<void(DatabaseImage&)> spoil;
    std::vector<std::string> errors;  // "where: message"
  };
  // Sets up the one place where a line end may be missing, the last intro line, followed by the
  // given tail.
  const auto last = [](DatabaseImage& image, const char* text, const char* tail) {
    image.intro[IntroLineCount].text = text;
    image.intro[IntroLineCount].end = LineEnd{false, 0};
    image.tail = tail;
  };
  const Case cases[] = {
      {"a '*' first field",
       [](DatabaseImage& image) {
         // Both fields are '*', yet one error is expected: only a slot's first field can be taken
         // for the empty-slot marker.
         image.objects[3].used = true;
         image.objects[3].fields[Index(ObjectLine::kDescription)].text = "*";
         image.objects[3].fields[Index(ObjectLine::kNoun)].text = "*";
       },
       {"object 3, line 1 (description): a first field of '*' would read as an empty slot and "
        "shift every line after it"}},
      {"line feeds without a CR",
       [](DatabaseImage& image) {
         // Breaks two rules at once, line feeds without a CR and no CR before the last line, and
         // both are reported for the same line.
         image.places[7].marker.end = LineEnd{false, 1};
       },
       {"place 7, empty-slot marker: a line end of line feeds needs a CR before them",
        "place 7, empty-slot marker: only the last line of the file may go without a line end"}},
      {"no line end before the last line",
       [](DatabaseImage& image) {
         image.intro[IntroLineCount - 1].end = LineEnd{false, 0};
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
         // The literal is split because a hex escape takes in every hex digit that follows, and
         // 'A' is one. Joined, it would be a single escape too large for a char.
         last(image, "x",
              "\x1A"
              "A");
       },
       {}},
      {"no tail", [&](DatabaseImage& image) { last(image, "x", ""); }, {}},
      {"a line end of CR alone",
       [](DatabaseImage& image) {
         // Accepted because the next line begins with a stored '*', not with a line feed that
         // would join this line end.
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
       [](DatabaseImage& image) {
         image.finale[Index(FinaleField::kText) + 1].text = std::string(256, 'x');
       },
       {"finale, line 5 (text): the line is 256 characters long; the player reads at most 255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh image for each case; unspoiled it packs without errors, so whatever is reported
    // comes from the spoiling.
    DatabaseImage image;
    c.spoil(image);
    std::vector<std::string> errors;
    // The loop names a data member of the temporary result, which keeps the whole result alive. An
    // accessor returning a reference would not do so before C++23.
    for (const Diagnostic& d : PackDatabase(image, 250).errors)
      errors.push_back(d.where + ": " + d.message);
    // Compares the full list, so an extra error or another order fails too.
    EXPECT_EQ(errors, c.errors);
  }
}

// Why bytes are no database, as unpack says it.
TEST(DatabaseImage, UnpackSaysWhyTheBytesAreNoDatabase) {
  // One used place takes 55 lines instead of a marker: 1 header, 519 markers, 55 place lines, 11
  // finale and 20 intro lines make the 606 named below.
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
  // Built by count, since a literal "\0" would convert to an empty string.
  EXPECT_EQ(zero.image->header.text, std::string(1, '\0'));
  // A line of 255 characters is read.
  const UnpackResult longest =
      UnpackDatabase(std::string(255, 'A') + good.substr(good.find('\r')), 250);
  ASSERT_TRUE(longest.image) << longest.error;
  // Each 'A' is read back as 250 - 65 = 185, the same subtraction that packing uses.
  EXPECT_EQ(longest.image->header.text, std::string(255, static_cast<char>(250 - 'A')));
}

}  // namespace
}  // namespace fablemoor::authoring
