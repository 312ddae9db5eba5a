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
// prompt, a keep once the command has been read and its turn is over. Each
// command's state is told apart by its score.
class Ring {
 public:
  // One command read at a prompt where the score was `score`, which it changed.
  void Command(int score) {
    Prompt(score);
    ++read_;
    game.state.Score = static_cast<std::int16_t>(score + 1000);
    history.KeepIfChanged(game, read_);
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

TEST(HotKeyActionsUndoHistory, KeepsTheLastHundredCommandsNewestFirst) {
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
TEST(HotKeyActionsUndoHistory, AMarkNotYetKeptLeavesTheOldestInPlace) {
  for (const int commands : {100, 101, 150}) {
    SCOPED_TRACE(commands);
    Ring ring;
    for (int k = 0; k < commands; ++k) ring.Command(k);
    ring.Prompt(999);
    EXPECT_EQ(ring.UndoAll(), Descending(commands - 1, commands - 100));
  }
}

TEST(HotKeyActionsUndoHistory, KeepsAMarkOnlyOnceAndOnlyAfterACommandWasRead) {
  Ring ring;
  ring.Command(10);
  ring.Prompt(11);
  ring.game.state.Score = 50;
  ring.history.KeepIfChanged(ring.game, ring.Read());  // no command read since the mark
  ring.Prompt(12);                                     // the prompt shown again: this mark counts
  ring.game.state.Score = 51;
  ring.history.KeepIfChanged(ring.game, ring.Read() + 1);
  ring.history.KeepIfChanged(ring.game, ring.Read() + 2);  // the mark was kept already
  EXPECT_EQ(ring.UndoAll(), (std::vector<int>{12, 10}));
  // Without a mark nothing is kept.
  Ring unmarked;
  unmarked.game.state.Score = 3;
  unmarked.history.KeepIfChanged(unmarked.game, 5);
  EXPECT_EQ(unmarked.UndoAll(), std::vector<int>{});
}

// A command after which every value of the play state is as it was is no
// step; a change anywhere in the state is one, and names its command.
TEST(HotKeyActionsUndoHistory, KeepsOnlyCommandsThatChangedTheState) {
  const auto change = [](PlayState& state, int which) {
    switch (which) {
      case 0:
        break;  // nothing changed
      case 1:
        state.Visited[200] = 1;
        break;
      case 2:
        state.HaveLight = 1;
        break;
      case 3:
        state.ObjectPlace[0] = 7;  // even a value the game never uses
        break;
    }
  };
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    Ring ring;
    ring.Prompt(4);
    ring.game.state.InputLine = "TAKE LAMP";
    change(ring.game.state, which);
    ring.history.KeepIfChanged(ring.game, ring.Read() + 1);
    const std::string* command = ring.history.Undo(ring.game);
    if (which == 0) {
      EXPECT_EQ(command, nullptr);
    } else {
      ASSERT_NE(command, nullptr);
      EXPECT_EQ(*command, "TAKE LAMP");
      EXPECT_TRUE(SamePlayState(ring.game.state, PlayState{.Score = 4}));
    }
  }
}

TEST(HotKeyActionsUndoHistory, AnUndoDropsTheMarkAndTheRingGoesOnAfterIt) {
  Ring ring;
  for (int k = 0; k < 5; ++k) ring.Command(k);
  ring.Prompt(5);
  ASSERT_TRUE(ring.history.Undo(ring.game));
  EXPECT_EQ(ring.game.state.Score, 4);
  ring.game.state.Score = 77;
  ring.history.KeepIfChanged(ring.game, ring.Read() + 1);  // the mark before the undo is not kept
  for (int k = 20; k < 23; ++k) ring.Command(k);
  EXPECT_EQ(ring.UndoAll(), (std::vector<int>{22, 21, 20, 3, 2, 1, 0}));
}

TEST(HotKeyActionsUndoHistory, AfterClearNothingOfTheOldGameComesBack) {
  for (const int commands : {3, 100, 130}) {
    SCOPED_TRACE(commands);
    Ring ring;
    for (int k = 0; k < commands; ++k) ring.Command(k);
    ring.Prompt(999);
    ring.history.Clear();
    ring.game.state.Score = 77;
    ring.history.KeepIfChanged(ring.game, ring.Read() + 1);  // the mark went with the game
    EXPECT_FALSE(ring.history.Undo(ring.game));
    for (int k = 500; k < 503; ++k) ring.Command(k);
    EXPECT_EQ(ring.UndoAll(), (std::vector<int>{502, 501, 500}));
  }
}

// Undo puts back what play changes and leaves the command's words alone.
TEST(HotKeyActionsUndoHistory, UndoPutsBackThePlayStateOnly) {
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

TEST(HotKeyActions, UndoTakesBackOneCommandAtATimeAndShowsThePlace) {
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
  int undone = -1;
  for (const char* row :
       {"Undone: *COLOUR 12.", "Undone: *TEXT 2.", "Undone: DROP LAMP.", "Undone: N."}) {
    undone = run.FindLine(row, undone + 1);
    ASSERT_NE(undone, -1) << row << "\n" << run.TranscriptText();
  }
  EXPECT_NE(run.FindLine("A hall.", undone), -1) << run.TranscriptText();
}

TEST(HotKeyActions, UndoGoesBackAHundredCommandsAtMostAndKeepsWorkingAfterThat) {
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
    undone += row.starts_with("Undone: ");
    nothing += row == "Nothing to undo.";
  }
  EXPECT_EQ(undone, 101) << run.TranscriptText();
  EXPECT_EQ(nothing, 1) << run.TranscriptText();
}

TEST(HotKeyActions, UndoWithNothingToUndoSaysSoAndANewGameForgetsTheOldOne) {
  ScriptedRun run(Hall(), {});
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Type("N");
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Press('n');  // declined: play goes on
  run.Keys().Press(keys::kHotNewGame);
  run.Keys().Press('y');
  run.Keys().Press(keys::kHotUndo);  // the new game has no command to undo
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().Visited[2], 1);  // the new game keeps the marks, as playing again does
  const std::vector<std::string> rows = run.Transcript();
  const int first = run.FindLine("Nothing to undo.");
  const int question = run.FindLine("Start a new game (Y/N) ? n", first);
  const int again = run.FindLine("Start a new game (Y/N) ? y", question);
  ASSERT_NE(first, -1) << run.TranscriptText();
  ASSERT_NE(question, -1) << run.TranscriptText();
  ASSERT_NE(again, -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("Welcome.", again), -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("Nothing to undo.", again), -1) << run.TranscriptText();
}

// A command that leaves the game state exactly as it was is no step: undo
// goes past it to the command before, and names that one.
// The lamp also as a light, whose taking the turn start's light check notices
// only at the next prompt.
TEST(HotKeyActions, UndoSkipsCommandsThatChangedNothing) {
  const char* unchanged[] = {"FROBNICATE", "INVENTORY", "LOOK", "TAKE STATUE", "W", "SCORE"};
  const TestAdventure unlit = Hall();
  TestAdventure lit = Hall();
  lit.Object(1, "a lamp", "LAMP", 1).Field(ObjectLine::kKind, "B");
  const TestAdventure* adventures[] = {&unlit, &lit};
  for (const char* command : unchanged)
    for (const TestAdventure* adventure : adventures) {
      SCOPED_TRACE(command);
      SCOPED_TRACE(adventure == &lit ? "a light" : "no light");
      ScriptedRun run(*adventure, {"TAKE LAMP", command});
      run.Keys().Press(keys::kHotUndo);
      run.Keys().Press(keys::kHotUndo);
      run.UntilScriptEnds();
      EXPECT_EQ(run.State().ObjectPlace[1], 1);  // the take went with the first undo
      const int undone = run.FindLine("Undone: TAKE LAMP.");
      ASSERT_NE(undone, -1) << run.TranscriptText();
      EXPECT_NE(run.FindLine("Nothing to undo.", undone), -1) << run.TranscriptText();
    }
}

// In a dark place every full display gives a point; the display after an
// undo is no visit, so the score is the one before the command taken back.
TEST(HotKeyActions, UndoInADarkPlaceGivesNoPoint) {
  TestAdventure adventure = Hall();
  adventure.Place(2, "in the cellar", {"A cellar."}).Exit(3, 1).Dark();
  testing::TempDirectory directory;
  const std::string name = adventure.Write(directory.Path(), "HALL");
  const testing::PlayerOutcome outcome = testing::RunPlayer(
      "--plain --seed 1 " + name, "n\nscore\n\\u\nscore\n\\u\nscore\n\\u\nscore\n\\u\nscore\n");
  std::vector<std::string> scores;
  for (std::size_t at = outcome.out.find("You score is "); at != std::string::npos;
       at = outcome.out.find("You score is ", at + 1))
    scores.push_back(outcome.out.substr(at + 13, outcome.out.find(' ', at + 13) - at - 13));
  EXPECT_EQ(scores, (std::vector<std::string>{"2", "1", "1", "1", "1"})) << outcome.out;
  EXPECT_NE(outcome.out.find("Undone: N.\nA hall."), std::string::npos) << outcome.out;
}

// A move shows the new place after its command: still one command for undo.
TEST(HotKeyActions, EachUndoOfAMoveTakesBackOneCommand) {
  ScriptedRun run(Hall(), {"TAKE LAMP", "N", "S"});
  run.Keys().Press(keys::kHotUndo);
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().Visited[2], 0);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);  // the lamp taken before the moves
}

