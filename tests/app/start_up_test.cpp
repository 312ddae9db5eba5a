// Start-up on every face: the title held while the adventure loads, the
// report of a failed load, and the status and reason each end of play gives.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/adventure_name.h"
#include "console/face.h"
#include "console/screen_console.h"
#include "model/failure.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TempDirectory;
using testing::TestAdventure;

TEST(StartUpLoadFailureReport, ShowsTheTextAndWaitsForTheSpaceBar) {
  TempDirectory directory;
  ScriptedRun run(directory.File("MISSING"), {});
  run.Keys().Press('x');
  run.Keys().Press(keys::kEnter);
  run.Keys().Press(' ');
  run.Keys().Press('y');  // never read: the program ends at the space bar
  // The x and Enter must leave the wait running and only the blank may end it, which leaves the y
  // as the single key still pending.
  EXPECT_EQ(run.UntilScriptEnds(), 1);
  EXPECT_EQ(run.Keys().Pending(), 1u);
  const VirtualScreen& screen = run.Screen();
  EXPECT_EQ(screen.RowText(17).substr(0, 18), "ERROR DURING LOAD!");
  // Screen rows and columns count from 1 but substr counts from 0, so offset 4 is column 5, the
  // cell whose colours are checked below.
  EXPECT_EQ(screen.RowText(6).substr(4, 29), "File not found - Press space.");
  EXPECT_EQ(screen.CursorRow(), 7);  // the line was ended
  EXPECT_EQ(screen.At(6, 5).foreground, 15);
  EXPECT_EQ(screen.At(6, 5).background, 1);
}

TEST(StartUpLoadFailureReport, AFailureWithoutTextShowsOnlyPressSpace) {
  TestAdventure adventure;
  // 40000 is above 32767, the largest signed 16-bit number, so the file is found but its load
  // fails.
  adventure.Place(1, "start").Exit(1, "40000", "0", "0");
  // No key is queued, so the wait for the space bar meets the end of the script. The status must
  // still be that of the failed load.
  ScriptedRun run(adventure, {});
  EXPECT_EQ(run.UntilScriptEnds(), 1);
  EXPECT_EQ(run.Screen().RowText(6).substr(4, 12), "Press space.");
  EXPECT_EQ(run.Screen().RowText(17).substr(0, 18), "ERROR DURING LOAD!");
}

}  // namespace
}  // namespace fablemoor

namespace fablemoor {
namespace {

// Keys from a list; records how long each timed wait was allowed, and the notes.
class TimedKeyboard : public ScreenFace {
 public:
  TimedKeyboard(std::string keys, std::chrono::milliseconds hold, bool titled = true)
      : keys_(std::move(keys)), hold_(hold), titled_(titled) {}
  // Throwing when the keys run out, instead of blocking, is what ends a game that is still asking
  // for input. PlayAdventure turns this exception into status 0.
  int ReadKey() override {
    if (const auto key = PollKey()) return *key;
    throw InputExhausted();
  }
  // Takes the key off the list, so a key that ends a timed wait cannot be read again by the game.
  // A newline in the list stands for Enter.
  std::optional<int> PollKey() override {
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front() == '\n' ? keys::kEnter : keys_.front();
    keys_.erase(0, 1);
    return key;
  }
  // Never sleeps: it notes the limit and answers at once with the next key or none. The tests
  // therefore judge the waits by the limits asked for, and only the real loading time shortens
  // them.
  std::optional<int> ReadKeyFor(std::chrono::milliseconds limit) override {
    limits.push_back(limit.count());
    return PollKey();
  }
  bool ShowsTitle() const override { return titled_; }
  std::chrono::milliseconds TitleHold() const override { return hold_; }
  // Notes are joined in the order they come, so comparing the whole string also catches an extra
  // or repeated one.
  void Note(const std::string& text) override { notes += text; }
  std::vector<long long> limits;
  std::string notes;

