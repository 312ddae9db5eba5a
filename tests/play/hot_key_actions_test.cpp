// Undo, new game, end and the list of hot keys: the ring of kept states on
// its own, then played through whole runs.
#include "play/hot_key_actions.h"

#include <gtest/gtest.h>

#include <memory>

#include "player_process.h"
#include "recording_console.h"
#include "scripted_run.h"
#include "working_directory.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

// The ring of undo states driven as the main flow drives it: a mark at each
// prompt, a keep once the command has been read. Each command's state is
// told apart by its score.
class Ring {
 public:
  // One command read at a prompt where the score was `score`.
  void Command(int score) {
    Prompt(score);
    ++read_;
    history.KeepIfCommandRead(read_);
  }
  // A prompt shown, its command not yet read.
  void Prompt(int score) {
    game.state.Score = static_cast<std::int16_t>(score);
    history.Mark(game, read_);
  }
  // The scores that undo after undo brings back, until there is none.
  std::vector<int> UndoAll() {
    std::vector<int> scores;
    while (history.Undo(game)) scores.push_back(game.state.Score);
    return scores;
  }
  std::uint64_t Read() const { return read_; }

  UndoHistory history;
  std::unique_ptr<Adventure> adventure = std::make_unique<Adventure>();
  testing::RecordingConsole console;
  Game game{*adventure, console};

 private:
  std::uint64_t read_ = 0;
};

std::vector<int> Descending(int from, int to) {
  std::vector<int> scores;
  for (int k = from; k >= to; --k) scores.push_back(k);
  return scores;
}

TEST(UndoHistory, KeepsTheLastHundredCommandsNewestFirst) {
  struct Case {
    int commands;
    std::vector<int> undone;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0}},
      {2, {1, 0}},
      {99, Descending(98, 0)},
      {100, Descending(99, 0)},
      {101, Descending(100, 1)},
      {102, Descending(101, 2)},
      {201, Descending(200, 101)},
      {350, Descending(349, 250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    Ring ring;
    for (int k = 0; k < c.commands; ++k) ring.Command(k);
    EXPECT_EQ(ring.UndoAll(), c.undone);
  }
}

// At a prompt the mark waits in the slot after the newest: with a full ring
// it must not take the place of the oldest state before it is kept.
TEST(UndoHistory, AMarkNotYetKeptLeavesTheOldestInPlace) {
  for (const int commands : {100, 101, 150}) {
    SCOPED_TRACE(commands);
    Ring ring;
    for (int k = 0; k < commands; ++k) ring.Command(k);
    ring.Prompt(999);
    EXPECT_EQ(ring.UndoAll(), Descending(commands - 1, commands - 100));
  }
}

TEST(UndoHistory, KeepsAMarkOnlyOnceAndOnlyAfterACommandWasRead) {
  Ring ring;
  ring.Command(10);
  ring.Prompt(11);
  ring.history.KeepIfCommandRead(ring.Read());  // no command read since the mark
  ring.Prompt(12);                              // the prompt shown again: this mark counts
  ring.history.KeepIfCommandRead(ring.Read() + 1);
  ring.history.KeepIfCommandRead(ring.Read() + 2);  // the mark was kept already
  EXPECT_EQ(ring.UndoAll(), (std::vector<int>{12, 10}));
  // Without a mark nothing is kept.
  Ring unmarked;
  unmarked.history.KeepIfCommandRead(5);
  EXPECT_EQ(unmarked.UndoAll(), std::vector<int>{});
}

TEST(UndoHistory, AnUndoDropsTheMarkAndTheRingGoesOnAfterIt) {
  Ring ring;
  for (int k = 0; k < 5; ++k) ring.Command(k);
  ring.Prompt(5);
  ASSERT_TRUE(ring.history.Undo(ring.game));
  EXPECT_EQ(ring.game.state.Score, 4);
  ring.history.KeepIfCommandRead(ring.Read() + 1);  // the mark before the undo is not kept
  for (int k = 20; k < 23; ++k) ring.Command(k);
  EXPECT_EQ(ring.UndoAll(), (std::vector<int>{22, 21, 20, 3, 2, 1, 0}));
}

