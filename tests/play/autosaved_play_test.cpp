// A game played with its autosave: written after every turn, resumed exactly
// (undo history, generator and all), asked about or not, set aside and
// replaced by a new game when it cannot be used; its file goes when the game
// ends and stays when the program ends.
#include "play/autosaved_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "console/screen_console.h"
#include "console/transcript_console.h"
#include "model/failure.h"
#include "play/autosave.h"
#include "play/hot_key_actions.h"
#include "play/main_flow.h"
#include "scripted_run.h"
#include "test_adventure.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::ReadFile;
using testing::TempDirectory;
using testing::TestAdventure;
using testing::WriteFile;

constexpr const char* kIdentity = "00000000000000aa";

// A hall with a lamp, a dark cellar below it, a pit of snakes to the east
// and a treasure room to the west, where the game is won.
TestAdventure Hall() {
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "in the hall", {"A hall."}).Exit(10, 2).Exit(5, 3).Exit(7, 4);
  adventure.Place(2, "in the cellar", {"A cellar."}).Exit(9, 1).Exit(3, 1).Dark();
  adventure.Place(3, "in a pit", {"A pit of snakes."}).Deadly();
  adventure.Place(4, "in the vault", {"A vault."}).Exit(5, 1);
  adventure.Object(1, "a lamp", "LAMP", 1);
  adventure.Object(2, "a crown", "CROWN", 4);
  adventure.Finale("1", "2", "0", {"You win."});
  return adventure;
}

// Games of one adventure played on the virtual screen, each a run of the
// program, with the autosave in one folder.
class Sessions {
 public:
  explicit Sessions(const TestAdventure& adventure = Hall()) : adventure_(adventure.Load()) {}

  struct Outcome {
    GameState state;
    std::string shown;  // everything shown, as plain text lines
  };
  // One run: the keys of `lines` typed, then the end of input.
  Outcome Play(const std::vector<std::string>& lines, ResumeAnswer answer = ResumeAnswer::kAsk,
               std::uint32_t seed = 1) {
    VirtualScreen screen;
    testing::ScriptedKeyboard keyboard;
    for (const std::string& line : lines) {
      if (line == "<undo>") {
        keyboard.Press(keys::kHotUndo);
      } else if (line == "<new>") {
        keyboard.Press(keys::kHotNewGame);
      } else if (line == "<exit>") {
        keyboard.Press(keys::kHotExit);
      } else if (line.size() == 3 && line[0] == '<' && line[2] == '>') {
        keyboard.Press(line[1]);  // one key: an answer
      } else {
        keyboard.Type(line);
      }
    }
    ScreenConsole screen_console(screen, keyboard);
    std::ostringstream shown;
    TranscriptConsole console(screen_console, shown);
    PlayFlow flow(directory_.File("TEST.ADV"));
    Game game(*adventure_, console, {seed}, flow);
    try {
      PlayWithAutosave(game, flow, {true, directory_.Path() + "/state", kIdentity, answer});
    } catch (const InputExhausted&) {
    }
    return {game.state, shown.str()};
  }
  std::string Path() const { return AutosavePath(directory_.Path() + "/state", kIdentity); }
  bool Saved() const { return std::filesystem::exists(Path()); }

 private:
  std::unique_ptr<const Adventure> adventure_;
  TempDirectory directory_;
};

bool Same(const PlayState& a, const PlayState& b) {
  return SamePlayState(a, b);
}