 private:
  std::string keys_;
  std::chrono::milliseconds hold_;
  bool titled_;
};

TEST(StartUp, TheTitleIsShownBeforeLoadingAndHeldUntilItsTimeOrAKey) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  CommandLine line;
  // Write stores the adventure in the temporary directory and returns the name to start it by, so
  // the directory has to outlive every run below.
  line.start.command_tail = adventure.Write(directory.Path(), "HALL");
  line.start.game.seed = 1;
  const std::chrono::milliseconds second(1000);
  {
    SCOPED_TRACE("no key: shown at once, then the rest of the second");
    TimedKeyboard face("", second);
    EXPECT_EQ(PlayAdventure(face, line), 0);
    // The first request has a limit of 0 and only lets the title appear. The second comes after
    // loading and asks for what is left of the hold: a load of 40 ms leaves 960. The lower bound
    // of 500 gives a slow machine half a second to load.
    ASSERT_EQ(face.limits.size(), 2u);
    EXPECT_EQ(face.limits[0], 0);
    EXPECT_GT(face.limits[1], 500);
    EXPECT_LE(face.limits[1], 1000);
  }
  {
    SCOPED_TRACE("a key ends the wait and goes no further");
    // The x answers the first request, so no second one is made. Had it reached the prompt, the
    // line would read xquit and the search below would find no row.
    TimedKeyboard face("xquit\n", second);
    PlayAdventure(face, line);
    EXPECT_EQ(face.limits.size(), 1u);
    EXPECT_NE(face.Screen().FindRow("What now ? quit"), -1) << face.Screen().Dump();
  }
  {
    SCOPED_TRACE("a failed load holds the title too, then reports");
    TimedKeyboard face("", second);
    // A copy, because the blocks after this one still need the line that loads.
    CommandLine missing = line;
    missing.start.command_tail = directory.File("NONE");
    EXPECT_EQ(PlayAdventure(face, missing), 1);
    ASSERT_EQ(face.limits.size(), 2u);
    EXPECT_EQ(face.limits[0], 0);
    EXPECT_GT(face.limits[1], 500);
    // The note carries the file name with its extension and the system's reason, while the screen
    // shows only the game's own report.
    EXPECT_EQ(face.notes, "fablemoor: cannot open '" + directory.File("NONE.ADV") +
                              "': No such file or directory\n");
    EXPECT_EQ(face.Screen().RowText(17).substr(0, 18), "ERROR DURING LOAD!");
  }
  {
    SCOPED_TRACE("no title: no wait for it either");
    TimedKeyboard face("", second, /*titled=*/false);
    PlayAdventure(face, line);
    EXPECT_TRUE(face.limits.empty());
  }
  {
    SCOPED_TRACE("no hold: no wait at all");
    // The face does show a title here, yet a hold of zero must drop even the first request with
    // its limit of 0.
    TimedKeyboard face("", std::chrono::milliseconds(0));
    PlayAdventure(face, line);
    EXPECT_TRUE(face.limits.empty());
  }
}

// A face whose keys run out in the way a test asks, and whose output may fail.
class FailingFace : public ScreenFace {
 public:
  explicit FailingFace(std::function<void()> fail) : fail_(std::move(fail)) {}
  // The read is counted before fail_ runs, because fail_ usually throws and would skip anything
  // after it. A function that returns normally leads to the end of input.
  int ReadKey() override {
    ++reads;
    fail_();
    throw InputExhausted();
  }
  std::optional<int> PollKey() override { return std::nullopt; }
  void Note(const std::string& text) override { notes += text; }
  // Reports the failure only when asked, and output_fails must be set before play starts for the
  // game to stop without reading a key.
  void CheckOutput() override {
    if (output_fails) throw OutputFailed("No space left on device");
  }
  int reads = 0;
  bool output_fails = false;
  std::string notes;

 private:
  std::function<void()> fail_;
};

// Every way a game can end, on any face: the exit status, and the reason in
// the face's notes. The browser face and the terminal's play through this.
TEST(StartUp, EndsEveryFailureWithItsStatusAndReasonOnTheFace) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  CommandLine line;
  line.start.command_tail = adventure.Write(directory.Path(), "HALL");
  struct Case {
    const char* what;
    std::function<void()> fail;
    int status;
    std::string note;
  };
  // Each function is called from inside ReadKey, so its exception has to travel out through the
  // running game to PlayAdventure. The thrown 7 is no std::exception and has no message, so its
  // note ends without a reason. Status 130 for Ctrl-C follows the shell's convention of 128 plus
  // signal number 2.
  const Case cases[] = {
      {"the end of input", [] {}, 0, ""},
      {"a failure no trap takes", [] { throw Failure(FailureCode::kOverflow); }, 1,
       "fablemoor: the game stopped on a failure: " +
           std::string(FailureName(FailureCode::kOverflow)) + " (code " +
           std::to_string(static_cast<int>(FailureCode::kOverflow)) + ")\n"},
      {"input that cannot be read", [] { throw InputFailed("Input/output error"); }, 1,
       "fablemoor: cannot read the input: Input/output error\n"},
      {"output that cannot be written", [] { throw OutputFailed("Broken pipe"); }, 1,
       "fablemoor: cannot write the output: Broken pipe\n"},
      {"Ctrl-C", [] { throw Interrupted(); }, 130, ""},
      {"a fault of the program", [] { throw std::logic_error("no such stage"); }, 1,
       "fablemoor: the game stopped on an internal error: no such stage\n"},
      {"anything else thrown", [] { throw 7; }, 1,
       "fablemoor: the game stopped on an internal error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingFace face(c.fail);
    EXPECT_EQ(PlayAdventure(face, line), c.status);
    // At least one read proves that the adventure loaded and the game was asking for a key, so the
    // status comes from play and not from a failed load.
    EXPECT_GE(face.reads, 1);
    EXPECT_EQ(face.notes, c.note);
  }
  {
    SCOPED_TRACE("output that has failed ends the game before anything is played");
    // This function does nothing, so a read would end the game with status 0. A status of 1 can
    // then come only from the output check.
    FailingFace face([] {});
    face.output_fails = true;
    EXPECT_EQ(PlayAdventure(face, line), 1);
    EXPECT_EQ(face.reads, 0);
    EXPECT_EQ(face.notes, "fablemoor: cannot write the output: No space left on device\n");
  }
  {
    SCOPED_TRACE("a transcript that cannot be opened ends it once the adventure has loaded");
    FailingFace face([] {});
    CommandLine recorded = line;
    // The path of a directory exists but can never be a transcript, which makes the opening fail
    // without depending on file permissions.
    recorded.transcript = directory.Path();
    EXPECT_EQ(PlayAdventure(face, recorded), 1);
    EXPECT_EQ(face.reads, 0);
    EXPECT_EQ(face.notes, "fablemoor: cannot write the transcript " + directory.Path() +
                              ": not a regular file\n");
  }
}

}  // namespace
}  // namespace fablemoor