TEST(UndoHistory, AfterClearNothingOfTheOldGameComesBack) {
  for (const int commands : {3, 100, 130}) {
    SCOPED_TRACE(commands);
    Ring ring;
    for (int k = 0; k < commands; ++k) ring.Command(k);
    ring.Prompt(999);
    ring.history.Clear();
    ring.history.KeepIfCommandRead(ring.Read() + 1);  // the mark went with the game
    EXPECT_FALSE(ring.history.Undo(ring.game));
    for (int k = 500; k < 503; ++k) ring.Command(k);
    EXPECT_EQ(ring.UndoAll(), (std::vector<int>{502, 501, 500}));
  }
}

// Undo puts back what play changes and leaves the command's words alone.
TEST(UndoHistory, UndoPutsBackThePlayStateOnly) {
  Ring ring;
  GameState& state = ring.game.state;
  state.Here = 7;
  state.PreviousPlace = 3;
  state.TextMode = 2;
  state.TextColour = 4;
  state.CarriedCount = 2;
  state.HaveLight = 1;
  state.GameWon = 1;
  state.ObjectPlace[120] = -1;
  state.RuleFlag[200] = 1;
  state.Visited[200] = 1;
  ring.Command(5);
  const GameState before = state;
  state = GameState{};
  state.Noun = "LAMP";
  ASSERT_TRUE(ring.history.Undo(ring.game));
  EXPECT_EQ(state.Here, 7);
  EXPECT_EQ(state.PreviousPlace, 3);
  EXPECT_EQ(state.Score, 5);
  EXPECT_EQ(state.TextMode, 2);
  EXPECT_EQ(state.TextColour, 4);
  EXPECT_EQ(state.CarriedCount, 2);
  EXPECT_EQ(state.HaveLight, 1);
  EXPECT_EQ(state.GameWon, 1);
  EXPECT_EQ(state.ObjectPlace, before.ObjectPlace);
  EXPECT_EQ(state.RuleFlag, before.RuleFlag);
  EXPECT_EQ(state.Visited, before.Visited);
  EXPECT_EQ(state.Noun, "LAMP");
}

// A hall with a lamp, a cellar to the north, a pit of snakes to the east.
TestAdventure Hall() {
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "in the hall", {"A hall."}).Exit(1, 2).Exit(5, 3);
  adventure.Place(2, "in the cellar", {"A cellar."}).Exit(3, 1);
  adventure.Place(3, "in a pit", {"A pit of snakes."}).Deadly();
  adventure.Object(1, "a lamp", "LAMP", 1);
  return adventure;
}

TEST(HotKeys, UndoTakesBackOneCommandAtATimeAndShowsThePlace) {
  ScriptedRun run(Hall(), {"TAKE LAMP", "N", "DROP LAMP", "*TEXT 2", "*COLOUR 12"});
  for (int k = 0; k < 4; ++k) run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  const GameState& state = run.State();
  EXPECT_EQ(state.Here, 1);
  EXPECT_EQ(state.ObjectPlace[1], -1);  // carried: the move, the drop and both settings went
  EXPECT_EQ(state.CarriedCount, 1);
  EXPECT_EQ(state.TextMode, 1);
  EXPECT_EQ(state.TextColour, 15);
  EXPECT_EQ(state.Visited[2], 0);
  EXPECT_EQ(state.Score, 1);  // place 1's visit only
  const int undone = run.FindLine("Undone.");
  ASSERT_NE(undone, -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("A hall.", undone), -1) << run.TranscriptText();
}

TEST(HotKeys, UndoGoesBackAHundredCommandsAtMostAndKeepsWorkingAfterThat) {
  std::vector<std::string> commands;
  for (int k = 0; k < 105; ++k) commands.push_back(k % 2 == 0 ? "N" : "S");
  ScriptedRun run(Hall(), commands);
  for (int k = 0; k < 101; ++k) run.Keys().Press(keys::kHotUndo);
  run.Keys().Type("S");  // from the cellar, where the sixth command began
  run.Keys().Type("TAKE LAMP");
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().ObjectPlace[1], 1);  // the take went, the move back stayed
  const std::vector<std::string> rows = run.Transcript();
  int undone = 0;
  int nothing = 0;
  for (const std::string& row : rows) {
    undone += row == "Undone.";
    nothing += row == "Nothing to undo.";
  }
  EXPECT_EQ(undone, 101) << run.TranscriptText();
  EXPECT_EQ(nothing, 1) << run.TranscriptText();
}

