// The new game, the place display, the turn start, the finale and death, played
// through whole runs on the virtual screen.
#include <gtest/gtest.h>

#include "app/new_game.h"
#include "commands/turn_start.h"
#include "console/screen_console.h"
#include "display/place_display.h"
#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedKeyboard;
using testing::ScriptedRun;
using testing::TestAdventure;

// Plays small adventures built with TestAdventure and checks what appears on a virtual screen and
// what remains in GameState. Some tests call one stage directly on a state set by hand; others
// queue lines and keys in a ScriptedRun, let UntilScriptEnds play them and then read the
// transcript, the colours and the state. Object places use the same numbers throughout: above 0 a
// place, 0 nowhere, -1 carried. Random outcomes are pinned by a fixed seed, so a change in how
// often the game draws numbers can upset the tests of death.
TEST(NewGame, ObjectsStartWhereTheirFieldsSay) {
  struct Case {
    // Fields are given as text, which lets the rows try an empty field and a fraction such as
    // "2.5" next to plain numbers.
    const char* f5;
    const char* f6;
    const char* f7;
    const char* f8;
    const char* f9;
    int place;
  };
  // In the first row field 5 is 4, so the link to place 9 is not considered at all. In the linked
  // rows below 0, rule 3 has not been done: sense 0 agrees with that and gives field 7, 9, while
  // sense 1 does not and leaves field 5, -1. Rule 999 counts as no match even with sense 0, so
  // that object stays at 0 and does not go to 9.
  const Case cases[] = {
      {"4", "0", "9", "3", "1", 4},     // above 0, no bringing rule: field 5
      {"4", "7", "9", "0", "0", 0},     // brought into play by rule 7 later
      {"0", "5", "9", "0", "1", 9},     // 0 or less, no link: field 7
      {"-1", "0", "9", "3", "0", 9},    // linked, sense 0 holds at the start: field 7
      {"-1", "0", "9", "3", "1", -1},   // linked, sense 1: field 5, carried
      {"0", "2", "9", "3", "1", 0},     // linked, sense 1 and a bringing rule: nowhere
      {"", "", "", "", "", 0},          // an empty record starts nowhere
      {"2.5", "0", "", "", "", 2},      // rounded to even
      {"0", "0", "-1", "0", "", -1},    // field 7 of -1: carried
      {"0", "0", "9", "999", "0", 0},   // a link to a rule outside the table never holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.f5) + "/" + c.f6 + "/" + c.f7 + "/" + c.f8 + "/" + c.f9);
    TestAdventure adventure;
    adventure.Object(1, "thing", "THING", c.f5).Field(ObjectLine::kAppearRule, c.f6).Field(ObjectLine::kLinkPlace, c.f7).Field(ObjectLine::kLinkRule, c.f8).Field(ObjectLine::kLinkSense, c.f9);
    GameState state;
    PlaceObjectsForNewGame(*adventure.Load(), state);
    EXPECT_EQ(state.ObjectPlace[1], c.place);
  }
}

TEST(NewGame, AnEmptyPlaceOneEndsTheProgramSilently) {
  TestAdventure adventure;
  adventure.Intro({"never shown"});
  // Another place is filled in, so it is place 1 alone whose absence ends the program.
  adventure.Place(2, "elsewhere");
  ScriptedRun run(adventure, {"QUIT"});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  EXPECT_EQ(run.FindLine("never shown"), -1);
  // The title screen is still standing. Fourteen blanks from offset 22 put the word at offset 36,
  // column 37, and nothing has been printed over it.
  EXPECT_EQ(run.Screen().RowText(14).substr(22, 21), "              Loading");
}

// A game on a virtual screen whose state a test sets by hand before a display.
struct DisplayFixture {
  explicit DisplayFixture(const TestAdventure& adventure)
      : adventure_(adventure.Load()), console(screen, keyboard), game(*adventure_, console) {}
  // Returns the rows above the cursor without their trailing blanks and clears the screen, so that
  // the next call sees only what was shown since. Text on the cursor's own row is left out, which
  // is why a display must have ended its last line.
  std::string Rows() {
    std::string rows;
    for (int row = 1; row < screen.CursorRow(); ++row) {
      std::string text = screen.RowText(row);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
      // erased and only the line end is added.
      rows += text.erase(text.find_last_not_of(' ') + 1) + "\n";
    }
    screen.Clear();
    return rows;
  }
  // Members are built in the order they are declared, not in the order of the initializer list.
  // The console takes the screen and the keyboard, and the game takes the adventure and the
  // console, so these have to stay above their users.
  std::unique_ptr<const Adventure> adventure_;
  VirtualScreen screen;
  ScriptedKeyboard keyboard;
  ScreenConsole console;
  Game game;
};

