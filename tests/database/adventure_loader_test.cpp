#include "database/adventure_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "database/scramble.h"
#include "database/scrambled_reader.h"
#include "expect_failure.h"
#include "model/failure.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::TestAdventure;
using testing::WriteFile;

// Loads raw file bytes; the failure code, or nothing when the load succeeds.
// The same bytes loaded from memory fail, or not, alike.
std::optional<FailureCode> LoadFailure(const std::string& bytes, std::uint8_t key = 250) {
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), bytes);
  const auto from_file =
      testing::FailureOf([&] { LoadAdventureDatabase(directory.File("X.ADV"), key); });
  EXPECT_EQ(testing::FailureOf([&] { LoadAdventureBytes(bytes, key); }), from_file);
  return from_file;
}

// Loads the lines from a file and, when `from_memory`, from the same bytes in memory.
std::unique_ptr<const Adventure> Load(const std::vector<std::string>& lines, std::uint8_t key = 250,
                                      bool from_memory = false) {
  const std::string bytes = EncodeDatabase(lines, key);
  if (from_memory) return LoadAdventureBytes(bytes, key);
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), bytes);
  return LoadAdventureDatabase(directory.File("X.ADV"), key);
}

TEST(AdventureLoader, StoresEveryFieldOfEachSectionInPlace) {
  TestAdventure adventure;
  adventure.Header("*");
  adventure.Place(1, "short", {"long 2", "", "long 4"})
      .Hints("hint one", "hint two")
      .Dark("yes")
      .Deadly("NO ")
      .Exit(1, "2.5", "3.5", "-2.5")
      .Exit(15, "12abc", "", "x");
  adventure.Place(200, "last place");
  adventure.Object(1, "a lamp", "LAMP", "7").Field(ObjectLine::kVerbReply2, "verb reply");
  adventure.Object(120, "a coin", "coin", "0");
  adventure.Rule(200, "0", "5").Field(RuleLine::kUndoRefusal2, "last field");
  adventure.Finale("12", "*", "3", {"You won."});
  adventure.Intro({"*", "intro two"});
  // Loaded from the file and from the same bytes in memory alike.
  for (const bool from_memory : {false, true}) {
    SCOPED_TRACE(from_memory ? "from memory" : "from the file");
    const auto loaded = Load(adventure.Lines(), 250, from_memory);
    EXPECT_EQ(loaded->Place(1, PlaceLine::kShort), "short");
    EXPECT_EQ(loaded->Place(1, PlaceLine::kLong1), "long 2");
    EXPECT_EQ(loaded->PlaceText[1][Index(PlaceLine::kLong1) + 2], "long 4");
    EXPECT_EQ(loaded->Place(1, PlaceLine::kHint1), "hint one");
    EXPECT_EQ(loaded->Place(1, PlaceLine::kDark), "yes");
    EXPECT_EQ(loaded->Place(1, PlaceLine::kDeadly), "NO ");
    EXPECT_EQ(loaded->ExitTo[1][1], 2);
    EXPECT_EQ(loaded->ExitRule[1][1], 4);
    EXPECT_EQ(loaded->ExitRuleValue[1][1], -2);
    EXPECT_EQ(loaded->ExitTo[1][15], 12);
    EXPECT_EQ(loaded->ExitRule[1][15], 0);
    EXPECT_EQ(loaded->ExitRuleValue[1][15], 0);
    EXPECT_EQ(loaded->Place(2, PlaceLine::kShort), "");  // an empty slot
    EXPECT_EQ(loaded->Place(200, PlaceLine::kShort), "last place");
    EXPECT_EQ(loaded->Object(1, ObjectLine::kPlace), "7");
    EXPECT_EQ(loaded->Object(1, ObjectLine::kVerbReply2), "verb reply");
    EXPECT_EQ(loaded->Object(120, ObjectLine::kNoun), "coin");
    EXPECT_EQ(loaded->Rule(200, RuleLine::kPlace), "0");
    EXPECT_EQ(loaded->Rule(200, RuleLine::kUndoRefusal2), "last field");
    EXPECT_EQ(loaded->Finale(FinaleField::kObject), "*");  // no marker in the finale
    EXPECT_EQ(loaded->Finale(FinaleField::kText), "You won.");
    EXPECT_EQ(loaded->IntroText[1], "*");
    EXPECT_EQ(loaded->IntroText[2], "intro two");
  }
}

