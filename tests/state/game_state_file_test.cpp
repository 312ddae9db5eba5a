// SAVE and LOAD on game-state files: the exact file format, the round trip of
// every saved value, the files LOAD refuses without changing the game, the
// files SAVE refuses to replace, and failures that keep the previous save.
#include "state/game_state_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>

#include "command_replies.h"
#include "console/console.h"
#include "database/adventure_loader.h"
#include "recording_console.h"
#include "scripted_run.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::InDirectory;
using testing::ReadFile;
using testing::ScopedTmpfs;
using testing::TempDirectory;
using testing::TestAdventure;
using testing::WriteFile;

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

using testing::RecordingConsole;

// A game built by hand in a fresh current directory that also holds the
// adventure as TEST.ADV; SAVE and LOAD are called directly.
class FileFixture {
 public:
  // The qualified name is needed: inside the class, plain Save means this method and hides the
  // handler.
  Rows Save(const std::string& noun) { return Run(fablemoor::Save, noun); }
  Rows Load(const std::string& noun) { return Run(fablemoor::Load, noun); }
  std::string Path(const std::string& name) const { return directory.File(name); }
  // The names in the directory, to show that no temporary file was left.
  std::set<std::string> Names() const { return testing::NamesIn(directory.Path()); }

  // The order of these members matters, as they are built from top to bottom. The directory must
  // exist before it is entered and before Written puts TEST.ADV into it, and the game needs the
  // adventure, the console and the flow. They are destroyed in reverse, so the directory goes
  // last.
  TempDirectory directory;
  InDirectory in_directory{directory.Path()};
  std::unique_ptr<const Adventure> loaded_ = Written();
  RecordingConsole console;
  // What SAVE and LOAD tell the main flow, and the database's path they ask for.
  struct RecordingFlow : FlowLink {
    std::string path;
    bool trap_armed = false;
    void ArmTrap() override { trap_armed = true; }
    std::string_view AdventurePath() const override { return path; }
  } flow;
  Game game{*loaded_, console, {}, flow};
  // Starts at a value no test here expects, so a stage that matches can only have come from the
  // handler.
  Stage stage = Stage::kEnd;

 private:
  // The adventure, written into the directory as TEST.ADV and loaded.
  std::unique_ptr<const Adventure> Written() const {
    TestAdventure adventure;
    adventure.Place(1, "a hall", {"A hall."});
    adventure.Place(7, "a loft", {"A loft."});
    // Write returns the path without its extension, which is why ".ADV" is added before loading.
    return LoadAdventureDatabase(adventure.Write(directory.Path()) + ".ADV", 250);
  }

  // Common path of SAVE and LOAD. The trap flag is cleared before the call, so each call has to
  // arm it anew, whether it succeeds or is refused. The handler reads its file name from the noun,
  // and the lines it printed are taken off the console, so a later call returns only its own.
  Rows Run(Stage (*handler)(Game&), const std::string& noun) {
    flow.path = directory.File("TEST.ADV");
    flow.trap_armed = false;
    game.state.Noun = noun;
    stage = handler(game);
    EXPECT_TRUE(flow.trap_armed) << "every SAVE and LOAD arms the trap";
    return console.TakeLines();
  }
};

// A state in which every saved value differs from its neighbours.
GameState DistinctState() {
  // The values are chosen so that a list written or read one slot off shows up. Marks repeat 1, 2,
  // 0, flags alternate 1, 0, and no two objects share a place: object 1 is at -14750, object 2 at
  // -14500, object 120 at 15000, all within 16 bits.
  GameState state;
  state.Score = 1234;
  state.Here = -7;  // a negative place is shown as its positive
  state.CarriedCount = 3;
  state.TextColour = 9;
  for (int p = 1; p <= PlaceCount; ++p) state.Visited[p] = static_cast<std::int16_t>(p % 3);
  for (int r = 1; r <= RuleCount; ++r) state.RuleFlag[r] = static_cast<std::int16_t>(r % 2);
  for (int o = 1; o <= ObjectCount; ++o)
    state.ObjectPlace[o] = static_cast<std::int16_t>(o * 250 - 15000);
  return state;
}