// A command abandoned by a failure (once LOAD has armed the trap) is a step
// when it changed the game before the failure, else none: the undo after it
// takes back the take in the first case, the colour in the second.
TEST(HotKeyActions, UndoAfterAnAbandonedCommandTakesBackWhatItChanged) {
  for (const bool changes : {true, false}) {
    SCOPED_TRACE(changes);
    TestAdventure adventure = Hall();
    // A required object past 16 bits fails before the action changes
    // anything; a result object past 16 bits fails once the rule's flag is set.
    adventure.Rule(1, "0")
        .Field(RuleLine::kVerb, "mend")
        .Field(RuleLine::kNoun, "kit")
        .Field(changes ? RuleLine::kResult : RuleLine::kNeeds, "99999");
    ScriptedRun run(adventure, {"LOAD NOSUCHGAME", "*COLOUR 3", "MEND KIT"});
    run.Keys().Press(keys::kHotUndo);
    run.UntilScriptEnds();
    EXPECT_EQ(run.State().TextColour, changes ? 3 : 15) << run.TranscriptText();
    EXPECT_NE(run.FindLine(changes ? "Undone: MEND KIT." : "Undone: *COLOUR 3."), -1)
        << run.TranscriptText();
  }
}

// The place shown after an undo is in the text colour the undo brought back.
TEST(HotKeyActions, ThePlaceShownAfterUndoIsInTheRestoredTextColour) {
  ScriptedRun run(Hall(), {"*COLOUR 3", "*COLOUR 12"});
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  const VirtualScreen& screen = run.Screen();
  int last = -1;
  for (int row = 1; row <= ScreenRows; ++row)
    if (screen.RowText(row).starts_with("A hall.")) last = row;
  ASSERT_GT(last, screen.FindRow("Undone: *COLOUR 12.")) << screen.Dump();
  EXPECT_EQ(screen.At(last, 1).foreground, 3);
}

