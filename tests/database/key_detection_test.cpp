// Finding the scramble constant of a database file from its bytes alone.
#include "database/key_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring_sources.h"
#include "database/scramble.h"
#include "model/adventure_model.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using authoring::DatabaseImage;
using testing::DemoSource;
using testing::OddDatabase;
using testing::Packed;
using testing::Parsed;
using testing::TestAdventure;

// A small adventure in capitals, digits and blanks, which the constants
// tried here can store.
std::vector<std::string> CapitalLines() {
  TestAdventure adventure;
  adventure.Header("1");
  adventure.Place(1, "IN A HUT.", {"YOU ARE IN A SMALL HUT."}).Exit(1, 2);
  adventure.Place(2, "IN A YARD.", {"A YARD."}).Exit(3, 1);
  adventure.Object(1, "A LAMP", "LAMP", 1);
  return adventure.Lines();
}

// The empty-slot markers fix the constant, the lowest and the highest too.
TEST(KeyDetection, FindsTheLowAndHighConstantsTheMarkersFix) {
  for (const int key : {100, 152, 250, 255}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(DetectScrambleKey(EncodeDatabase(CapitalLines(), static_cast<std::uint8_t>(key))),
              key);
  }
  // With nothing but blanks, digits and markers the lowest constant, the
  // marker's own code, is found.
  TestAdventure bare;
  bare.Header(" ");
  bare.Place(1, "* ", {"  *"});
  EXPECT_EQ(DetectScrambleKey(EncodeDatabase(bare.Lines(), 48)), 48);
  EXPECT_EQ(DetectScrambleKey(EncodeDatabase(bare.Lines(), 42)), std::nullopt);
}

// A constant is taken only when the loader would read the file with it: no
// line read longer than 255 characters, no stored byte above the constant.
// What lies after the last line read is not judged.
TEST(KeyDetection, TakesOnlyAConstantTheLoaderReadsTheFileWith) {
  const auto with_header = [](const std::string& header) {
    std::vector<std::string> lines = CapitalLines();
    lines[0] = header;
    return EncodeDatabase(lines, 200);
  };
  EXPECT_EQ(DetectScrambleKey(with_header(std::string(255, 'A'))), 200);
  EXPECT_EQ(DetectScrambleKey(with_header(std::string(256, 'A'))), std::nullopt);
  std::string above = with_header("AB");
  above[1] = static_cast<char>(201);  // a stored byte above the constant, in the header
  EXPECT_EQ(DetectScrambleKey(above), std::nullopt);
  const std::string good = with_header("AB");
  EXPECT_EQ(DetectScrambleKey(good + std::string(300, 'A') + "\r\n"), 200);
  EXPECT_EQ(DetectScrambleKey(good + std::string(1, static_cast<char>(255)) + "\r\n"), 200);
  // Only a lone asterisk marks an empty slot: a first line that starts with
  // one is a used slot whose lines must all be there (the last rule's, so
  // that no later slot makes up for them).
  TestAdventure starred;
  starred.Rule(200, "0").Field(RuleLine::kNote, "* a star");
  const std::string star = EncodeDatabase(starred.Lines(), 200);
  EXPECT_EQ(DetectScrambleKey(star), 200);
  EXPECT_EQ(DetectScrambleKey(star.substr(0, star.rfind("\r\n", star.size() - 3) + 2)),
            std::nullopt);
  // One line short of a database: no constant.
  EXPECT_EQ(DetectScrambleKey(good.substr(0, good.rfind("\r\n", good.size() - 3) + 2)),
            std::nullopt);
}

// With every slot in use no empty-slot marker fixes the constant: every
// constant from the highest stored byte up reads the same lines, and the one
// that reads them as the most likely text is found.
TEST(KeyDetection, WithEverySlotUsedTheTextDecides) {
  TestAdventure adventure;
  adventure.Header("a full adventure");
  for (int p = 1; p <= PlaceCount; ++p)
    adventure.Place(p, "in room " + std::to_string(p), {"You are in a small, dark room."});
  for (int o = 1; o <= ObjectCount; ++o) adventure.Object(o, "an old lamp", "LAMP", o);
  for (int r = 1; r <= RuleCount; ++r) adventure.Rule(r, "0").Field(RuleLine::kReply1, "Done.");
  adventure.Intro({"Welcome to the house of many rooms."});
  for (const int key : {230, 249, 250, 251, 255}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(DetectScrambleKey(EncodeDatabase(adventure.Lines(), static_cast<std::uint8_t>(key))),
              key);
  }
}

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

TEST(KeyDetection, FindsNothingInAFileThatIsNoDatabase) {
  EXPECT_EQ(DetectScrambleKey(""), std::nullopt);
  EXPECT_EQ(DetectScrambleKey(std::string(600, 'x')), std::nullopt);
  EXPECT_EQ(DetectScrambleKey(std::string(1000, '\r')), std::nullopt);
}

// Every slot used and every line empty: 1 + 200 * 55 + 120 * 13 + 200 * 25 + 11 + 20
// empty lines read alike with any constant, and the default is the one taken.
TEST(KeyDetection, AFileThatReadsAlikeWithEveryConstantGivesTheDefault) {
  std::string bytes;
  for (int line = 0; line < 17592; ++line) bytes += "\r\n";
  EXPECT_EQ(DetectScrambleKey(bytes), std::uint8_t{250});
}

}  // namespace
}  // namespace fablemoor