// Checks just what the file holds. TextMode and PreviousPlace are left out because LOAD does not
// touch them. The arrays are compared whole, slot 0 included, so both states need the same value
// there although it is never saved.
void ExpectSavedValuesEqual(const GameState& actual, const GameState& expected) {
  EXPECT_EQ(actual.Score, expected.Score);
  EXPECT_EQ(actual.Here, expected.Here);
  EXPECT_EQ(actual.CarriedCount, expected.CarriedCount);
  EXPECT_EQ(actual.TextColour, expected.TextColour);
  EXPECT_EQ(actual.Visited, expected.Visited);
  EXPECT_EQ(actual.RuleFlag, expected.RuleFlag);
  EXPECT_EQ(actual.ObjectPlace, expected.ObjectPlace);
}

// A valid game-state file of DistinctState, as lines without their ends.
Rows DistinctLines() {
  // Spelled out by hand instead of with SAVE's own formatting, so the two check each other. The
  // order is an empty line, score, place, carried count and colour, then 200 marks, 200 flags and
  // 120 objects, 525 lines in all. A number that is not negative has a blank where the minus sign
  // would stand.
  Rows lines = {"", " 1234", "-7", " 3", " 9"};
  for (int p = 1; p <= PlaceCount; ++p) lines.push_back(" " + std::to_string(p % 3));
  for (int r = 1; r <= RuleCount; ++r) lines.push_back(" " + std::to_string(r % 2));
  // Objects 1..59 lie at -14750..-250, object 60 at 0, objects 61..120 at 250..15000.
  for (int o = 1; o <= 59; ++o) lines.push_back("-" + std::to_string(15000 - 250 * o));
  lines.push_back(" 0");
  for (int o = 61; o <= 120; ++o) lines.push_back(" " + std::to_string(250 * o - 15000));
  return lines;
}

TEST(GameStateFile, SaveWritesTheExactFormat) {
  FileFixture fixture;
  fixture.game.state = DistinctState();
  fixture.game.state.ObjectPlace[0] = 55;  // element 0 is no object and is not saved
  EXPECT_EQ(fixture.Save("GAME"), Rows{"ok"});
  EXPECT_EQ(fixture.stage, Stage::kTurnStart);
  const std::string bytes = ReadFile(fixture.Path("GAME.ADV"));
  EXPECT_EQ(bytes, testing::JoinedLines(DistinctLines()));
  EXPECT_EQ(bytes.substr(0, 2), "\r\n");
  // Counts line ends, not lines, so the last line must have its end too.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 525);
}

TEST(GameStateFile, SaveThenLoadRestoresEverySavedValueAndNothingElse) {
  FileFixture fixture;
  const GameState saved = DistinctState();
  fixture.game.state = saved;
  // The two ends of the 16-bit range, which DistinctState does not reach, must survive the trip
  // through text.
  fixture.game.state.Visited[1] = -32768;
  fixture.game.state.RuleFlag[200] = 32767;
  const GameState expected = fixture.game.state;
  // With no noun, SAVE and LOAD both use the name TEMP. SAVE answers "ok" and LOAD "ok.", with a
  // full stop, so the two replies are not interchangeable.
  ASSERT_EQ(fixture.Save(""), Rows{"ok"});
  EXPECT_TRUE(fs::exists(fixture.Path("TEMP.ADV")));
  // The state is wiped so that a value LOAD misses cannot pass as restored. The text mode and the
  // previous place are then set to values LOAD has to leave alone.
  fixture.game.state = GameState{};
  fixture.game.state.TextMode = 3;
  fixture.game.state.PreviousPlace = 4;
  EXPECT_EQ(fixture.Load(""), Rows{"ok."});
  EXPECT_EQ(fixture.stage, Stage::kFullDisplay);
  ExpectSavedValuesEqual(fixture.game.state, expected);
  EXPECT_EQ(fixture.game.state.TextMode, 3);
  EXPECT_EQ(fixture.game.state.PreviousPlace, 4);
}