TEST(PlaceDisplay, DescriptionModesAndFirstVisits) {
  TestAdventure adventure;
  // The gap in the middle shows that an empty line of the long description is skipped and does not
  // end it.
  adventure.Place(1, "a hall", {"Long one.", "", "Long three."});
  adventure.Place(2, "", {"Long of two.", "", "", "", "Long six."});  // an empty short description
  struct Case {
    int place;
    int mode;
    int visited;
    const char* rows;
  };
  // Mode 1 gives the long form on every visit, mode 2 the short form, and mode 3 the long form
  // until the place is marked 1. So place 1 in mode 3 prints two lines with mark 0 and "a hall"
  // with mark 1.
  const Case cases[] = {
      {1, 1, 0, "Long one.\nLong three.\n"}, {1, 1, 1, "Long one.\nLong three.\n"},
      {1, 2, 0, "a hall\n"},                 {1, 2, 1, "a hall\n"},
      {1, 3, 0, "Long one.\nLong three.\n"}, {1, 3, 1, "a hall\n"},
      // A loaded game may hold other marks: only 0 scores, only 1 is a visit.
      {1, 1, 2, "Long one.\nLong three.\n"}, {1, 3, 2, "Long one.\nLong three.\n"},
      // The short forms print an empty short description as an empty line.
      {2, 2, 0, "\n"},                       {2, 3, 1, "\n"},
      {2, 3, 0, "Long of two.\nLong six.\n"}, {2, 1, 1, "Long of two.\nLong six.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " mode " + std::to_string(c.mode) + " visited " +
                 std::to_string(c.visited));
    // A new fixture for each row, so the score starts from 0 and the point expected below can only
    // come from this one display.
    DisplayFixture fixture(adventure);
    fixture.game.state.Here = static_cast<std::int16_t>(c.place);
    fixture.game.state.TextMode = static_cast<std::int16_t>(c.mode);
    fixture.game.state.Visited[c.place] = static_cast<std::int16_t>(c.visited);
    EXPECT_EQ(FullPlaceDisplay(fixture.game), Stage::kTurnStart);
    EXPECT_EQ(fixture.Rows(), c.rows);
    // The place ends up marked 1 in every mode, even where only the short form was shown, and a
    // mark of 2 is replaced as well.
    EXPECT_EQ(fixture.game.state.Visited[c.place], 1);
    EXPECT_EQ(fixture.game.state.Score, c.visited == 0 ? 1 : 0);
  }
}

TEST(PlaceDisplay, RuleTextsByFlagThenObjectsInSlotOrder) {
  TestAdventure adventure;
  adventure.Place(3, "a yard", {"A yard."});
  // Both pairs of texts are set on one rule, so that changing its flag alone swaps them; the empty
  // second text prints no row.
  adventure.Rule(1, "3").Field(RuleLine::kOnText1, "on four").Field(RuleLine::kOnText2, "on five").Field(RuleLine::kOffText1, "off six").Field(RuleLine::kOffText2, "");
  adventure.Rule(2, "0", "3").Field(RuleLine::kOffText1, "second rule, by its field 3");
  adventure.Rule(3, "0", "4").Field(RuleLine::kOffText1, "field 2 of 0 is not every place");
  // The place of a rule has to match exactly, whereas the starting place of an object is rounded,
  // as "2.5" was to 2 in the new game test.
  adventure.Rule(4, "3.5").Field(RuleLine::kOffText1, "3.5 is no place");
  // Slot 9 is filled before slot 2, so a listing in the order of adding would show the spade
  // first.
  adventure.Object(9, "a spade", "SPADE", 3);
  adventure.Object(2, "a rake", "RAKE", 3);
  adventure.Object(3, "a hoe", "HOE", -1);
  DisplayFixture fixture(adventure);
  fixture.game.state.Here = -3;  // a negative place from a saved game is shown as positive
  // The fixture does not run the new game's placing of objects, so their places must be put into
  // the state here; the place given to Object alone has no effect on the display.
  fixture.game.state.ObjectPlace[9] = 3;
  fixture.game.state.ObjectPlace[2] = 3;
  fixture.game.state.ObjectPlace[3] = -1;
  FullPlaceDisplay(fixture.game);
  // The sign is corrected in the state itself and not just for the display, so later stages see 3
  // too.
  EXPECT_EQ(fixture.game.state.Here, 3);
  EXPECT_EQ(fixture.Rows(),
            "A yard.\noff six\nsecond rule, by its field 3\nThere is a rake here.\n"
            "There is a spade here.\n");
  fixture.game.state.RuleFlag[1] = 1;
  fixture.game.state.RuleFlag[2] = 2;  // a flag of neither 0 nor 1 shows nothing
  // This stage on its own prints the rule texts and the objects without the description, and
  // leaves the visit and the score alone.
  ListingStage(fixture.game);
  EXPECT_EQ(fixture.Rows(), "on four\non five\nThere is a rake here.\nThere is a spade here.\n");
}