TEST(HotKeys, UndoWithNothingToUndoSaysSoAndANewGameForgetsTheOldOne) {
  ScriptedRun run(Hall(), {});
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Type("N");
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Type("no");  // declined: play goes on
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Type("y");
  run.Keys().Press(keys::kHotUndo);  // the new game has no command to undo
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().Visited[2], 1);  // the new game keeps the marks, as playing again does
  const std::vector<std::string> rows = run.Transcript();
  const int first = run.FindLine("Nothing to undo.");
  const int question = run.FindLine("Start a new game (Y/N) ? no", first);
  const int again = run.FindLine("Start a new game (Y/N) ? y", question);
  ASSERT_NE(first, -1) << run.TranscriptText();
  ASSERT_NE(question, -1) << run.TranscriptText();
  ASSERT_NE(again, -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("Welcome.", again), -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("Nothing to undo.", again), -1) << run.TranscriptText();
}

// A move shows the new place after its command: still one command for undo.
TEST(HotKeys, EachUndoOfAMoveTakesBackOneCommand) {
  ScriptedRun run(Hall(), {"TAKE LAMP", "N", "S"});
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().Visited[2], 0);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);  // the lamp taken before the moves
}

// A command abandoned by a failure (once LOAD has armed the trap) is still a
// command: undo takes back that one, not the one before.
TEST(HotKeys, UndoAfterAnAbandonedCommandTakesBackThatCommand) {
  TestAdventure adventure = Hall();
  adventure.Rule(1, "0").Field(8, "mend").Field(9, "kit").Field(10, "99999");
  ScriptedRun run(adventure, {"LOAD NOSUCHGAME", "*COLOUR 3", "MEND KIT"});
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().TextColour, 3);
  EXPECT_NE(run.FindLine("Undone."), -1) << run.TranscriptText();
}

// The place shown after an undo is in the text colour the undo brought back.
TEST(HotKeys, ThePlaceShownAfterUndoIsInTheRestoredTextColour) {
  ScriptedRun run(Hall(), {"*COLOUR 3", "*COLOUR 12"});
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  const VirtualScreen& screen = run.Screen();
  int last = -1;
  for (int row = 1; row <= ScreenRows; ++row)
    if (screen.RowText(row).starts_with("A hall.")) last = row;
  ASSERT_GT(last, screen.FindRow("Undone.")) << screen.Dump();
  EXPECT_EQ(screen.At(last, 1).foreground, 3);
}

// Undo goes back at most a hundred commands: of 101, the first stays.
TEST(HotKeys, UndoGoesBackAHundredCommandsAtMost) {
  std::vector<std::string> script = {"*COLOUR 3"};
  script.resize(101, "*COLOUR 9");
  ScriptedRun run(Hall(), script);
  for (int k = 0; k < 101; ++k) run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().TextColour, 3);
  const int last_undone = run.FindLine("Nothing to undo.");
  ASSERT_NE(last_undone, -1) << run.TranscriptText();
  EXPECT_EQ(run.FindLine("Nothing to undo.", last_undone + 1), -1);
}

TEST(HotKeys, UndoAtTheResurrectionQuestionTakesBackTheFatalMove) {
  ScriptedRun run(Hall(), {"TAKE LAMP", "E"});
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);
  EXPECT_EQ(run.State().Visited[3], 0);
  EXPECT_NE(run.FindLine("Do you wish me to try and resurrect you ?"), -1);
  EXPECT_NE(run.FindLine("Undone."), -1) << run.TranscriptText();
}

TEST(HotKeys, UndoBringsBackWhatALoadReplaced) {
  ScriptedRun run(Hall(), {"SAVE ONE", "TAKE LAMP", "N", "LOAD ONE"});
  testing::InDirectory in_directory(run.Directory());  // the save lands beside the adventure
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 2);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);
}