TEST(GameStateFile, LoadRefusesABrokenFileAndChangesNothing) {
  const Rows valid = DistinctLines();
  const auto with = [&valid](std::size_t line, std::string value) {
    Rows lines = valid;
    lines.at(line - 1) = std::move(value);
    return testing::JoinedLines(lines);
  };
  const Rows load_error = {"Error during load from disk."};
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file
    Rows reply;
  };
  // A first line that is not empty makes the file one for another adventure, and this is decided
  // before the missing rest is noticed, as the lone "x" shows. A file with no first line at all is
  // a load error instead. Place -32768 has no positive counterpart in 16 bits, so its range cannot
  // be judged by negating it in that type. The last case is one character over the 4096 that a
  // line may have.
  const Case cases[] = {
      {"no such file", std::nullopt, {"Error during load from disk.", "File not found "}},
      {"an empty file", "", load_error},
      {"ends after line 100", testing::JoinedLines(Rows(valid.begin(), valid.begin() + 100)),
       load_error},
      {"ends after line 524", testing::JoinedLines(Rows(valid.begin(), valid.end() - 1)),
       load_error},
      {"a blank first line", with(1, " "), {"File is not for this adventure!"}},
      {"a text first line, and nothing after",
       std::string("x"),
       {"File is not for this adventure!"}},
      {"a number beyond 16 bits", with(300, "99999"), load_error},
      {"place 0", with(3, " 0"), load_error},
      {"place 201", with(3, " 201"), load_error},
      {"place -201", with(3, "-201"), load_error},
      {"place -32768", with(3, "-32768"), load_error},
      {"colour 0", with(5, " 0"), load_error},
      {"colour 16", with(5, " 16"), load_error},
      {"a line far too long", with(10, std::string(5000, '1')), load_error},
      {"a line of 4097 characters", with(10, std::string(4096, ' ') + "1"), load_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileFixture fixture;
    if (c.bytes) WriteFile(fixture.Path("OLD.ADV"), *c.bytes);
    GameState before;
    before.Score = 42;
    before.Here = 7;
    before.Visited[3] = 1;
    before.RuleFlag[9] = 1;
    before.ObjectPlace[2] = -1;
    fixture.game.state = before;
    EXPECT_EQ(fixture.Load("OLD"), c.reply);
    EXPECT_EQ(fixture.stage, Stage::kTurnStart);
    ExpectSavedValuesEqual(fixture.game.state, before);
  }
}

// A name that leads to a directory, a FIFO or an endless device fails at
// once, as a missing directory does.
TEST(GameStateFile, LoadFailuresOfThePathGiveNoMessageLine) {
  ::alarm(30);  // a LOAD that blocks or spins ends the test program
  FileFixture fixture;
  fs::create_directory(fixture.Path("DIR.ADV"));
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(fixture.Path("PIPE.ADV").c_str(), 0600), 0);
  // The device gives zero bytes without end and so never a line end, which means that reading up
  // to the next line end would not stop.
  fs::create_symlink("/dev/zero", fixture.Path("ZERO.ADV"));
  for (const char* noun : {"NODIR/GAME", "DIR", "PIPE", "ZERO"}) {
    SCOPED_TRACE(noun);
    fixture.game.state.Score = 42;
    // Only the general line is expected. The second line, "File not found ", belongs to a missing
    // file in a directory that exists.
    EXPECT_EQ(fixture.Load(noun), Rows{"Error during load from disk."});
    EXPECT_EQ(fixture.game.state.Score, 42);
  }
  ::alarm(0);
}