// Undo goes back at most a hundred commands: of 101, the first stays.
TEST(HotKeyActions, UndoGoesBackAHundredCommandsAtMost) {
  std::vector<std::string> script = {"*COLOUR 3"};
  for (int k = 0; k < 100; ++k) script.push_back(k % 2 == 0 ? "*COLOUR 9" : "*COLOUR 10");
  ScriptedRun run(Hall(), script);
  for (int k = 0; k < 101; ++k) run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().TextColour, 3);
  const int last_undone = run.FindLine("Nothing to undo.");
  ASSERT_NE(last_undone, -1) << run.TranscriptText();
  EXPECT_EQ(run.FindLine("Nothing to undo.", last_undone + 1), -1);
}

TEST(HotKeyActions, UndoAtTheResurrectionQuestionTakesBackTheFatalMove) {
  ScriptedRun run(Hall(), {"TAKE LAMP", "E"});
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 1);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);
  EXPECT_EQ(run.State().Visited[3], 0);
  EXPECT_NE(run.FindLine("Do you wish me to try and resurrect you ?"), -1);
  EXPECT_NE(run.FindLine("Undone: E."), -1) << run.TranscriptText();
}

TEST(HotKeyActions, UndoBringsBackWhatALoadReplaced) {
  ScriptedRun run(Hall(), {"SAVE ONE", "TAKE LAMP", "N", "LOAD ONE"});
  testing::InDirectory in_directory(run.Directory());  // the save lands beside the adventure
  run.Keys().Press(keys::kHotUndo);
  run.UntilScriptEnds();
  EXPECT_EQ(run.State().Here, 2);
  EXPECT_EQ(run.State().ObjectPlace[1], -1);
}

TEST(HotKeyActions, EndAfterConfirmationReadsNothingMoreAndTheListNamesEveryKey) {
  ScriptedRun run(Hall(), {});
  run.Keys().Press(keys::kHotHelp);
  run.Keys().Press(keys::kHotExit);
  run.Keys().Press('N');
  run.Keys().Press(keys::kHotExit);
  run.Keys().Press('Y');  // one key, no Enter
  run.Keys().Type("LOOK");
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.Keys().Pending(), 5u);  // LOOK and Enter were never read
  for (const char* row : {"  Alt-U  \\u   undo the last command", "  Alt-N  \\n   start a new game",
                          "  Alt-X  \\x   end the program", "  Alt-H  \\h   this list",
                          "  Alt-T  \\t   a hint: the next command of a way to win",
                          "  Alt-W  \\w   dead-end warnings on or off"})
    EXPECT_NE(run.FindLine(row), -1) << row << "\n" << run.TranscriptText();
  EXPECT_NE(run.FindLine("End the program (Y/N) ? Y"), -1) << run.TranscriptText();
}