TEST(PlaceDisplay, ALongObjectPhraseBreaksBeforeHere) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  adventure.Object(1, std::string(66, 'x'), "X", 1);
  DisplayFixture fixture(adventure);
  fixture.game.state.ObjectPlace[1] = 1;
  FullPlaceDisplay(fixture.game);
  // "There is " and the phrase fill 9 + 66 = 75 columns; " here." would need 6 more, 81 in all on
  // a row of 80. It moves to the next row as a whole and keeps its leading blank.
  EXPECT_EQ(fixture.Rows(), "A hall.\nThere is " + std::string(66, 'x') + "\n here.\n");
}

TEST(PlaceDisplay, DarkWithoutACarriedLight) {
  TestAdventure adventure;
  adventure.Place(1, "a cave", {"A cave."}).Dark("yEs");
  // Kind "b" is what makes the torch a light; the stone has no kind and serves as an ordinary
  // object.
  adventure.Object(1, "a torch", "TORCH", 1).Field(ObjectLine::kKind, "b");
  adventure.Object(2, "a stone", "STONE", 1);
  DisplayFixture fixture(adventure);
  fixture.game.state.ObjectPlace[1] = 1;  // a light lying here does not help
  FullPlaceDisplay(fixture.game);
  FullPlaceDisplay(fixture.game);
  // In the dark neither the description nor the objects are shown, so even the torch lying here is
  // not listed.
  EXPECT_EQ(fixture.Rows(), "It is dark here\nIt is dark here\n");
  EXPECT_EQ(fixture.game.state.Score, 2);  // still unvisited: each display scores again
  EXPECT_EQ(fixture.game.state.Visited[1], 0);
  // Carrying the light is enough: the same display now prints the description and at last marks
  // the place visited, which stops it from scoring again.
  fixture.game.state.ObjectPlace[1] = -1;
  FullPlaceDisplay(fixture.game);
  EXPECT_EQ(fixture.Rows(), "A cave.\n");
  EXPECT_EQ(fixture.game.state.Visited[1], 1);
}

TEST(TurnStart, SplitsTheLineIntoVerbNounAndPrefix) {
  struct Case {
    const char* line;
    const char* verb;
    const char* noun;
    const char* prefix;
  };
  const Case cases[] = {
      {"TAKE LAMP", "TAKE", "LAMP", "TAKE"}, {"NORTH", "NORTH", "", "NORT"},
      {" LAMP", "", "LAMP", "    "},        {"I", "I", "", "I   "},
      {"EXAMINE", "EXAMINE", "", "EXAM"},    {"CUT ROPE", "CUT", "ROPE", "CUT "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameState state;
    SplitCommand(state, c.line);
    EXPECT_EQ(state.Verb, c.verb);
    EXPECT_EQ(state.Noun, c.noun);
    EXPECT_EQ(state.VerbPrefix, c.prefix);
  }
}

TEST(TurnStart, PromptsReadsAgainOnEmptyLinesAndRefusesLongerCommands) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  // Blanks at the end do not count, so "xyzzy   " is a single word and reaches the search for a
  // command. Two blanks before the last word are too many, whether in the middle or at the start,
  // and the line is refused like one of four words.
  ScriptedRun run(adventure, {"", "   ", "take  lamp", "put lamp in box", "  lamp", "xyzzy   "},
                  {.title = false});
  run.UntilScriptEnds();
  const std::vector<std::string> expected = {
      "",  // the empty line after an introduction with no lines
      "A hall.",
      "",
      "What now ?",
      "",  // the line of blanks; the empty line only moved the cursor down
      "take  lamp",
      "Stick to simple one or two word commands",
      "",
      "What now ? put lamp in box",
      "Stick to simple one or two word commands",
      "",
      "What now ?   lamp",
      "Stick to simple one or two word commands",
      "",
      "What now ? xyzzy",
      "Sorry, I dont understand you.",
      "",
      "What now ?",
  };
  EXPECT_EQ(run.Transcript(), expected) << run.TranscriptText();
  const int prompt = run.Screen().FindRow("What now ? xyzzy");
  ASSERT_NE(prompt, -1);
  // The prompt with its blank takes 11 columns, so column 12 holds the first typed character.
  // Prompt, typed text and reply each have a colour of their own: 14, 11 and 15.
  EXPECT_EQ(run.Screen().At(prompt, 1).foreground, 14);
  EXPECT_EQ(run.Screen().At(prompt, 12).foreground, 11);
  EXPECT_EQ(run.Screen().At(prompt + 1, 1).foreground, 15);
}