TEST(GameStateFile, LoadTakesEveryLineEndAndAnyNumberForm) {
  const Rows valid = DistinctLines();
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Drops the two bytes of the last CR LF, so the final number runs up to the end of the file.
  const std::string unended =
      testing::JoinedLines(valid).substr(0, testing::JoinedLines(valid).size() - 2);
  // Each changed line still has to read as the value in DistinctState: "1234abc" as 1234, "+3" as
  // 3, "9.4" as 9.
  Rows other_forms = valid;
  other_forms[1] = "1234abc";  // the number at the start counts
  other_forms[3] = "   +3";    // blanks and a plus sign
  other_forms[4] = "9.4";      // rounded
  other_forms[5] = "\t1";      // a tab before the number
  // Pads the mark of place 3 with blanks to exactly 4096 characters, 4094 of them before the two
  // of " 0". One more is refused in the test above.
  other_forms[7] = std::string(4096 - valid[7].size(), ' ') + valid[7];  // the longest line
  const Case cases[] = {
      {"CR LF", testing::JoinedLines(valid)},
      {"LF", testing::JoinedLines(valid, "\n")},
      {"CR", testing::JoinedLines(valid, "\r")},
      {"no end on the last line", unended},
      {"lines after the last are ignored", testing::JoinedLines(valid) + "garbage\r\n99999\r\n"},
      {"other number forms", testing::JoinedLines(other_forms)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileFixture fixture;
    WriteFile(fixture.Path("GOOD.ADV"), c.bytes);
    EXPECT_EQ(fixture.Load("GOOD"), Rows{"ok."});
    ExpectSavedValuesEqual(fixture.game.state, DistinctState());
  }
  // Places 1 and 200, and their negatives, are the current place as saved.
  const std::pair<const char*, int> places[] = {
      {" 200", 200}, {"-200", -200}, {" 1", 1}, {"-1", -1}};
  for (const auto& [text, here] : places) {
    SCOPED_TRACE(text);
    FileFixture fixture;
    Rows lines = valid;
    lines[2] = text;
    WriteFile(fixture.Path("HERE.ADV"), testing::JoinedLines(lines));
    EXPECT_EQ(fixture.Load("HERE"), Rows{"ok."});
    EXPECT_EQ(fixture.game.state.Here, here);
  }
  // Colours 1 and 15, the ends of what the game shows, are taken.
  for (const auto& [text, colour] : {std::pair{" 1", 1}, std::pair{" 15", 15}}) {
    SCOPED_TRACE(text);
    FileFixture fixture;
    Rows lines = valid;
    lines[4] = text;
    WriteFile(fixture.Path("COLOUR.ADV"), testing::JoinedLines(lines));
    EXPECT_EQ(fixture.Load("COLOUR"), Rows{"ok."});
    EXPECT_EQ(fixture.game.state.TextColour, colour);
  }
  FileFixture fixture;
  Rows lines = valid;
  // This is the mark of place 2, which is 2 in the valid file. Text in a number's place counts as
  // 0 and does not make LOAD refuse the file.
  lines[6] = "abc";  // not a number: 0
  WriteFile(fixture.Path("ZERO.ADV"), testing::JoinedLines(lines));
  EXPECT_EQ(fixture.Load("ZERO"), Rows{"ok."});
  EXPECT_EQ(fixture.game.state.Visited[2], 0);
}

// Damaged copies of a good file: each loads whole, with a place and colour the
// game can show, or is refused and changes nothing.
TEST(GameStateFile, LoadOfADamagedFileIsAllOrNothing) {
  const std::string good = testing::JoinedLines(DistinctLines());
  // The fixed seed repeats the same damage on every run, so the round number in a failure is
  // enough to find it again.
  std::mt19937 random(20240601);
  // Draws from 0 to n - 1. n must not be 0, because n - 1 would then wrap round to the largest
  // size.
  const auto below = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // Signs, digits, the point, the exponent letter, blanks and line ends, the characters most
  // likely to turn one number or line into another.
  const std::string alphabet = " -+.e0123456789\r\nx\t";
  FileFixture fixture;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    // Makes one to four changes, each a cut, an overwritten character, a run of up to eight equal
    // characters put in, or up to six taken out. An erase that reaches past the end just stops
    // there.
    for (int change = 0, changes = 1 + static_cast<int>(below(4)); change < changes; ++change) {
      const std::size_t at = below(bytes.size());
      switch (below(4)) {
        case 0:
          bytes.resize(at);
          break;
        case 1:
          bytes[at] = alphabet[below(alphabet.size())];
          break;
        case 2:
          bytes.insert(at, std::string(1 + below(8), alphabet[below(alphabet.size())]));
          break;
        case 3:
          bytes.erase(at, 1 + below(6));
          break;
      }
      // Leaves the loop over the changes. With no bytes left, the next position would be drawn
      // from an empty range.
      if (bytes.empty()) break;
    }
    SCOPED_TRACE(round);
    WriteFile(fixture.Path("FUZZ.ADV"), bytes);
    // The score 42 differs from the 1234 in the good file, so a refused LOAD that had stored even
    // the first number is caught.
    GameState before;
    before.Score = 42;
    fixture.game.state = before;
    const Rows reply = fixture.Load("FUZZ");
    if (reply == Rows{"ok."}) {
      // The saved place is widened to int before abs, so -32768 would become 32768 and fail the
      // upper bound instead of overflowing.
      EXPECT_GE(std::abs(fixture.game.state.Here), 1);
      EXPECT_LE(std::abs(fixture.game.state.Here), PlaceCount);
      EXPECT_GE(fixture.game.state.TextColour, 1);
      EXPECT_LE(fixture.game.state.TextColour, 15);
    } else {
      ExpectSavedValuesEqual(fixture.game.state, before);
    }
  }
}