TEST(HotKeyActions, PlainModeLinesActAndADoubleBackslashReachesTheGame) {
  testing::TempDirectory directory;
  const std::string name = Hall().Write(directory.Path(), "HALL");
  const testing::PlayerOutcome outcome =
      testing::RunPlayer("--plain --seed 1 " + name, "n\n\\u\n\\\\n\n\\x\ny\nlook\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Welcome.\n\nA hall.\nThere is a lamp here.\n\nWhat now ? n\nA cellar.\n\n"
            "What now ? \\u\nUndone: N.\nA hall.\nThere is a lamp here.\n\n"
            "What now ? \\\\n\nSorry, I dont understand you.\n\n"
            "What now ? \\x\nEnd the program (Y/N) ? y\n");
}

// Only a line whose first character is the backslash is a hot key; a line
// that starts with a blank is the game's, backslashes and all, and the game
// reads it as it always has (an empty verb).
TEST(HotKeyActions, APlainLineStartingWithABlankIsNoHotKey) {
  testing::TempDirectory directory;
  const std::string name = Hall().Write(directory.Path(), "HALL");
  const testing::PlayerOutcome with_blank =
      testing::RunPlayer("--plain --seed 1 " + name, "n\n \\u\n \\\\LOOK\n");
  EXPECT_EQ(with_blank.status, 0);
  EXPECT_EQ(with_blank.out,
            "Welcome.\n\nA hall.\nThere is a lamp here.\n\nWhat now ? n\nA cellar.\n\n"
            "What now ?  \\u\nI don't know how to  \\u.\n\n"
            "What now ?  \\\\LOOK\nI don't know how to  \\\\look.\n\nWhat now ? ");
}

// The list of keys, an undo with nothing to undo, a refused end and a
// refused new game go back to the question that was being asked: the place
// is not shown again.
TEST(HotKeyActions, TheListAndARefusalGoBackToTheSamePrompt) {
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
            "  Alt-W  \\w   dead-end warnings on or off\n"
            "  Up, Down     earlier command lines\n"
            "  PgUp, PgDn   text that scrolled away\n"
            "\nWhat now ? \\x\nEnd the program (Y/N) ? n\n"
            "\nWhat now ? \\n\nStart a new game (Y/N) ? no\n"
            "\nWhat now ? \\x\nEnd the program (Y/N) ? y\n");
}

// The questions of the end and new-game keys take one key: Y or y is yes,
// any other key no, and the keys after it go to the game. In plain mode the
// answer is a line, yes when its first character is Y or y.
TEST(HotKeyActions, TheEndQuestionTakesOneKey) {
  struct Case {
    int key;
    bool ends;
  };
  const Case keyed[] = {{'y', true},  {'Y', true},  {'n', false},
                        {' ', false}, {'x', false}, {keys::kEnter, false}};
  for (const Case& c : keyed) {
    SCOPED_TRACE(c.key);
    ScriptedRun run(Hall(), {}, {.title = false});
    run.Keys().Press(keys::kHotExit);
    run.Keys().Press(c.key);
    run.Keys().Type("N");
    EXPECT_EQ(run.UntilScriptEnds(), 0);
    EXPECT_EQ(run.Keys().Pending(), c.ends ? 2u : 0u);
    EXPECT_EQ(run.State().Here, c.ends ? 1 : 2);
  }
  struct LineCase {
    const char* answer;
    bool ends;
  };
  const LineCase lined[] = {{"y", true},    {"Yes please", true}, {"", false},
                            {"  y", false}, {"n", false},         {"-y", false}};
  testing::TempDirectory directory;
  const std::string name = Hall().Write(directory.Path(), "HALL");
  for (const LineCase& c : lined) {
    SCOPED_TRACE(c.answer);
    const testing::PlayerOutcome outcome =
        testing::RunPlayer("--plain --seed 1 " + name, std::string("\\x\n") + c.answer + "\nn\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.find("A cellar.") == std::string::npos, c.ends) << outcome.out;
  }
}

// A hall with the way out east, where the game is won, and a cave down from
// it with no way out: going down loses the game.
TestAdventure Cave() {
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "in the hall", {"A hall."}).Exit(5, 2).Exit(10, 3);
  adventure.Place(2, "outside", {"Outside."});
  adventure.Place(3, "in a cave", {"A cave."});
  adventure.Finale("2", "0", "0", {"You made it out."});
  return adventure;
}