TEST(HotKeys, EndAfterConfirmationReadsNothingMoreAndTheListNamesEveryKey) {
  ScriptedRun run(Hall(), {});
  run.Keys().Press(keys::kHotHelp);
  run.Keys().Press(keys::kHotExit);
  run.Keys().Type("N");
  run.Keys().Press(keys::kHotExit);
  run.Keys().Type("Y");
  run.Keys().Type("LOOK");
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.Keys().Pending(), 5u);  // LOOK and Enter were never read
  for (const char* row : {"  Alt-U  \\u   undo the last command", "  Alt-N  \\n   start a new game",
                          "  Alt-X  \\x   end the program", "  Alt-H  \\h   this list"})
    EXPECT_NE(run.FindLine(row), -1) << row << "\n" << run.TranscriptText();
  EXPECT_NE(run.FindLine("End the program (Y/N) ? Y"), -1) << run.TranscriptText();
}

TEST(HotKeys, PlainModeLinesActAndADoubleBackslashReachesTheGame) {
  testing::TempDirectory directory;
  const std::string name = Hall().Write(directory.Path(), "HALL");
  const testing::PlayerOutcome outcome =
      testing::RunPlayer("--plain --seed 1 " + name, "n\n\\u\n\\\\n\n\\x\ny\nlook\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Welcome.\n\nA hall.\nThere is a lamp here.\n\nWhat now ? n\nA cellar.\n\n"
            "What now ? \\u\nUndone.\nA hall.\nThere is a lamp here.\n\n"
            "What now ? \\\\n\nSorry, I dont understand you.\n\n"
            "What now ? \\x\nEnd the program (Y/N) ? y\n");
}

// The list of keys, an undo with nothing to undo, a refused end and a
// refused new game go back to the question that was being asked: the place
// is not shown again.
TEST(HotKeys, TheListAndARefusalGoBackToTheSamePrompt) {
  testing::TempDirectory directory;
  const std::string name = Hall().Write(directory.Path(), "HALL");
  const testing::PlayerOutcome outcome =
      testing::RunPlayer("--plain --seed 1 " + name, "\\u\n\\h\n\\x\nn\n\\n\nno\n\\x\ny\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Welcome.\n\nA hall.\nThere is a lamp here.\n\nWhat now ? \\u\nNothing to undo.\n"
            "\nWhat now ? \\h\n"
            "Keys around the game (in plain mode, type the line shown):\n"
            "  Alt-U  \\u   undo the last command\n"
            "  Alt-N  \\n   start a new game\n"
            "  Alt-X  \\x   end the program\n"
            "  Alt-H  \\h   this list\n"
            "  Alt-T  \\t   a hint: the next command of a way to win\n"
            "  Up, Down     earlier command lines\n"
            "  PgUp, PgDn   text that scrolled away\n"
            "\nWhat now ? \\x\nEnd the program (Y/N) ? n\n"
            "\nWhat now ? \\n\nStart a new game (Y/N) ? no\n"
            "\nWhat now ? \\x\nEnd the program (Y/N) ? y\n");
}

// The questions of the end and new-game keys: yes is an answer whose first
// character after blanks is Y or y.
TEST(HotKeys, TheEndQuestionTakesYesOnlyFromAYAfterBlanks) {
  struct Case {
    const char* answer;
    bool ends;
  };
  const Case cases[] = {
      {"y", true},   {"Y", true},  {"  yes", true}, {"Yes please", true}, {"", false},
      {"  ", false}, {"n", false}, {"x y", false},  {"ja", false},        {"-y", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ScriptedRun run(Hall(), {}, {.title = false});
    run.Keys().Press(keys::kHotExit);
    run.Keys().Type(c.answer);
    run.Keys().Type("N");
    EXPECT_EQ(run.UntilScriptEnds(), 0);
    EXPECT_EQ(run.Keys().Pending(), c.ends ? 2u : 0u);
    EXPECT_EQ(run.State().Here, c.ends ? 1 : 2);
  }
}

}  // namespace
}  // namespace fablemoor