// Stopped at every prompt and resumed, a game shows what it would have shown
// without stopping, from that prompt on, and ends in the same state.
TEST(AutosavedPlay, AResumedGameGoesOnAsIfItHadNeverStopped) {
  // The cellar is dark: moving there draws from the generator, which may kill.
  const std::vector<std::string> keys = {"TAKE LAMP", "D", "DROP LAMP", "U", "*TEXT 2", "D",
                                         "Y",         "D", "TAKE LAMP", "U", "W",       "<undo>",
                                         "<undo>",    "E", "S",         "D", "N",       "Y"};
  constexpr std::string_view kPrompt = "What now ? ";
  for (const std::uint32_t seed : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(seed);
    Sessions unstopped;
    const Sessions::Outcome whole = unstopped.Play(keys, ResumeAnswer::kAsk, seed);
    int splits = 0;
    for (std::size_t split = 1; split < keys.size(); ++split) {
      SCOPED_TRACE(split);
      Sessions stopped;
      const Sessions::Outcome first = stopped.Play(
          std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(split)),
          ResumeAnswer::kAsk, seed);
      if (!first.shown.ends_with(kPrompt)) continue;  // stopped inside a turn, at a question
      ++splits;
      ASSERT_TRUE(stopped.Saved()) << first.shown;
      std::vector<std::string> then = {"<y>"};
      then.insert(then.end(), keys.begin() + static_cast<long>(split), keys.end());
      // Another seed for the second run: the saved generator decides.
      const Sessions::Outcome resumed = stopped.Play(then, ResumeAnswer::kAsk, seed + 100);
      EXPECT_TRUE(Same(resumed.state, whole.state)) << resumed.shown;
      ASSERT_TRUE(resumed.shown.starts_with("Resume the game left after ")) << resumed.shown;
      const std::size_t prompt = resumed.shown.find(kPrompt);
      ASSERT_NE(prompt, std::string::npos) << resumed.shown;
      EXPECT_EQ(first.shown + resumed.shown.substr(prompt + kPrompt.size()), whole.shown);
    }
    EXPECT_GE(splits, 3);  // the seeds chosen die late enough
  }
}

TEST(AutosavedPlay, UndoReachesBackPastTheResume) {
  Sessions sessions;
  sessions.Play({"TAKE LAMP", "LOOK", "W"});
  const Sessions::Outcome resumed =
      sessions.Play({"<undo>", "<undo>", "<undo>"}, ResumeAnswer::kResume);
  EXPECT_EQ(resumed.state.Here, 1);
  EXPECT_EQ(resumed.state.ObjectPlace[1], 1);
  EXPECT_NE(resumed.shown.find("Undone: W."), std::string::npos) << resumed.shown;
  EXPECT_NE(resumed.shown.find("Undone: TAKE LAMP."), std::string::npos) << resumed.shown;
  EXPECT_NE(resumed.shown.find("Nothing to undo."), std::string::npos) << resumed.shown;
}

// An undo changes the game: the autosave after it holds the state it went
// back to, and the history without the step taken back.
TEST(AutosavedPlay, AnUndoIsKeptLikeATurn) {
  Sessions sessions;
  sessions.Play({"TAKE LAMP", "W", "<undo>"});
  const Sessions::Outcome resumed = sessions.Play({"<undo>", "<undo>"}, ResumeAnswer::kResume);
  EXPECT_EQ(resumed.state.Here, 1);
  EXPECT_EQ(resumed.state.ObjectPlace[1], 1);
  EXPECT_NE(resumed.shown.find("Undone: TAKE LAMP.\n"), std::string::npos) << resumed.shown;
  EXPECT_NE(resumed.shown.find("Nothing to undo."), std::string::npos) << resumed.shown;
}

// The display of a resumed game counts no visit: the dark cellar's score
// stays what it was.
TEST(AutosavedPlay, TheResumedPlaceIsShownWithoutAVisit) {
  Sessions sessions;
  const Sessions::Outcome left = sessions.Play({"D"}, ResumeAnswer::kAsk, 5);
  ASSERT_EQ(left.state.Here, 2) << left.shown;
  const Sessions::Outcome resumed = sessions.Play({}, ResumeAnswer::kResume);
  EXPECT_TRUE(Same(resumed.state, left.state));
  EXPECT_NE(resumed.shown.find("It is dark here"), std::string::npos) << resumed.shown;
}