TEST(AdventureLoader, OnlyALoneAsteriskMarksAnEmptySlot) {
  // Place 1 starts with '* ', ' *' and '' in turn: each is a used slot whose
  // following 54 lines are its fields, so place 2 is read where expected.
  // Object 1 and rule 1 begin the same way.
  for (const std::string first : {"* ", " *", ""}) {
    SCOPED_TRACE("[" + first + "]");
    TestAdventure adventure;
    adventure.Place(1, first);
    adventure.Place(2, "second");
    adventure.Object(1, first, "ONE", 1);
    adventure.Object(2, "second", "TWO", 2);
    adventure.Rule(1, "1").Field(RuleLine::kNote, first);
    adventure.Rule(2, "2");
    const auto loaded = Load(adventure.Lines());
    EXPECT_EQ(loaded->Place(1, PlaceLine::kShort), first);
    EXPECT_EQ(loaded->Place(2, PlaceLine::kShort), "second");
    EXPECT_EQ(loaded->Object(1, ObjectLine::kDescription), first);
    EXPECT_EQ(loaded->Object(1, ObjectLine::kNoun), "ONE");
    EXPECT_EQ(loaded->Object(2, ObjectLine::kNoun), "TWO");
    EXPECT_EQ(loaded->Rule(1, RuleLine::kNote), first);
    EXPECT_EQ(loaded->Rule(2, RuleLine::kPlace), "2");
  }
}

TEST(AdventureLoader, AllEmptySlotsMakeTheSmallestFile) {
  const std::vector<std::string> lines = TestAdventure().Lines();
  ASSERT_EQ(lines.size(), 552u);
  const auto loaded = Load(lines);
  EXPECT_EQ(loaded->Place(1, PlaceLine::kShort), "");
  EXPECT_EQ(loaded->ExitTo[1][1], 0);
}

TEST(AdventureLoader, LineEndsAndTheEndOfTheFile) {
  TestAdventure adventure;
  adventure.Place(1, "start");
  std::vector<std::string> intro(20, "");
  intro.back() = "last";
  adventure.Intro(intro);
  const std::string canonical = EncodeDatabase(adventure.Lines(), 250);
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<FailureCode> failure;
  };
  // The stored last line is "last" and its CR LF.
  const std::string without_last_line = canonical.substr(0, canonical.size() - 6);
  std::string with_line_feeds = canonical;
  with_line_feeds.insert(with_line_feeds.find("\r\n") + 2, "\n\n");  // extra LFs after a CR
  const Case cases[] = {
      {"CR LF everywhere", canonical, std::nullopt},
      {"no line end after the last line", canonical.substr(0, canonical.size() - 2), std::nullopt},
      {"bytes after the last line are never read", canonical + "junk\r\n", std::nullopt},
      {"line feeds after a CR are skipped", with_line_feeds, std::nullopt},
      {"one line too few", canonical.substr(0, canonical.rfind("\r\n", canonical.size() - 3) + 2),
       FailureCode::kInputPastEnd},
      {"byte 26 ends the file", canonical.substr(0, 40) + "\x1a" + canonical.substr(40),
       FailureCode::kInputPastEnd},
      {"byte 26 where the last line should be", without_last_line + "\x1a",
       FailureCode::kInputPastEnd},
      {"empty file", "", FailureCode::kInputPastEnd},
      // An empty last line must be there: the end right after a line end is the end.
      {"empty last line missing",
       EncodeDatabase(TestAdventure().Lines(), 250)
           .substr(0, EncodeDatabase(TestAdventure().Lines(), 250).size() - 2),
       FailureCode::kInputPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFailure(c.bytes), c.failure);
  }
  // A last line of one character needs no line end either.
  TestAdventure one = adventure;
  intro.back() = "x";
  one.Intro(intro);
  const std::string one_bytes = EncodeDatabase(one.Lines(), 250);
  {
    TempDirectory directory;
    WriteFile(directory.File("X.ADV"), one_bytes.substr(0, one_bytes.size() - 2));
    EXPECT_EQ(LoadAdventureDatabase(directory.File("X.ADV"), 250)->IntroText[IntroLineCount], "x");
  }
  // A byte 26 inside the last line ends that line, and the file, there.
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), without_last_line + EncodeDatabase({"la"}, 250).substr(0, 2) +
                                         "\x1a" + EncodeDatabase({"st"}, 250));
  EXPECT_EQ(LoadAdventureDatabase(directory.File("X.ADV"), 250)->IntroText[IntroLineCount], "la");
}

TEST(AdventureLoader, RefusesBadLinesAndNumbers) {
  const auto with_place_line = [](int k, const std::string& text) {
    TestAdventure adventure;
    adventure.Place(1, "start").Line(k, text);
    return adventure;
  };
  TestAdventure big_exit;
  big_exit.Place(1, "start").Exit(3, "40000", "0", "0");
  TestAdventure long_line = with_place_line(2, std::string(256, 'a'));
  TestAdventure longest_line = with_place_line(2, std::string(255, 'a'));
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::uint8_t key;
    std::optional<FailureCode> failure;
  };
  const Case cases[] = {
      {"exit outside 16 bits", big_exit.Lines(), 250, FailureCode::kOverflow},
      {"line of 256 characters", long_line.Lines(), 250, FailureCode::kBadRecord},
      {"line of 255 characters", longest_line.Lines(), 250, std::nullopt},
      // 'z' is 122: with the key 120 its stored byte would be negative.
      {"character above the key", with_place_line(2, "z").Lines(), 120, FailureCode::kBadRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFailure(EncodeDatabase(c.lines, c.key), c.key), c.failure);
  }
}