TEST(TurnStart, TheLineEditorKeys) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  ScriptedRun run(adventure, {}, {.title = false});
  // Traced through: "ab" loses b, c makes "ac", two Lefts empty the line and the third finds
  // nothing to erase. Escape throws away "qrs", the codes 200, 127 and 7 add nothing, and x and y
  // remain.
  for (int key : std::initializer_list<int>{'a', 'b', keys::kBackspace, 'c', keys::kLeft, keys::kLeft, keys::kLeft, 'q',
                  'r', 's', keys::kEscape, 'x', 200, 127, 7, 'y', keys::kEnter})
    run.Keys().Press(key);
  // Two Lefts take p and o away, then e follows n.
  for (int key : std::initializer_list<int>{'n', 'o', 'p', keys::kLeft, keys::kLeft, 'e', keys::kEnter})
    run.Keys().Press(key);
  run.Keys().Type(std::string(300, 'z'));
  run.UntilScriptEnds();
  EXPECT_NE(run.FindLine("What now ? xy"), -1) << run.TranscriptText();
  EXPECT_NE(run.FindLine("What now ? ne"), -1) << run.TranscriptText();  // Left erases too
  // The 300 keys keep only 255 characters: 11 + 255 columns, three rows.
  const int row = run.FindLine("What now ? " + std::string(69, 'z'));
  ASSERT_NE(row, -1) << run.TranscriptText();
  EXPECT_EQ(run.Transcript()[row + 1], std::string(80, 'z'));
  EXPECT_EQ(run.Transcript()[row + 2], std::string(80, 'z'));
  EXPECT_EQ(run.Transcript()[row + 3], std::string(26, 'z'));
}