// What ends the game removes its autosave; leaving the program keeps it.
TEST(AutosavedPlay, EndingTheGameRemovesItLeavingTheProgramKeepsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool kept;
  };
  const Case cases[] = {
      {"the end of input", {"TAKE LAMP"}, true},
      {"the end key", {"TAKE LAMP", "<exit>", "<y>"}, true},
      {"the end key refused", {"TAKE LAMP", "<exit>", "<n>"}, true},
      {"QUIT", {"TAKE LAMP", "QUIT"}, false},
      {"the finale", {"W", "TAKE CROWN", "E", "<k>"}, false},
      {"no to playing again", {"TAKE LAMP", "E", "N", "N"}, false},
      {"a new game by the key", {"TAKE LAMP", "<new>", "<y>"}, false},
      {"a new game by the key refused", {"TAKE LAMP", "<new>", "<n>"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sessions sessions;
    const Sessions::Outcome outcome = sessions.Play(c.keys);
    EXPECT_EQ(sessions.Saved(), c.kept) << outcome.shown;
  }
}

TEST(AutosavedPlay, NoStartsANewGameAndRemovesIt) {
  Sessions sessions;
  sessions.Play({"TAKE LAMP"});
  // Keys other than Y and N ask again.
  const Sessions::Outcome declined = sessions.Play({"<x>", "<n>"});
  EXPECT_EQ(declined.state.ObjectPlace[1], 1);
  EXPECT_FALSE(sessions.Saved());
  EXPECT_NE(declined.shown.find("Resume the game left after 1 turn (Y/N) ? x"), std::string::npos)
      << declined.shown;
  sessions.Play({"TAKE LAMP"});
  EXPECT_EQ(sessions.Play({}, ResumeAnswer::kNew).state.ObjectPlace[1], 1);
  EXPECT_FALSE(sessions.Saved());
}

// A command that changed nothing is still a turn; the file says how many.
TEST(AutosavedPlay, TheQuestionCountsTheTurnsOfTheGame) {
  Sessions sessions;
  sessions.Play({"LOOK", "SCORE", "TAKE LAMP", "<new>", "<y>", "INVENTORY", "LOOK"});
  EXPECT_NE(sessions.Play({"<n>"}).shown.find("left after 2 turns"), std::string::npos);
}

// Every file that cannot be used is renamed beside itself with the first free
// number, a note says so, and a new game starts.
TEST(AutosavedPlay, AnUnusableFileIsSetAsideAndANewGameStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"empty", [](const std::string& path) { WriteFile(path, ""); }},
      {"truncated",
       [](const std::string& path) {
         const std::string text = ReadFile(path);
         WriteFile(path, text.substr(0, text.size() / 3));
       }},
      {"a byte changed",
       [](const std::string& path) {
         std::string text = ReadFile(path);
         text[text.size() / 2] ^= 1;
         WriteFile(path, text);
       }},
      {"foreign", [](const std::string& path) { WriteFile(path, "\r\n 0\r\n"); }},
      {"another adventure's",
       [](const std::string& path) {
         std::string text = ReadFile(path);
         text.replace(text.find(kIdentity), 16, "00000000000000bb");
         WriteFile(path, text);
       }},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sessions sessions;
    sessions.Play({"TAKE LAMP"});
    const std::string before = std::filesystem::is_regular_file(sessions.Path())
                                   ? ReadFile(sessions.Path())
                                   : std::string();
    c.make(sessions.Path());
    WriteFile(sessions.Path() + ".damaged-1", "an older one");
    const Sessions::Outcome outcome = sessions.Play({"W"});
    EXPECT_EQ(outcome.state.ObjectPlace[1], 1) << outcome.shown;  // a new game
    EXPECT_EQ(outcome.state.Here, 4);
    EXPECT_EQ(ReadFile(sessions.Path() + ".damaged-1"), "an older one");
    EXPECT_TRUE(std::filesystem::exists(sessions.Path() + ".damaged-2"));
    std::string joined = outcome.shown;  // the note's line wraps on the screen
    std::erase(joined, '\n');
    EXPECT_NE(joined.find("The autosave was set aside as " + std::string(kIdentity) +
                          ".autosave.damaged-2 ("),
              std::string::npos)
        << outcome.shown;
    EXPECT_TRUE(sessions.Saved());  // the new game's
  }
  // With none set aside before, the first free number is 1.
  Sessions sessions;
  sessions.Play({"TAKE LAMP"});
  WriteFile(sessions.Path(), "\r\n 0\r\n");
  const Sessions::Outcome outcome = sessions.Play({"W"});
  EXPECT_TRUE(std::filesystem::exists(sessions.Path() + ".damaged-1"));
  EXPECT_FALSE(std::filesystem::exists(sessions.Path() + ".damaged-2"));
  std::string joined = outcome.shown;
  std::erase(joined, '\n');
  EXPECT_NE(joined.find(std::string(kIdentity) + ".autosave.damaged-1 ("), std::string::npos)
      << outcome.shown;
}

}  // namespace
}  // namespace fablemoor