// A byte above the key counts in a line the loader reads, wherever in the
// file that line lies, and nowhere after the last line read.
TEST(AdventureLoader, AByteAboveTheKeyFailsOnlyInALineRead) {
  TestAdventure adventure;
  adventure.Place(1, "start");
  TestAdventure far = adventure;
  far.Place(200, "end", {"z"});  // thousands of bytes into the file
  TestAdventure last = adventure;
  std::vector<std::string> intro(20, "");
  intro.back() = "xyz";
  last.Intro(intro);
  const std::string junk = EncodeDatabase({"zzz"}, 120);
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<FailureCode> failure;
  };
  const Case cases[] = {
      {"in place 200", EncodeDatabase(far.Lines(), 120), FailureCode::kBadRecord},
      {"in the last line", EncodeDatabase(last.Lines(), 120), FailureCode::kBadRecord},
      {"after the last line", EncodeDatabase(adventure.Lines(), 120) + junk, std::nullopt},
      {"after place 200's bad line", EncodeDatabase(far.Lines(), 120) + junk,
       FailureCode::kBadRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFailure(c.bytes, 120), c.failure);
  }
}

// Keys so small that the line end, the line feed or the end-of-file byte lies
// above them: a database of empty lines (every slot used, every field empty)
// loads, and a line fails by its own characters only.
TEST(AdventureLoader, SmallKeysJudgeEachLineByItsCharacters) {
  std::vector<std::string> lines(MaxDatabaseLines, "");
  lines[0] = "\x05\x01";  // the header, at or below every key here
  std::vector<std::string> above = lines;
  above[1] = "\x16";  // 22: above the keys 20, 12 and 9
  std::vector<std::string> past_end = lines;
  past_end[MaxDatabaseLines - 1] = "\x16";  // the last line is read too
  for (const std::uint8_t key : {20, 12, 9}) {
    SCOPED_TRACE(static_cast<int>(key));
    EXPECT_EQ(LoadFailure(EncodeDatabase(lines, key), key), std::nullopt);
    EXPECT_EQ(LoadFailure(EncodeDatabase(above, key), key), FailureCode::kBadRecord);
    EXPECT_EQ(LoadFailure(EncodeDatabase(past_end, key), key), FailureCode::kBadRecord);
    EXPECT_EQ(LoadFailure(EncodeDatabase(past_end, key) + "\x1a", key), FailureCode::kBadRecord);
  }
}

TEST(AdventureLoader, MapsHostErrorsToFailureCodes) {
  TempDirectory directory;
  const auto code = [](const std::string& path) {
    return testing::FailureOf([&] { LoadAdventureDatabase(path, 250); });
  };
  EXPECT_EQ(code(directory.File("NONE.ADV")), FailureCode::kFileNotFound);
  EXPECT_EQ(code(directory.File("missing/NONE.ADV")), FailureCode::kPathNotFound);
  EXPECT_EQ(code(".ADV"), FailureCode::kFileNotFound);
}

// A name that leads to a FIFO, an endless device or a directory fails at once,
// and no more is read than the largest database can hold.
TEST(AdventureLoader, ReadsOnlyARegularFileAndNoFurtherThanTheLargestDatabase) {
  ::alarm(30);  // a load that blocks or spins ends the test program
  TempDirectory directory;
  ASSERT_EQ(::mkfifo(directory.File("PIPE.ADV").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", directory.File("ZERO.ADV"));
  std::filesystem::create_directory(directory.File("DIR.ADV"));
  for (const char* name : {"PIPE.ADV", "ZERO.ADV", "DIR.ADV"}) {
    SCOPED_TRACE(name);
    try {
      LoadAdventureDatabase(directory.File(name), 250);
      ADD_FAILURE() << "loaded";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::kOtherFileError);
    }
  }
  ::alarm(0);
  // The largest database: every slot used, every line 255 characters long,
  // each with CR LF, and the end-of-file byte; it loads whole.
  std::vector<std::string> longest;
  WalkDatabase([&](const LineAddress&) {
    longest.push_back(std::string(255, '0'));
    return WalkStep::kNext;
  });
  const std::string largest = EncodeDatabase(longest, 250) + "\x1A";
  EXPECT_EQ(largest.size(), MaxDatabaseBytes);
  EXPECT_EQ(LoadFailure(largest), std::nullopt);
  const std::string canonical = EncodeDatabase(TestAdventure().Lines(), 250);
  const std::size_t after_header = canonical.find("\r\n") + 2;
  std::string spread = canonical;  // line feeds after a CR are skipped, up to the bound
  spread.insert(after_header, MaxDatabaseBytes - canonical.size(), '\n');
  EXPECT_EQ(LoadFailure(spread), std::nullopt);
  spread.insert(after_header, "\n\n");  // the bound now falls before the empty last line
  EXPECT_EQ(LoadFailure(spread), FailureCode::kInputPastEnd);
  EXPECT_EQ(LoadFailure(canonical + std::string(MaxDatabaseBytes, 'x')), std::nullopt);
}

}  // namespace
}  // namespace fablemoor