TEST(Finale, WonAtTheGoalPlaceWithTheGoalObjectAndRule) {
  struct Case {
    const char* name;
    const char* place;
    const char* object;
    const char* rule;
    bool won;
  };
  // Each row that is not won spoils one condition. A place of "1.5" does not match place 1, and
  // 121 and 201 lie one past the last object and the last rule; such numbers make the goal
  // unreachable and are not ignored the way 0 is.
  const Case cases[] = {
      {"place only", "1", "0", "0", true},
      {"place written as 1.5", "1.5", "0", "0", false},
      {"object carried", "1", "2", "0", true},
      {"object lying here", "1", "3", "0", false},
      {"object 0.4 names slot 0, which is never carried", "1", "0.4", "0", false},
      {"object outside the table", "1", "121", "0", false},
      {"rule not done", "1", "0", "4", false},
      {"rule outside the table", "1", "0", "201", false},
      {"another place", "2", "0", "0", false},
      {"empty place line", "", "0", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdventure adventure;
    // Since the place is deadly, a game that is not won shows its death at once, which gives the
    // other rows something definite to look for.
    adventure.Place(1, "a hall", {"A hall."}).Deadly();  // the finale comes before death
    // Field 5 of 0 without a link takes field 7, so the crown is carried from the start, while the
    // ring lies in place 1.
    adventure.Object(2, "a crown", "CROWN", 0).Field(ObjectLine::kLinkPlace, "-1");
    adventure.Object(3, "a ring", "RING", 1);
    adventure.Finale(c.place, c.object, c.rule, {"", "You have won!", "", "Well done."});
    ScriptedRun run(adventure, {"y"}, {.title = false});
    run.Keys().Press('k');
    EXPECT_EQ(run.UntilScriptEnds(), 0);
    const std::vector<std::string> won = {"", "A hall.",    "There is a ring here.", "", "You have won!",
                                          "Well done.", "",                      "Press any key."};
    if (c.won) {
      EXPECT_EQ(run.Transcript(), won) << run.TranscriptText();
      EXPECT_EQ(run.State().GameWon, 1);
      // The line "y" queues two keys, y and Enter, and k makes three. The finale takes the y,
      // which leaves two.
      EXPECT_EQ(run.Keys().Pending(), 2u);  // only the one key was read
    } else {
      EXPECT_NE(run.FindLine("You are dead."), -1) << run.TranscriptText();
    }
  }
}

TEST(Finale, TheTextIsBrightWhiteAndPressAnyKeyIsInTheTextColour) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."}).Exit(1, 2);
  adventure.Place(2, "a throne room", {"A throne room."});
  // Only the first and the eighth line have text. The empty ones between them print nothing, so
  // "The end." is expected on the row right after the first.
  adventure.Finale("2", "0", "0", {"You have won!", "", "", "", "", "", "", "The end."});
  // The text colour is changed before walking to the goal, because with the default colour the
  // finale's 15 could not be told from ordinary text.
  ScriptedRun run(adventure, {"*COL 4", "N"}, {.title = false});
  run.Keys().Press('k');
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const VirtualScreen& screen = run.Screen();
  const int room = screen.FindRow("A throne room.");
  ASSERT_NE(room, -1) << screen.Dump();
  EXPECT_EQ(screen.RowText(room + 2).substr(0, 13), "You have won!") << screen.Dump();
  EXPECT_EQ(screen.RowText(room + 3).substr(0, 8), "The end.") << screen.Dump();  // line 11
  EXPECT_EQ(screen.RowText(room + 5).substr(0, 14), "Press any key.") << screen.Dump();
  EXPECT_EQ(screen.At(room, 1).foreground, 4);
  EXPECT_EQ(screen.At(room + 2, 1).foreground, 15);
  EXPECT_EQ(screen.At(room + 3, 1).foreground, 15);
  EXPECT_EQ(screen.At(room + 5, 1).foreground, 4);
}

// Place 200, object 120 and rule 200, the last slot of each table, in play.
TEST(LastSlots, ThePlaceObjectAndRuleInTheLastSlotsPlay) {
  TestAdventure adventure;
  // Direction 1 is the N and direction 3 the S of the steps below.
  adventure.Place(1, "a hall", {"A hall."}).Exit(1, 200);
  adventure.Place(200, "at the end", {"The end of the world."}).Exit(3, 1).Hints("Pull it.", "");
  adventure.Object(120, "a golden chain", "CHAIN", 200).Field(ObjectLine::kExamine1, "It glitters.");
  // The rule needs object 120 to be carried, hence the same PULL CHAIN is refused before TAKE
  // CHAIN and answered after it. Once done, its flag swaps the off text for the on text in LOOK.
  adventure.Rule(200, "200").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "CHAIN").Field(RuleLine::kNeeds, "120").Field(RuleLine::kReply1, "Ding.")
      .Field(RuleLine::kRefusal1, "You need to hold it.")
      .Field(RuleLine::kOffText1, "A bell hangs here.").Field(RuleLine::kOnText1, "The bell still rings.");
  // The steps build on each other and cannot be reordered: the score of 12 includes one point for
  // the first visit to each of the two places, and the rest was earned by the commands before it.
  const std::vector<testing::Step> steps = {
      {"N", {"The end of the world.", "A bell hangs here.", "There is a golden chain here."}},
      {"EXAMINE CHAIN", {"It glitters."}},
      {"PULL CHAIN", {"You need to hold it."}},
      {"TAKE CHAIN", {"Ok."}},
      {"PULL CHAIN", {"Ding."}},
      {"HELP", {"Pull it.", ""}},
      {"LOOK", {"You are at the end", "The bell still rings."}},
      {"SCORE", {"You score is 12 points."}},
      {"S", {"A hall."}},
  };
  const GameState state = testing::PlaySteps(adventure, steps);
  // The chain is still carried after the walk back to place 1: -1 goes with the player and is not
  // tied to the place where it was taken.
  EXPECT_EQ(state.ObjectPlace[120], -1);
  EXPECT_EQ(state.RuleFlag[200], 1);
  EXPECT_EQ(state.Visited[200], 1);
  EXPECT_EQ(state.Here, 1);
}