TEST(GameStateFile, SaveRefusesToReplaceTheAdventureOrAnyOtherFile) {
  const Rows adventure_refusal = {"Error during write to disk.",
                                  "That name belongs to the adventure itself."};
  const Rows other_refusal = {"Error during write to disk.", "That file is not a saved game."};
  struct Case {
    const char* name;
    const char* noun;
    // A plain function pointer is enough, since the lambdas capture nothing and get the fixture
    // they prepare as an argument.
    void (*prepare)(const FileFixture&);
    Rows reply;
  };
  // The links have names of their own, so comparing names is not enough to protect the adventure;
  // SAVE has to notice that they lead to the same file. Other files are replaced only if they are
  // whole saves: one line short, or a place LOAD would refuse, and SAVE leaves them alone.
  const Case cases[] = {
      {"the adventure's own name", "TEST", [](const FileFixture&) {}, adventure_refusal},
      {"a hard link to the adventure", "LINKED",
       [](const FileFixture& f) { fs::create_hard_link(f.Path("TEST.ADV"), f.Path("LINKED.ADV")); },
       adventure_refusal},
      {"a symbolic link to the adventure", "SYMBOL",
       [](const FileFixture& f) { fs::create_symlink("TEST.ADV", f.Path("SYMBOL.ADV")); },
       adventure_refusal},
      {"another adventure", "OTHER",
       [](const FileFixture& f) {
         TestAdventure other;
         other.Header("");  // even with an empty first line its lines are no numbers
         other.Place(1, "elsewhere");
         other.Write(f.directory.Path(), "OTHER");
       },
       other_refusal},
      {"a text file", "NOTES",
       [](const FileFixture& f) { WriteFile(f.Path("NOTES.ADV"), "my notes\r\n"); }, other_refusal},
      {"an empty first line, then text", "ALMOST",
       [](const FileFixture& f) { WriteFile(f.Path("ALMOST.ADV"), "\r\n 1\r\nthree\r\n"); },
       other_refusal},
      {"a directory", "FOLDER",
       [](const FileFixture& f) { fs::create_directory(f.Path("FOLDER.ADV")); }, other_refusal},
      {"a FIFO", "PIPE",
       [](const FileFixture& f) { ASSERT_EQ(::mkfifo(f.Path("PIPE.ADV").c_str(), 0600), 0); },
       other_refusal},
      {"a short file of numbers", "DATA",
       [](const FileFixture& f) { WriteFile(f.Path("DATA.ADV"), "\r\n 1\r\n 2\r\n"); },
       other_refusal},
      {"a save cut short", "CUT",
       [](const FileFixture& f) {
         const Rows lines = DistinctLines();
         WriteFile(f.Path("CUT.ADV"), testing::JoinedLines(Rows(lines.begin(), lines.end() - 1)));
       },
       other_refusal},
      {"a save with a place LOAD refuses", "NOWHERE",
       [](const FileFixture& f) {
         Rows lines = DistinctLines();
         lines[2] = " 0";
         WriteFile(f.Path("NOWHERE.ADV"), testing::JoinedLines(lines));
       },
       other_refusal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileFixture fixture;
    c.prepare(fixture);
    const std::string target = fixture.Path(std::string(c.noun) + ".ADV");
    // Only regular files are read. Links are followed, so both links to the adventure are compared
    // by its bytes, while the FIFO is passed over because reading it could block.
    const std::string before = fs::is_regular_file(target) ? ReadFile(target) : "";
    const std::set<std::string> names = fixture.Names();
    EXPECT_EQ(fixture.Save(c.noun), c.reply);
    EXPECT_EQ(fixture.stage, Stage::kTurnStart);
    if (fs::is_regular_file(target)) {
      EXPECT_EQ(ReadFile(target), before);
    }
    // The same names before and after show that a refused SAVE leaves no temporary file behind.
    EXPECT_EQ(fixture.Names(), names);
  }
}

TEST(GameStateFile, SaveReplacesAnOldSaveAndFollowsALink) {
  struct Case {
    const char* name;
    std::optional<std::string> old_bytes;  // nothing: no file before
    bool through_link;
  };
  // With LF ends, removing one character removes exactly the last line's end and no part of its
  // number.
  const std::string lf_save = testing::JoinedLines(DistinctLines(), "\n");
  // An empty file may be replaced although LOAD would refuse it, as there is nothing in it to
  // lose.
  const Case cases[] = {
      {"a new file", std::nullopt, false},
      {"an empty file", "", false},
      {"an old save with other line ends and a cut last line",
       lf_save.substr(0, lf_save.size() - 1), false},
      {"a link to an old save", testing::JoinedLines(DistinctLines()), true},
      {"a link to a file not yet there", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileFixture fixture;
    fs::create_directory(fixture.Path("saves"));
    // Where the bytes must arrive. Through the link that is the file in saves, and the link's own
    // path stays a link.
    const std::string target =
        c.through_link ? fixture.Path("saves/GAME.ADV") : fixture.Path("GAME.ADV");
    if (c.old_bytes) WriteFile(target, *c.old_bytes);
    if (c.through_link) fs::create_symlink("saves/GAME.ADV", fixture.Path("GAME.ADV"));
    fixture.game.state = DistinctState();
    EXPECT_EQ(fixture.Save("GAME"), Rows{"ok"});
    EXPECT_EQ(ReadFile(target), testing::JoinedLines(DistinctLines()));
    // Renaming a finished file onto the link itself would replace the link, and the target would
    // keep its old bytes.
    EXPECT_EQ(fs::is_symlink(fixture.Path("GAME.ADV")), c.through_link);
    // An iterator equal to the end iterator means an empty folder, so saves must hold something
    // exactly when the link leads there.
    EXPECT_EQ(fs::directory_iterator(fixture.Path("saves")) == fs::directory_iterator(),
              !c.through_link);
  }
}

TEST(GameStateFile, SaveTakesTheLongestNameTheFileSystemAllows) {
  FileFixture fixture;
  const long longest = ::pathconf(fixture.directory.Path().c_str(), _PC_NAME_MAX);
  // Leaves four characters for ".ADV", which brings the full name exactly to the limit. A
  // temporary file named by adding anything to it would be too long to create.
  const std::string noun(static_cast<std::size_t>(longest) - 4, 'L');  // and ".ADV"
  fixture.game.state = DistinctState();
  EXPECT_EQ(fixture.Save(noun), Rows{"ok"});
  fixture.game.state = GameState{};
  EXPECT_EQ(fixture.Load(noun), Rows{"ok."});
  ExpectSavedValuesEqual(fixture.game.state, DistinctState());
  EXPECT_EQ(fixture.Names(), (std::set<std::string>{noun + ".ADV", "TEST.ADV"}));
}

// A relative link names a file beside the link, not beside the program.
TEST(GameStateFile, SaveFollowsARelativeLinkFromItsOwnDirectory) {
  FileFixture fixture;
  fs::create_directory(fixture.Path("saves"));
  // The target does not exist yet, so SAVE has to work out its path from the link's text. Taken
  // from the current directory, that text would name real.ADV beside saves, which is checked
  // below.
  fs::create_symlink("real.ADV", fixture.Path("saves/GAME.ADV"));
  fixture.game.state = DistinctState();
  EXPECT_EQ(fixture.Save("saves/GAME"), Rows{"ok"});
  EXPECT_EQ(ReadFile(fixture.Path("saves/real.ADV")), testing::JoinedLines(DistinctLines()));
  EXPECT_FALSE(fs::exists(fixture.Path("real.ADV")));
  EXPECT_TRUE(fs::is_symlink(fixture.Path("saves/GAME.ADV")));
}

TEST(GameStateFile, SaveIntoAMissingDirectoryGivesNoMessageLine) {
  FileFixture fixture;
  EXPECT_EQ(fixture.Save("NODIR/GAME"), Rows{"Error during write to disk."});
  EXPECT_FALSE(fs::exists(fixture.Path("NODIR")));
}

// Root passes every permission check, so a test of what a read-only or
// unreadable file does would guard nothing where the suite runs as root (as
// CI does). There the test runs again in a child process as an unprivileged
// user, nobody's IDs, whose temporary folder is a throw-away one it owns.
enum class Privileges {
  kUnprivileged,  // run the test here
  kRanInAChild,   // the child ran it; its failures are this test's
  kCannotDrop,    // root, and no way to become another user here
};

// As root, starts this same program again in a child that gives up its rights and runs only the
// current test. There the first line returns kUnprivileged and the test body runs. The caller must
// return on kRanInAChild and skip on kCannotDrop, for which why_not holds the reason.
Privileges RunTheTestWithoutRoot(std::string& why_not) {
  if (::geteuid() != 0) return Privileges::kUnprivileged;
  constexpr uid_t kNobody = 65534;
  // These two exit codes must differ from the 0 and 1 with which a test program reports its
  // result, or a failed start would look like a failed test.
  constexpr int kRefused = 120;    // the child could not become nobody
  constexpr int kNoProgram = 121;  // nobody may not run the test program
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
  // Lives until the child has been waited for, since the child works inside it.
  TempDirectory home;
  std::error_code error;
  std::string program = fs::read_symlink("/proc/self/exe", error).string();
  if (error) {
    why_not = "cannot find the test program to run it again: " + error.message();
    return Privileges::kCannotDrop;
  }
  if (::chown(home.Path().c_str(), kNobody, kNobody) != 0) {
    why_not = std::string("cannot hand a folder to an unprivileged user: ") + std::strerror(errno);
    return Privileges::kCannotDrop;
  }
  for (int attempt = 0;; ++attempt) {
    // Sends out buffered text first, so that the child's output follows it in order.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      // The groups go first, because a process that has given up its root user ID may no longer
      // change them. Setting the real, effective and saved IDs together leaves no way back to
      // root. On failure _exit ends the child without running the parent's destructors, which
      // could remove the shared folder.
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0 || ::getuid() == 0)
        ::_exit(kRefused);
      ::setenv("TMPDIR", home.Path().c_str(), 1);
      if (::chdir(home.Path().c_str()) != 0) ::_exit(kRefused);
      ::execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
      ::_exit(kNoProgram);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
      why_not = "cannot start a child process";
      return Privileges::kCannotDrop;
    }
    // A child killed by a signal has no exit code; -1 stands for it and fails the check below.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kRefused) {
      why_not = "running as root, and the host refuses to let a process become another user";
      return Privileges::kCannotDrop;
    }
    // Tried once only. If the copy cannot be started either, the code is reported as a failure.
    if (code == kNoProgram && attempt == 0) {
      // A folder on the program's path is closed to other users: a copy in
      // the user's own folder runs.
      const std::string copy = home.File("tests-without-root");
      fs::copy_file(program, copy);
      ::chown(copy.c_str(), kNobody, kNobody);
      program = copy;
      continue;
    }
    // A failure in the child becomes a failure of the current test here, so the caller can simply
    // return.
    EXPECT_EQ(code, 0) << "the test failed when run again as an unprivileged user (uid " << kNobody
                       << "); its output is above";
    return Privileges::kRanInAChild;
  }
}