// The warning key switches the warning from the next command on, naming the
// face's undo; the option only sets where it starts. Each run goes down,
// undoes, switches, and does that again, then goes down a third time.
TEST(HotKeyActions, TheWarningKeySwitchesTheDeadEndWarning) {
  const std::string warning = "Warning: this game can no longer be won; Alt-U undoes that command.";
  const std::string cave = "A cave.", undone = "Undone: D.", on = "Dead-end warnings on.",
                    off = "Dead-end warnings off.";
  struct Case {
    bool option;
    std::vector<std::string> rows;  // the rows of note, in order
  };
  const Case cases[] = {
      {false, {cave, undone, on, cave, warning, undone, off, cave}},
      {true, {cave, warning, undone, off, cave, undone, on, cave, warning}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ScriptedRun run(Cave(), {}, {.title = false, .warn_dead_ends = c.option});
    for (int round = 0; round < 2; ++round) {
      run.Keys().Type("D");
      run.Keys().Press(keys::kHotUndo);
      run.Keys().Press(keys::kHotWarnings);
    }
    run.Keys().Type("D");
    run.UntilScriptEnds();
    std::vector<std::string> seen;
    for (const std::string& row : run.Transcript())
      if (row == cave || row == undone || row.starts_with("Warning") || row.starts_with("Dead"))
        seen.push_back(row);
    EXPECT_EQ(seen, c.rows) << run.TranscriptText();
  }
}

// The hint and warning keys change neither the game nor what undo takes
// back: with nothing to undo there is still nothing, and after one command
// one undo takes exactly that back; the game ends as it would without them.
TEST(HotKeyActions, TheHintAndWarningKeysChangeNothing) {
  const auto play = [](bool around) {
    auto run = std::make_unique<ScriptedRun>(Cave(), std::vector<std::string>{},
                                             testing::RunOptions{.title = false});
    const auto keys_around = [&] {
      if (!around) return;
      for (int key : {keys::kHotHint, keys::kHotWarnings, keys::kHotHint, keys::kHotWarnings})
        run->Keys().Press(key);
    };
    keys_around();
    run->Keys().Press(keys::kHotUndo);
    run->Keys().Type("D");
    keys_around();
    run->Keys().Press(keys::kHotUndo);
    run->Keys().Press(keys::kHotUndo);
    run->Keys().Type("D");
    keys_around();
    run->UntilScriptEnds();
    return run;
  };
  const auto quiet = play(false);
  const auto around = play(true);
  EXPECT_TRUE(SamePlayState(quiet->State(), around->State()));
  for (const auto* run : {quiet.get(), around.get()}) {
    const int nothing = run->FindLine("Nothing to undo.");
    ASSERT_NE(nothing, -1) << run->TranscriptText();
    const int undone = run->FindLine("Undone: D.", nothing);
    ASSERT_NE(undone, -1) << run->TranscriptText();
    EXPECT_NE(run->FindLine("Nothing to undo.", undone), -1) << run->TranscriptText();
  }
  EXPECT_NE(around->FindLine("Hint: EAST"), -1) << around->TranscriptText();
  EXPECT_NE(
      around->FindLine("Hint: this game can no longer be won; undo takes back the last command."),
      -1)
      << around->TranscriptText();
}

// In plain mode the warning names the line \u, and the line \w (either case)
// switches it; with it off the output is what it always was.
TEST(HotKeyActions, PlainModeWarnsNamingTheUndoLine) {
  testing::TempDirectory directory;
  const std::string name = Cave().Write(directory.Path(), "CAVE");
  const testing::PlayerOutcome outcome =
      testing::RunPlayer("--plain --seed 1 " + name, "d\n\\u\n\\w\nd\n\\u\n\\W\nd\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "Welcome.\n\nA hall.\n\nWhat now ? d\nA cave.\n\n"
            "What now ? \\u\nUndone: D.\nA hall.\n\n"
            "What now ? \\w\nDead-end warnings on.\n\n"
            "What now ? d\nA cave.\n"
            "Warning: this game can no longer be won; \\u undoes that command.\n\n"
            "What now ? \\u\nUndone: D.\nA hall.\n\n"
            "What now ? \\W\nDead-end warnings off.\n\n"
            "What now ? d\nA cave.\n\nWhat now ? ");
}

}  // namespace
}  // namespace fablemoor