TEST(Death, ResurrectionLeavesBelongingsWhereThePlayerCameFrom) {
  // Place 1 is safe; its exit north would need the commands; instead the player
  // starts in a deadly place 1 and has never moved, so carried objects leave play.
  TestAdventure adventure;
  adventure.Place(1, "a pit", {"A pit of snakes."}).Deadly("yes");
  adventure.Object(1, "a bag", "BAG", -1).Field(ObjectLine::kLinkPlace, "-1");  // starts carried
  // Seed 1 draws 0.417 first: above 0.4, the resurrection succeeds.
  ScriptedRun run(adventure, {"maybe", " y", "Yes please"}, {.seed = 1, .title = false});
  run.UntilScriptEnds();
  const std::vector<std::string> rows = run.Transcript();
  // Neither "maybe" nor " y" counts as an answer, the second because of its leading blank, and
  // each brings back the whole death message. "Yes please" is accepted by its beginning. The
  // revived player stands in the same pit and dies again at once, so the question comes a fourth
  // time.
  const std::vector<std::string> expected = {
      "", "A pit of snakes.", "", "You are dead.", "", "Do you wish me to try and resurrect you ?",
      "maybe", "", "You are dead.", "", "Do you wish me to try and resurrect you ?", " y", "",
      "You are dead.", "", "Do you wish me to try and resurrect you ?", "Yes please",
      "You enter into a swirling vortex and after a while the mists begin to clear",
      "A pit of snakes.", "", "You are dead.", "", "Do you wish me to try and resurrect you ?"};
  EXPECT_EQ(rows, expected) << run.TranscriptText();
  EXPECT_EQ(run.State().ObjectPlace[1], 0);
  EXPECT_EQ(run.Screen().At(run.Screen().FindRow("You are dead."), 1).foreground, 14);
}

TEST(Death, AFailedResurrectionOffersANewGameThatKeepsVisitedPlaces) {
  TestAdventure adventure;
  adventure.Intro({"Welcome."});
  adventure.Place(1, "a pit", {"A pit of snakes."}).Deadly();
  // Seed 5 draws 0.222 first: the resurrection fails.
  ScriptedRun run(adventure, {"y", "what", "Y", "n", "N"}, {.seed = 5, .title = false});
  EXPECT_EQ(run.UntilScriptEnds(), 0);
  const std::vector<std::string> rows = run.Transcript();
  // The row of the failure splits the transcript; what follows belongs to the play-again question
  // and the second game.
  const int sorry = run.FindLine("Sorry, but I am unable to revive you.");
  ASSERT_NE(sorry, -1) << run.TranscriptText();
  const std::vector<std::string> after(rows.begin() + sorry, rows.end());
  // An answer that is neither yes nor no repeats the question, here after "what".
  const std::vector<std::string> expected = {
      "Sorry, but I am unable to revive you.", "", "Do you wish to play again ?", "", "what", "",
      "Do you wish to play again ?", "", "Y"};
  // Must stop the test when rows are missing, since the next line takes nine of them through
  // iterators without a check of its own.
  ASSERT_GE(after.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 9), expected);
  // The new game shows the introduction again on a cleared screen, and place 1
  // no longer scores: it was visited in the first game.
  EXPECT_EQ(run.Screen().RowText(1).substr(0, 8), "Welcome.");
  // The mark of place 1 outlives the first game, and a point is given only for a mark of 0, so the
  // second game's score stays at 0.
  EXPECT_EQ(run.State().Score, 0);
  EXPECT_EQ(run.State().Visited[1], 1);
  // Answering n to the resurrection goes straight to the play-again question.
  const int last_dead = run.FindLine("Do you wish me to try and resurrect you ?", sorry);
  ASSERT_NE(last_dead, -1);
  EXPECT_EQ(rows[last_dead + 1], "n");
  EXPECT_EQ(rows[last_dead + 3], "Do you wish to play again ?");
}

}  // namespace
}  // namespace fablemoor