TEST(GameStateFile, SaveToAReadOnlyFileOrDirectoryKeepsThePreviousSave) {
  std::string why_not;
  const Privileges privileges = RunTheTestWithoutRoot(why_not);
  if (privileges == Privileges::kCannotDrop) GTEST_SKIP() << why_not;
  if (privileges == Privileges::kRanInAChild) return;
  FileFixture fixture;
  fixture.game.state = DistinctState();
  ASSERT_EQ(fixture.Save("GAME"), Rows{"ok"});
  const std::string previous = ReadFile(fixture.Path("GAME.ADV"));
  // Changes the state, so that a SAVE that got through would leave other bytes than the previous
  // ones.
  fixture.game.state.Score = 1;
  // A read-only file: no message line, and the file stays as it was.
  fs::permissions(fixture.Path("GAME.ADV"), fs::perms::owner_read);
  // Replacing a file by a rename needs rights on the directory only, so this refusal shows that
  // SAVE also respects the rights of the file itself.
  EXPECT_EQ(fixture.Save("GAME"), Rows{"Error during write to disk."});
  EXPECT_EQ(ReadFile(fixture.Path("GAME.ADV")), previous);
  // A read-only directory: the temporary file cannot be made.
  fs::permissions(fixture.Path("GAME.ADV"), fs::perms::owner_read | fs::perms::owner_write);
  // The file is writable again, so only the directory can stop SAVE now. Read and search rights
  // let it find the old save but not create a new file.
  fs::permissions(fixture.directory.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(fixture.Save("GAME"), Rows{"Error during write to disk."});
  // The rights are given back so that the folder can be emptied and removed afterwards.
  fs::permissions(fixture.directory.Path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFile(fixture.Path("GAME.ADV")), previous);
  EXPECT_EQ(fixture.Names(), (std::set<std::string>{"GAME.ADV", "TEST.ADV"}));
}

// A file SAVE cannot even read is a fault of the host, not a file that is no
// saved game: the refusal is the host's, with no message line.
TEST(GameStateFile, SaveOverAFileItCannotReadFailsAsTheHostSays) {
  std::string why_not;
  const Privileges privileges = RunTheTestWithoutRoot(why_not);
  if (privileges == Privileges::kCannotDrop) GTEST_SKIP() << why_not;
  if (privileges == Privileges::kRanInAChild) return;
  FileFixture fixture;
  WriteFile(fixture.Path("GAME.ADV"), testing::JoinedLines(DistinctLines()));
  // The content is a valid save, but without the right to read it SAVE cannot know that, and it
  // must not claim that the file is no saved game.
  fs::permissions(fixture.Path("GAME.ADV"), fs::perms::owner_write);
  fixture.game.state.Score = 1;
  EXPECT_EQ(fixture.Save("GAME"), Rows{"Error during write to disk."});
  fs::permissions(fixture.Path("GAME.ADV"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(fixture.Path("GAME.ADV")), testing::JoinedLines(DistinctLines()));
  EXPECT_EQ(fixture.Names(), (std::set<std::string>{"GAME.ADV", "TEST.ADV"}));
}

TEST(GameStateFile, AFullOrReadOnlyDiskKeepsThePreviousSave) {
  FileFixture fixture;
  fs::create_directory(fixture.Path("disk"));
  // One page: room for one game-state file, not for a second one beside it.
  ScopedTmpfs disk(fixture.Path("disk"), "size=4k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();
  fixture.game.state = DistinctState();
  ASSERT_EQ(fixture.Save("disk/GAME"), Rows{"ok"});
  const std::string previous = ReadFile(fixture.Path("disk/GAME.ADV"));
  fixture.game.state.Score = 1;
  // The new save is written beside the old one before it takes its place, so it is the second file
  // that finds no room and the first stays whole.
  EXPECT_EQ(fixture.Save("disk/GAME"), (Rows{"Error during write to disk.", "Disk full"}));
  EXPECT_EQ(ReadFile(fixture.Path("disk/GAME.ADV")), previous);
  ASSERT_TRUE(disk.MakeReadOnly());
  EXPECT_EQ(fixture.Save("disk/GAME"), (Rows{"Error during write to disk.", "Write protected"}));
  // A name not yet in use gets the same answer as the existing save, so the message does not
  // depend on there being a file to replace.
  EXPECT_EQ(fixture.Save("disk/OTHER"), (Rows{"Error during write to disk.", "Write protected"}));
  EXPECT_EQ(ReadFile(fixture.Path("disk/GAME.ADV")), previous);
  std::set<std::string> names;
  // The fixture's own list covers only its top directory, so the mounted one is listed here.
  for (const auto& entry : fs::directory_iterator(fixture.Path("disk")))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"GAME.ADV"});
}

TEST(GameStateFile, APlayedGameSavedAndLoadedAgain) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."}).Exit(5, 2);
  adventure.Place(2, "a yard", {"A yard."});
  adventure.Object(1, "a lamp", "LAMP", -1).Field(ObjectLine::kLinkPlace, "-1");  // carried
  adventure.Object(2, "a coin", "COIN", 0);                                       // out of play
  adventure.Object(3, "a stone", "STONE", 1);
  adventure.Rule(1, "0")
      .Field(RuleLine::kVerb, "ring")
      .Field(RuleLine::kNoun, "bell")
      .Field(RuleLine::kReply1, "ding");
  // The save is made before the bell is rung and before the move east, so LOAD has to undo both
  // the rule's flag and the visit to place 2.
  testing::ScriptedRun run(adventure, {"SAVE", "RING BELL", "EAST", "LOAD"}, {.title = false});
  // SAVE without a noun writes TEMP.ADV to the current directory, so the run's directory must be
  // entered before the script starts.
  InDirectory in_directory(run.Directory());
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const std::vector<Rows> replies = testing::Replies(run);
  ASSERT_GE(replies.size(), 4u) << run.TranscriptText();
  EXPECT_EQ(replies[0], Rows{"ok"});
  // After a LOAD the place is described in full. The stone lies here; the lamp is carried and the
  // coin out of play, so neither is listed.
  EXPECT_EQ(replies[3], (Rows{"ok.", "A hall.", "There is a stone here."}));
  const std::string bytes = ReadFile(run.Directory() + "/TEMP.ADV");
  Rows lines;
  // Cuts the file at each CR LF. Text after the last one would not be counted, so 525 lines means
  // 525 complete ones.
  for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  ASSERT_EQ(lines.size(), 525u);
  EXPECT_EQ((Rows{lines[0], lines[1], lines[2], lines[3], lines[4]}),
            (Rows{"", " 1", " 1", " 1", " 15"}));
  // The objects start at index 405, after 5 single lines, 200 marks and 200 flags: the lamp
  // carried, the coin out of play, the stone at place 1.
  EXPECT_EQ((Rows{lines[405], lines[406], lines[407]}), (Rows{"-1", " 0", " 1"}));
  const GameState& state = run.State();
  EXPECT_EQ(state.Here, 1);
  EXPECT_EQ(state.Score, 1);
  EXPECT_EQ(state.RuleFlag[1], 0);
  EXPECT_EQ(state.Visited[2], 0);
}

}  // namespace
}  // namespace fablemoor
