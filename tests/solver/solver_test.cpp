// The solver on small adventures whose whole space it explores (a gated exit,
// a dark corridor, a dead end, a deadly pit, one that cannot be won), the
// routes it finds replayed by the player with different seeds, its verdicts
// and routes checked against a plain search that keeps every state whole,
// and the demo solved by the built tool.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

#include "authoring/analysis/solve_report.h"
#include "authoring/tool/database_tool.h"
#include "database/adventure_loader.h"
#include "player_process.h"
#include "reference_solver.h"
#include "scripted_run.h"
#include "test_adventure.h"
#include "tool_run.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::ReadFile;
using fablemoor::testing::RunPlayer;
using fablemoor::testing::ScriptedRun;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::TestAdventure;

constexpr int kNorth = 1, kNorthwest = 2, kSouth = 3, kEast = 5, kWest = 7, kDown = 10, kJump = 12;
const std::vector<std::string> kFinale = {"You made it out.", "The end."};

// Hall (1) -east-> yard (2), open once the door is unlocked with the key;
// eating the sugar key before that loses the game; north of the hall is a
// deadly pit.
TestAdventure DeadEndAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, "2", "1", "1").Exit(kNorth, 3);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "in a pit.").Deadly();
  adventure.Object(1, "a sugar key", "KEY", 1).Field(ObjectLine::kKind, "A");
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "UNLOCK")
      .Field(RuleLine::kNoun, "DOOR")
      .Field(RuleLine::kNeeds, "1")
      .Field(RuleLine::kReply1, "Click.");
  adventure.Finale("2", "0", "0", kFinale);
  return adventure;
}

// Hall (1) -east-> dark corridor (2) -east-> door (3), where the exit out (4)
// opens with the rule PULL LEVER; the lamp lies in the hall.
TestAdventure GatedAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in a dark corridor.").Exit(kEast, 3).Exit(kWest, 1).Dark();
  adventure.Place(3, "at the door.").Exit(kWest, 2).Exit(kSouth, "4", "1", "1");
  adventure.Place(4, "outside.");
  adventure.Object(1, "a lamp", "LAMP", 1).Field(ObjectLine::kKind, "B");
  adventure.Rule(1, "3")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kReply1, "The door opens.");
  adventure.Finale("4", "0", "1", kFinale);
  return adventure;
}

// The finale's place 3 has no way in.
TestAdventure UnwinnableAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "in the garden.");
  adventure.Object(1, "a stone", "STONE", 2);
  adventure.Finale("3", "0", "0", kFinale);
  return adventure;
}

// Plays the route in the whole program on the virtual screen; true when the
// finale's last line is shown.
bool PlayerWins(const TestAdventure& adventure, const std::vector<std::string>& route,
                std::uint32_t seed) {
  ScriptedRun run(adventure, route, {.seed = seed, .title = false});
  run.UntilScriptEnds();
  return run.FindLine(kFinale.back()) >= 0;
}

TEST(Solver, FindsTheShortestRouteThroughAGateAndAroundTheDark) {
  const TestAdventure adventure = GatedAdventure();
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  EXPECT_TRUE(result.complete);
  EXPECT_FALSE(result.second_pass);
  const std::vector<std::string> expected = {"take lamp", "east", "east", "pull lever", "south"};
  EXPECT_EQ(result.route, expected);
  EXPECT_TRUE(result.route_sure);
  EXPECT_EQ(result.start, Verdict::kSure);
  // Moving on from the corridor without the lamp rests on chance, and each
  // outcome is followed: the way on (the door), or a death and either a
  // resurrection in the hall or the end of the game.
  EXPECT_GT(result.chance_steps, 0u);
  EXPECT_GT(result.game_overs, 0u);
  // So the corridor without the lamp is no dead end: the player gets on by
  // luck. The first state of luck is the corridor entered at once.
  EXPECT_TRUE(result.dead_ends.empty());
  EXPECT_EQ(result.dead_end_states, 0u);
  EXPECT_GT(result.lucky_states, 0u);
  ASSERT_TRUE(result.lucky_found);
  EXPECT_EQ(result.lucky_route, std::vector<std::string>{"east"});
  for (const std::uint32_t seed : {1u, 2u, 4000000000u})
    EXPECT_TRUE(PlayerWins(adventure, result.route, seed));
  EXPECT_TRUE(ReplayWins(*adventure.Load(), result.route));
  EXPECT_FALSE(ReplayWins(*adventure.Load(), {"east", "east", "pull lever", "south"}));
}

TEST(Solver, ListsTheDeadEndWithWhatWasLost) {
  const TestAdventure adventure = DeadEndAdventure();
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.route, (std::vector<std::string>{"take key", "unlock door", "east"}));
  EXPECT_TRUE(PlayerWins(adventure, result.route, 9));
  EXPECT_GT(result.death_states, 0u);  // the pit
  // Eating the key before the door is open: one state (the key gone, the
  // player in the hall, the door locked).
  ASSERT_EQ(result.dead_ends.size(), 1u);
  EXPECT_EQ(result.dead_end_states, 1u);
  const DeadEnd& dead_end = result.dead_ends[0];
  EXPECT_EQ(dead_end.route, (std::vector<std::string>{"take key", "eat key"}));
  ASSERT_EQ(dead_end.lost.size(), 1u);
  EXPECT_EQ(dead_end.lost[0].what, StateChange::What::kObject);
  EXPECT_EQ(dead_end.lost[0].slot, 1);
  EXPECT_EQ(dead_end.lost[0].before, Carried);
  EXPECT_EQ(dead_end.lost[0].after, Nowhere);
}

TEST(Solver, SaysWhatAnUnwinnableAdventureNeverReaches) {
  const SolveResult result = Solve(*UnwinnableAdventure().Load());
  EXPECT_FALSE(result.won);
  EXPECT_TRUE(result.complete);
  // The player in the hall or the yard, one part of the map walked freely:
  // one state. The stone is inert (nothing needs it), so taking it is never
  // tried and where it lies is not kept.
  EXPECT_EQ(result.states, 1u);
  EXPECT_EQ(result.reductions.inert_objects, 1);
  EXPECT_EQ(result.start, Verdict::kLost);
  EXPECT_TRUE(result.place_reached[1] && result.place_reached[2]);
  EXPECT_FALSE(result.place_reached[3]);
  EXPECT_TRUE(result.object_met[1]);  // it lies in the yard, where the player goes
  // Every state is lost; ways into dead ends are looked for only where the
  // game can be won.
  EXPECT_EQ(result.dead_end_states, 1u);
  EXPECT_TRUE(result.dead_ends.empty());
}

// An object that cannot be taken is met where it stands, if the player gets there.
TEST(Solver, AnObjectIsMetWhereThePlayerStandsBesideIt) {
  TestAdventure adventure = UnwinnableAdventure();
  adventure.Object(2, "a statue", "STATUE", "0").Field(ObjectLine::kLinkPlace, "2");
  adventure.Object(3, "a fountain", "FOUNTAIN", "0").Field(ObjectLine::kLinkPlace, "3");
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.complete);
  EXPECT_TRUE(result.object_met[2]);
  EXPECT_FALSE(result.object_met[3]);
}

TEST(Solver, TheBudgetStopsTheSearchAndTheReportSaysSo) {
  const std::unique_ptr<const Adventure> adventure = DeadEndAdventure().Load();
  SolveOptions options;
  options.max_states = 2;
  const SolveResult result = Solve(*adventure, options);
  EXPECT_FALSE(result.won);
  EXPECT_FALSE(result.complete);
  EXPECT_TRUE(result.dead_ends.empty());
}

TEST(Solver, WhenTheFirstSearchRunsOutASearchWithoutDropFindsTheRoute) {
  const std::unique_ptr<const Adventure> adventure = GatedAdventure().Load();
  SolveOptions options;
  options.full_states = 4;
  const SolveResult result = Solve(*adventure, options);
  ASSERT_TRUE(result.won);
  EXPECT_TRUE(result.second_pass);
  EXPECT_TRUE(result.without_drop);
  EXPECT_FALSE(result.complete);
  EXPECT_TRUE(result.dead_ends.empty());
  EXPECT_EQ(result.route,
            (std::vector<std::string>{"take lamp", "east", "east", "pull lever", "south"}));
  // Moves out of the dark corridor without the lamp rest on chance; the
  // search that never drops follows none: east, west and one for the
  // thirteen directions that lead nowhere, all alike there.
  EXPECT_EQ(result.random_steps, 3u);
  EXPECT_GT(result.chance_steps, 0u);  // the first search followed them
  // The first search expanded every state up to one command from the new
  // game (east, then the lamp taken, whose move east filled its budget of
  // four), and that is what the result says, not how deep the second went.
  EXPECT_EQ(result.no_win_within, 1u);
}

// Objects that only a rule hands over, with no text of their own, are part of
// the state the search keeps: the first action gives object 3, the second
// object 2, which the finale wants carried.
TEST(Solver, ObjectsThatOnlyARuleHandsOverAreFollowed) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kResult, "3")
      .Field(RuleLine::kUndoVerb, "WAVE")
      .Field(RuleLine::kUndoNoun, "WAND")
      .Field(RuleLine::kUndoResult, "2");
  adventure.Finale("1", "2", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.route, (std::vector<std::string>{"pull lever", "wave wand"}));
  EXPECT_TRUE(ReplayWins(*adventure.Load(), result.route));
}

// A command that stops the game with a failure is counted, once a state.
TEST(Solver, CountsTheCommandsThatFail) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "MEND")
      .Field(RuleLine::kNoun, "KIT")
      .Field(RuleLine::kNeeds, "99999");
  adventure.Finale("3");
  const SolveResult result = Solve(*adventure.Load());
  EXPECT_FALSE(result.won);
  EXPECT_EQ(result.states, 1u);    // the hall and the yard are walked freely
  EXPECT_EQ(result.failures, 1u);  // in the hall only, where the rule is
}

// Hall (1) -east-> yard (2) and back; south of the hall the garden (3), the
// finale's place, open once the door is unlocked with the key; down and jump
// both lead from the hall into a well (4) with no way out. Eating the key
// before the door is open is the other way to lose.
TestAdventure WellAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.")
      .Exit(kEast, 2)
      .Exit(kSouth, "3", "1", "1")
      .Exit(kDown, 4)
      .Exit(kJump, 4);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "in the garden.");
  adventure.Place(4, "in a well.");
  adventure.Object(1, "a sugar key", "KEY", 1).Field(ObjectLine::kKind, "A");
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "UNLOCK")
      .Field(RuleLine::kNoun, "DOOR")
      .Field(RuleLine::kNeeds, "1");
  adventure.Finale("3", "0", "0", kFinale);
  return adventure;
}

// Every count of a search over the whole space, worked out by hand: the hall
// and the yard are one part of the map, walked freely, so the player counts
// as standing in the hall when in either, and the key on the floor of either
// counts as lying in the hall. So the player in the hall, the well or the
// garden; the key on the hall's floor, in the well, carried or eaten; the
// door locked or not. Locked: the key on the floor or carried with the player
// in the hall or the well (4), in the well with the player (1), eaten with the
// player in the hall or the well (2); unlocked: the same and the garden, where
// it is won, with the key on the floor, carried or eaten (10).
TEST(Solver, TheWholeSpaceOfTheWellCountedAndItsTwoWaysIntoDeadEnds) {
  const std::unique_ptr<const Adventure> adventure = WellAdventure().Load();
  const SolveResult result = Solve(*adventure);
  ASSERT_TRUE(result.won);
  EXPECT_TRUE(result.complete);
  EXPECT_FALSE(result.second_pass);
  EXPECT_FALSE(result.without_drop);
  EXPECT_EQ(result.route, (std::vector<std::string>{"take key", "unlock door", "south"}));
  EXPECT_EQ(result.states, 17u);
  EXPECT_EQ(result.full_states, 17u);
  EXPECT_EQ(result.vocabulary, 19u);  // 15 directions, take, drop and eat key, unlock door
  EXPECT_EQ(result.chance_steps, 0u);
  EXPECT_EQ(result.reductions.zoned_places, 1);  // the yard's floor counts as the hall's
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.death_states, 0u);
  EXPECT_EQ(result.no_win_within, 0u);
  // In the well whatever else (8); in the hall with the key eaten and the
  // door locked (1). Of the other eight, three are won and five sure.
  EXPECT_EQ(result.dead_end_states, 9u);
  EXPECT_EQ(result.sure_states, 5u);
  EXPECT_EQ(result.lucky_states, 0u);
  EXPECT_EQ(result.start, Verdict::kSure);
  EXPECT_TRUE(result.route_sure);
  // Down and jump lead to the same state: the way in is down, the first
  // command in the vocabulary, from the five winnable states in the hall;
  // eating the key from one.
  ASSERT_EQ(result.dead_ends.size(), 2u);
  EXPECT_EQ(result.dead_ends[0].route, std::vector<std::string>{"down"});
  EXPECT_EQ(result.dead_ends[0].steps, 5u);
  ASSERT_EQ(result.dead_ends[0].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].lost[0].what, StateChange::What::kPlace);
  EXPECT_EQ(result.dead_ends[0].lost[0].slot, 0);
  EXPECT_EQ(result.dead_ends[0].lost[0].before, 1);
  EXPECT_EQ(result.dead_ends[0].lost[0].after, 4);
  EXPECT_EQ(result.dead_ends[1].route, (std::vector<std::string>{"take key", "eat key"}));
  EXPECT_EQ(result.dead_ends[1].steps, 1u);
  ASSERT_EQ(result.dead_ends[1].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[1].lost[0].what, StateChange::What::kObject);
  EXPECT_EQ(result.dead_ends[1].lost[0].slot, 1);
  EXPECT_EQ(result.dead_ends[1].lost[0].before, Carried);
  EXPECT_EQ(result.dead_ends[1].lost[0].after, Nowhere);
  const std::vector<bool> places = {false, true, true, true, true, false};
  EXPECT_EQ(std::vector<bool>(result.place_reached.begin(), result.place_reached.begin() + 6),
            places);
  EXPECT_EQ(result.place_reached.size(), static_cast<std::size_t>(PlaceCount + 1));
  EXPECT_EQ(result.object_met.size(), static_cast<std::size_t>(ObjectCount + 1));
  EXPECT_EQ(result.rule_done.size(), static_cast<std::size_t>(RuleCount + 1));
  EXPECT_FALSE(result.object_met[0] || result.object_met[2]);
  EXPECT_TRUE(result.object_met[1]);
  EXPECT_FALSE(result.rule_done[0] || result.rule_done[2]);
  EXPECT_TRUE(result.rule_done[1]);
}

// The key starts in the yard, which is walked freely from the hall: the
// search counts it as lying in the hall, and the route, played back step by
// step, walks to the yard to take it where it really lies.
TEST(Solver, ARouteTakesAnObjectWhereItReallyLies) {
  TestAdventure adventure = WellAdventure();
  adventure.Object(1, "a sugar key", "KEY", 2).Field(ObjectLine::kKind, "A");
  const std::unique_ptr<const Adventure> loaded = adventure.Load();
  const SolveResult result = Solve(*loaded);
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.start, Verdict::kSure);
  EXPECT_TRUE(result.route_sure);
  EXPECT_FALSE(result.without_drop);
  EXPECT_EQ(result.route,
            (std::vector<std::string>{"east", "take key", "west", "unlock door", "south"}));
  EXPECT_TRUE(ReplayWins(*loaded, result.route));
}

// The first search stops when its store is full: with room for ten states it
// has found every state up to two commands deep (six); the second, without
// DROP, stops at its first win, the eighth state it finds. The whole space is
// 17 states; with room for 16 the first search has found the win, which
// rests on no draw, three commands deep, before its store filled.
TEST(Solver, TheBudgetsOfBothSearchesAreExact) {
  const std::unique_ptr<const Adventure> adventure = WellAdventure().Load();
  struct Case {
    std::uint64_t max_states, full_states;
    bool won, second_pass, second_complete;
    std::uint64_t states, full;
    std::size_t no_win_within, vocabulary;
  };
  const Case cases[] = {
      {500, 10, true, true, false, 8, 10, 2, 18},   {500, 17, true, false, false, 17, 17, 0, 19},
      {500, 16, true, false, false, 16, 16, 3, 19},  // the win was found before the store filled
      {2, 500, false, true, false, 2, 2, 0, 18},    {3, 500, false, true, false, 3, 3, 1, 18},
      {4, 500, false, true, false, 4, 4, 1, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.max_states) + " " + std::to_string(c.full_states));
    SolveOptions options;
    options.max_states = c.max_states;
    options.full_states = c.full_states;
    const SolveResult result = Solve(*adventure, options);
    EXPECT_EQ(result.won, c.won);
    EXPECT_EQ(result.complete, !c.second_pass && c.full == 17);
    EXPECT_EQ(result.second_pass, c.second_pass);
    EXPECT_EQ(result.second_complete, c.second_complete);
    EXPECT_EQ(result.without_drop, c.won && c.second_pass);
    EXPECT_EQ(result.states, c.states);
    EXPECT_EQ(result.full_states, c.full);
    EXPECT_EQ(result.no_win_within, c.no_win_within);
    EXPECT_EQ(result.vocabulary, c.vocabulary);
    if (c.won)
      EXPECT_EQ(result.route, (std::vector<std::string>{"take key", "unlock door", "south"}));
    else
      EXPECT_TRUE(result.route.empty());
    EXPECT_TRUE(result.dead_ends.empty() || result.complete);
  }
}

TEST(Solver, AReplayWinsOnlyWithTheLastCommand) {
  const std::unique_ptr<const Adventure> adventure = WellAdventure().Load();
  struct Case {
    std::vector<std::string> route;
    bool wins;
  };
  const Case cases[] = {
      {{"take key", "unlock door", "south"}, true},
      {{"east", "west", "take key", "unlock door", "south"}, true},
      {{"take key", "unlock door", "south", "north"}, false},  // won before the end
      {{"take key", "unlock door"}, false},
      {{"take key", "south"}, false},
      {{"down", "take key", "unlock door", "south"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.route));
    EXPECT_EQ(ReplayWins(*adventure, c.route), c.wins);
  }
}

// Every direction in small letters, then EAT, DROP and TAKE (the table's
// order) with every noun once, then the commands of the rules' actions; each
// line once whatever its letter case, and only actions with both a verb and a
// noun.
TEST(Solver, TheVocabularyInItsOrder) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Object(1, "a key", "KEY", 1);
  adventure.Object(2, "a spare key", "Key", 1);
  adventure.Object(3, "a lamp", "LAMP", 1);
  adventure.Object(4, "a mist", "", 1);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "CUT  ")
      .Field(RuleLine::kNoun, "ROPE")
      .Field(RuleLine::kUndoVerb, "TIE")
      .Field(RuleLine::kUndoNoun, "ROPE");
  adventure.Rule(2, "1").Field(RuleLine::kVerb, "WAVE").Field(RuleLine::kUndoNoun, "WAND");
  adventure.Rule(3, "1")
      .Field(RuleLine::kVerb, "take")
      .Field(RuleLine::kNoun, "LAMP")
      .Field(RuleLine::kUndoVerb, "Ring")
      .Field(RuleLine::kUndoNoun, "Bell");
  adventure.Rule(4, "1").Field(RuleLine::kVerb, "RING").Field(RuleLine::kNoun, "BELL");
  adventure.Object(ObjectCount, "a crown", "CROWN", 1);
  adventure.Rule(RuleCount, "1")
      .Field(RuleLine::kUndoVerb, "WEAR")
      .Field(RuleLine::kUndoNoun, "CROWN");
  adventure.Finale("1");
  const std::vector<std::string> expected = {
      "north",     "northwest", "south",      "northeast", "east",     "southwest", "west",
      "southeast", "up",        "down",       "climb",     "jump",     "in",        "out",
      "cross",     "eat key",   "eat lamp",   "eat crown", "drop key", "drop lamp", "drop crown",
      "take key",  "take lamp", "take crown", "cut rope",  "tie rope", "ring bell", "wear crown"};
  EXPECT_EQ(SolverVocabulary(*adventure.Load()), expected);
}

// The vocabulary follows the dispatch table: a verb added to a copy of it is
// tried with every noun, one that only shows text is not, and a new way to
// move is tried alone. One word per handler: the first entry's.
TEST(Solver, TheVocabularyFollowsTheDispatchTable) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Object(1, "a key", "KEY", 1);
  adventure.Finale("1");
  const auto loaded = adventure.Load();
  std::vector<BuiltinWord> table(BuiltinWords().begin(), BuiltinWords().end());
  const auto with = [&](const std::string& line) {
    const std::vector<std::string> words = SolverVocabulary(*loaded, table);
    return std::find(words.begin(), words.end(), line) != words.end();
  };
  EXPECT_TRUE(with("take key"));
  EXPECT_TRUE(with("eat key"));
  EXPECT_FALSE(with("get key"));  // TAKE's handler once
  EXPECT_FALSE(with("examine key"));
  EXPECT_FALSE(with("exam key"));
  constexpr auto kHide = [](Game&) { return Stage::kTurnStart; };
  constexpr auto kLeap = [](Game&) { return Stage::kFullDisplay; };
  constexpr auto kRead = [](Game&) { return Stage::kListing; };
  constexpr auto kWish = [](Game&) { return Stage::kEnd; };
  table.push_back({"HIDE", WordTest::kWholeWord, kHide, NounUse::kObject, Effect::kChangesObjects});
  table.push_back({"LEAP", WordTest::kWholeWord, kLeap, NounUse::kNone, Effect::kMoves});
  table.push_back({"READ", WordTest::kWholeWord, kRead, NounUse::kObject, Effect::kShowsOnly});
  EXPECT_TRUE(with("hide key"));
  EXPECT_TRUE(with("leap"));
  EXPECT_FALSE(with("read key"));
  table.push_back({"WISH", WordTest::kWholeWord, kWish, NounUse::kNumber, Effect::kMoves});
  EXPECT_THROW(SolverVocabulary(*loaded, table), std::logic_error);  // a new handler, cleared
}

// Nine rule flags take two bytes of the stored state, and every one of the
// 512 combinations is a state of its own; eleven make 2048, more than the
// first size of the table that finds a stored state. Each rule "uses up" (a
// result of -1), so its flag is not idle; without that nothing reads the
// flags and every combination is the one state of the new game.
TEST(Solver, EveryRuleFlagIsABitOfTheState) {
  for (const bool uses_up : {true, false})
    for (const int rules : {9, 11}) {
      SCOPED_TRACE(std::to_string(rules) + (uses_up ? " using up" : " idle"));
      TestAdventure adventure;
      adventure.Place(1, "in the hall.");
      for (int r = 1; r <= rules; ++r)
        adventure.Rule(r, "1")
            .Field(RuleLine::kVerb, "PULL")
            .Field(RuleLine::kNoun, "L" + std::to_string(r))
            .Field(RuleLine::kResult, uses_up ? "-1" : "0");
      adventure.Finale("2");
      const SolveResult result = Solve(*adventure.Load());
      EXPECT_FALSE(result.won);
      EXPECT_TRUE(result.complete);
      EXPECT_EQ(result.states, !uses_up ? 1u : rules == 9 ? 512u : 2048u);
      EXPECT_EQ(result.reductions.idle_flags, uses_up ? 0 : rules);
      for (int r = 1; r <= rules; ++r) EXPECT_TRUE(result.rule_done[r]) << r;
      EXPECT_FALSE(result.rule_done[rules + 1]);
    }
}

TEST(Solver, TheFirstObjectHandedOverByARuleIsFollowed) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kResult, "1");
  adventure.Finale("1", "1", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  EXPECT_EQ(result.route, std::vector<std::string>{"pull lever"});
  EXPECT_TRUE(result.object_met[1]);
}

// The places the objects and the player can hold are coded in as many bits as
// they need: 256 values and one more both fit.
TEST(Solver, AnyNumberOfDifferentPlacesFitsTheStore) {
  for (const int places : {136, 137}) {
    SCOPED_TRACE(places);
    TestAdventure adventure;
    for (int p = 1; p <= places; ++p) {
      auto& place = adventure.Place(p, "in room " + std::to_string(p) + ".");
      if (p < places) place.Exit(kEast, p + 1);
    }
    for (int o = 1; o <= ObjectCount; ++o) adventure.Object(o, "a stone", "", 300 + o);
    adventure.Finale("200");
    const std::unique_ptr<const Adventure> loaded = adventure.Load();
    {
      // The place values take as many bits as they need: 258 take nine.
      const SolveResult result = Solve(*loaded);
      EXPECT_TRUE(result.complete);
      EXPECT_EQ(result.states, static_cast<std::uint64_t>(places));
    }
  }
}

TEST(Solver, AnAdventureWithoutPlaceOneIsRefused) {
  TestAdventure adventure;
  adventure.Place(1, "");
  adventure.Place(2, "in the yard.");
  adventure.Finale("2");
  try {
    Solve(*adventure.Load());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the adventure has no place 1, so no game starts");
  }
}

// The six objects carried from the start fill the player's hands: the crowbar
// in the hall can only be taken after dropping one, and only the crowbar opens
// the way east into a long passage. The search with every command runs out
// in the passage (the whole space is 631 states); the one that never drops
// cannot get there. What the report says was reached is what either search
// reached.
TEST(Solver, WhatOnlyTheSearchThatDropsReachesCountsAsReached) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, "2", "1", "1");
  for (int p = 2; p <= 12; ++p) adventure.Place(p, "in the passage.").Exit(kEast, p + 1);
  adventure.Place(13, "outside.");
  for (int o = 1; o <= 6; ++o)
    adventure.Object(o, "a sack", "SACK" + std::to_string(o), "-1")
        .Field(ObjectLine::kLinkPlace, "-1");
  adventure.Object(7, "a crowbar", "CROWBAR", 1);
  adventure.Object(8, "a coin", "COIN", 2);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "OPEN")
      .Field(RuleLine::kNoun, "DOOR")
      .Field(RuleLine::kNeeds, "7");
  adventure.Finale("13");
  SolveOptions options;
  options.full_states = 100;
  const SolveResult result = Solve(*adventure.Load(), options);
  EXPECT_FALSE(result.won);
  ASSERT_TRUE(result.second_pass);
  EXPECT_TRUE(result.second_complete);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.states, 1u);  // without DROP nothing changes
  EXPECT_EQ(result.full_states, 100u);
  EXPECT_TRUE(result.place_reached[2]);
  EXPECT_TRUE(result.object_met[8]);  // the coin in the passage
  EXPECT_TRUE(result.object_met[7]);
  EXPECT_TRUE(result.rule_done[1]);
  EXPECT_FALSE(result.place_reached[13]);
  // With room for the whole space the route drops a sack, whichever the
  // state names (the sacks are inert and count by number), and replays.
  const std::unique_ptr<const Adventure> loaded = adventure.Load();
  const SolveResult whole = Solve(*loaded);
  ASSERT_TRUE(whole.complete);
  ASSERT_TRUE(whole.won);
  EXPECT_EQ(whole.states, 631u);
  EXPECT_EQ(whole.route.front().substr(0, 9), "drop sack");
  EXPECT_TRUE(ReplayWins(*loaded, whole.route));
}

// A finale at place 1 that asks for nothing is won by the new game itself.
TEST(Solver, AGameWonFromTheStartTakesNoCommand) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Finale("1", "0", "0", kFinale);
  const std::unique_ptr<const Adventure> loaded = adventure.Load();
  const SolveResult result = Solve(*loaded);
  ASSERT_TRUE(result.won);
  EXPECT_TRUE(result.complete);
  EXPECT_TRUE(result.route.empty());
  EXPECT_EQ(result.states, 1u);
  EXPECT_TRUE(result.dead_ends.empty());
  EXPECT_EQ(result.dead_end_states, 0u);
  EXPECT_TRUE(result.place_reached[1]);
  EXPECT_FALSE(result.place_reached[2]);
  EXPECT_TRUE(ReplayWins(*loaded, {}));
  EXPECT_FALSE(ReplayWins(*loaded, {"east", "west"}));
  DatabaseImage image;
  image.places[1].used = image.places[2].used = true;
  EXPECT_EQ(SolveReport("W.ADV", image, result, 100),
            "W.ADV: won in 0 commands, a route that wins whatever the draws; explored 1 state, "
            "the whole reachable space\n"
            "  15 commands tried from every state\n"
            "  1 bytes a state; 0 inert objects, 0 still objects, 0 idle flags, 0 places whose "
            "floor counts as another's, 0 where the player counts as standing at another; 0 "
            "commands not played where they could change nothing\n"
            "No dead ends: the game can be won from every reachable state.\n"
            "Places never reached: place 2\n");
}

// Pulling the lever shuts the gate east for good, and pushing it opens the
// gate again only while the player holds the crank: without it, what was
// lost is the rule's flag.
TEST(Solver, ADeadEndThatSetsARuleFlag) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, "2", "1", "0");
  adventure.Place(2, "in the yard.");
  adventure.Object(1, "a crank", "CRANK", 2);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kUndoVerb, "PUSH")
      .Field(RuleLine::kUndoNoun, "LEVER")
      .Field(RuleLine::kUndoNeeds, "1");
  adventure.Finale("2", "0", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.route, std::vector<std::string>{"east"});
  EXPECT_EQ(result.states, 3u);
  EXPECT_EQ(result.dead_end_states, 1u);
  ASSERT_EQ(result.dead_ends.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].route, std::vector<std::string>{"pull lever"});
  ASSERT_EQ(result.dead_ends[0].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].lost[0].what, StateChange::What::kRule);
  EXPECT_EQ(result.dead_ends[0].lost[0].slot, 1);
  EXPECT_EQ(result.dead_ends[0].lost[0].before, 0);
  EXPECT_EQ(result.dead_ends[0].lost[0].after, 1);
  EXPECT_TRUE(result.rule_done[1]);
}

// The last rule hands over the last object: both are followed like any other.
TEST(Solver, TheLastRuleAndTheLastObjectAreFollowed) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Rule(RuleCount, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kResult, std::to_string(ObjectCount));
  adventure.Finale("1", std::to_string(ObjectCount), std::to_string(RuleCount), kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  EXPECT_EQ(result.route, std::vector<std::string>{"pull lever"});
  EXPECT_EQ(result.states, 2u);
  EXPECT_TRUE(result.object_met[ObjectCount]);
  EXPECT_TRUE(result.rule_done[RuleCount]);
}

TEST(Solver, TheLastPlaceIsReached) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, PlaceCount);
  adventure.Place(PlaceCount, "at the end.");
  adventure.Finale(std::to_string(PlaceCount), "0", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.won);
  EXPECT_EQ(result.route, std::vector<std::string>{"east"});
  EXPECT_TRUE(result.place_reached[PlaceCount]);
  EXPECT_FALSE(result.place_reached[PlaceCount - 1]);
}

// North and northwest both lead from the hall into the pit, the first state
// the search finds: one step into the dead end, by the first of them.
TEST(Solver, TwoCommandsIntoTheSameStateAreOneStep) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kNorth, 2).Exit(kNorthwest, 2).Exit(kSouth, 3);
  adventure.Place(2, "in a pit.");
  adventure.Place(3, "in the garden.");
  adventure.Finale("3", "0", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.states, 3u);
  EXPECT_EQ(result.dead_end_states, 1u);
  ASSERT_EQ(result.dead_ends.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].route, std::vector<std::string>{"north"});
  EXPECT_EQ(result.dead_ends[0].steps, 1u);
}

// A route with a command whose outcome rests on a draw does not replay, even
// when the draw changes nothing the rest of the route needs.
TEST(Solver, AReplayThatRestsOnChanceIsNoWin) {
  const std::unique_ptr<const Adventure> adventure = GatedAdventure().Load();
  EXPECT_TRUE(ReplayWins(*adventure, {"take lamp", "east", "east", "pull lever", "south"}));
  EXPECT_FALSE(ReplayWins(*adventure, {"take lamp", "east", "drop lamp", "east", "take lamp",
                                       "east", "pull lever", "south"}));
}

// Down leads into a pit of its own from the hall and from the yard: the same
// command with different changes is two ways into the dead ends.
TEST(Solver, TheSameCommandWithAnotherChangeIsAnotherWay) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, 3).Exit(kDown, 4);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Exit(kDown, 5);
  adventure.Place(3, "in the garden.");
  adventure.Place(4, "in a pit.");
  adventure.Place(5, "in a well.");
  adventure.Finale("3", "0", "0", kFinale);
  const SolveResult result = Solve(*adventure.Load());
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.dead_end_states, 2u);
  ASSERT_EQ(result.dead_ends.size(), 2u);
  EXPECT_EQ(result.dead_ends[0].route, std::vector<std::string>{"down"});
  EXPECT_EQ(result.dead_ends[0].steps, 1u);
  ASSERT_EQ(result.dead_ends[0].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].lost[0].after, 4);
  EXPECT_EQ(result.dead_ends[1].route, (std::vector<std::string>{"east", "down"}));
  EXPECT_EQ(result.dead_ends[1].steps, 1u);
  ASSERT_EQ(result.dead_ends[1].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[1].lost[0].before, 2);
  EXPECT_EQ(result.dead_ends[1].lost[0].after, 5);
}

// The failures, like the draws, are counted in both searches: mending the kit
// fails once in the first search, which runs out when the lever is pulled,
// and once from each of the two states of the second.
TEST(Solver, FailuresOfBothSearchesAreCounted) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "MEND")
      .Field(RuleLine::kNoun, "KIT")
      .Field(RuleLine::kNeeds, "99999");
  adventure.Rule(2, "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kResult, "-1");
  adventure.Finale("3");
  SolveOptions options;
  options.full_states = 1;
  const SolveResult result = Solve(*adventure.Load(), options);
  EXPECT_FALSE(result.won);
  ASSERT_TRUE(result.second_pass);
  EXPECT_TRUE(result.second_complete);
  EXPECT_EQ(result.states, 2u);
  EXPECT_EQ(result.full_states, 1u);
  EXPECT_EQ(result.failures, 3u);
}

// Small games whose whole space is worked out by hand, with draws: hall (1),
// east to the yard (2) where the game is won; down from the hall a cave (3)
// with no way out; in some a lamp in the hall.
TestAdventure CaveAdventure(bool dark, bool lamp) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kDown, 3);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  auto& cave = adventure.Place(3, "in a cave.");
  if (dark) cave.Dark();
  if (lamp) adventure.Object(1, "a lamp", "LAMP", 1).Field(ObjectLine::kKind, "B");
  adventure.Finale("2", "0", "0", kFinale);
  return adventure;
}

// Hall (1), down to a dark cave (2), east out of it to the finale's place (3):
// every route goes through the dark, and wins only when the draw lets the
// player move on.
TestAdventure DarkPassageAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kDown, 2);
  adventure.Place(2, "in a dark cave.").Exit(kEast, 3).Exit(kNorth, 1).Dark();
  adventure.Place(3, "outside.");
  adventure.Finale("3", "0", "0", kFinale);
  return adventure;
}

TEST(Solver, DrawsAreFollowedAndEveryStateGetsItsVerdict) {
  struct Case {
    const char* name;
    TestAdventure adventure;
    Verdict start;
    std::vector<std::string> route;
    bool route_sure;
    std::size_t route_draws;
    std::uint64_t sure, lucky, lost, dead_end_ways;
    std::vector<std::string> dead_end;  // the shortest way into the first
  };
  const Case cases[] = {
      // A cave with no way out is lost when it is lit: the player stays there.
      {"lit cave",
       CaveAdventure(false, false),
       Verdict::kSure,
       {"east"},
       true,
       0,
       1,
       0,
       1,
       1,
       {"down"}},
      // Dark, it is not: a move there kills or not; the dead are resurrected in
      // the hall (or the game ends). Lucky, not lost.
      {"dark cave", CaveAdventure(true, false), Verdict::kSure, {"east"}, true, 0, 1, 1, 0, 0, {}},
      // With the lamp carried the dark cave is lit, but the lamp can be
      // dropped there and the cave is dark again: nothing is lost. Sure: the
      // hall with the lamp there, carried or left in the cave; lucky: the cave
      // with the lamp in the hall, carried or dropped there.
      {"dark cave and lamp",
       CaveAdventure(true, true),
       Verdict::kSure,
       {"east"},
       true,
       0,
       3,
       3,
       0,
       0,
       {}},
      // Only a draw that lets the player move on out of the dark wins.
      {"dark passage",
       DarkPassageAdventure(),
       Verdict::kLucky,
       {"down", "east"},
       false,
       1,
       0,
       2,
       0,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<const Adventure> adventure = c.adventure.Load();
    for (const bool skip_idle : {true, false})
      for (const unsigned threads : {1u, 3u}) {
        SolveOptions options;
        options.skip_idle_commands = skip_idle;
        options.threads = threads;
        const SolveResult result = Solve(*adventure, options);
        ASSERT_TRUE(result.complete);
        EXPECT_EQ(result.start, c.start);
        EXPECT_TRUE(result.won);
        EXPECT_EQ(result.route, c.route);
        EXPECT_EQ(result.route_sure, c.route_sure);
        EXPECT_EQ(result.route_draws, c.route_draws);
        EXPECT_EQ(result.sure_states, c.sure);
        EXPECT_EQ(result.lucky_states, c.lucky);
        EXPECT_EQ(result.dead_end_states, c.lost);
        ASSERT_EQ(result.dead_ends.size(), c.dead_end_ways);
        if (!c.dead_end.empty()) {
          EXPECT_EQ(result.dead_ends[0].route, c.dead_end);
        }
        EXPECT_EQ(ReplayWins(*adventure, result.route), c.route_sure);
        if (!skip_idle) {
          EXPECT_EQ(result.reductions.idle_commands_skipped, 0u);
        }
      }
  }
}

// The hints of small games: the next command of the route that wins whatever
// the draws, or why there is none. A hint is looked for in the state given.
TEST(Solver, HintsSayTheNextCommandOrWhyThereIsNone) {
  const auto hint = [](const TestAdventure& adventure, const std::vector<std::string>& commands) {
    const std::unique_ptr<const Adventure> loaded = adventure.Load();
    const std::optional<PlayState> state = StateAfter(*loaded, commands);
    if (!state) return std::string("no state");
    return HintText(FindHint(*loaded, *state));
  };
  EXPECT_EQ(hint(CaveAdventure(true, true), {}), "Hint: EAST");
  EXPECT_EQ(hint(CaveAdventure(true, true), {"take lamp", "down"}),
            "Hint: the way on rests on luck.");
  EXPECT_EQ(hint(CaveAdventure(false, false), {"down"}),
            "Hint: this game can no longer be won; undo takes back the last command.");
  EXPECT_EQ(hint(DarkPassageAdventure(), {}), "Hint: the way on rests on luck.");
  EXPECT_EQ(hint(GatedAdventure(), {}), "Hint: TAKE LAMP");
  EXPECT_EQ(hint(GatedAdventure(), {"take lamp", "east", "east"}), "Hint: PULL LEVER");
  EXPECT_EQ(hint(DeadEndAdventure(), {"take key", "eat key"}),
            "Hint: this game can no longer be won; undo takes back the last command.");
  // A hint from a search that runs out of room says so.
  const std::unique_ptr<const Adventure> well = WellAdventure().Load();
  EXPECT_EQ(HintText(FindHint(*well, *StateAfter(*well, {}), 2)),
            "Hint: none found; the search ran out of room.");
}

// The hint key in the player, plain mode: one line, and neither the game nor
// the undo history changes: after a hint there is still nothing to undo, and
// after one command and a hint one undo takes the command back.
TEST(Solver, TheHintKeyInThePlayerChangesNothing) {
  const std::string demo = std::string(FABLEMOOR_BINARY_DIR) + "/adventures/DEMO";
  const auto outcome = RunPlayer("--plain --seed 1 " + demo, "\\t\n\\u\neast\n\\t\n\\u\n\\u\n");
  EXPECT_EQ(outcome.status, 0);
  const std::string& out = outcome.out;
  const std::size_t first = out.find("What now ? \\t\nHint: EAST\n");
  ASSERT_NE(first, std::string::npos) << out;
  const std::size_t nothing = out.find("What now ? \\u\nNothing to undo.\n", first);
  ASSERT_NE(nothing, std::string::npos) << out;
  const std::size_t second = out.find("What now ? \\t\nHint: TAKE LANTERN\n", nothing);
  ASSERT_NE(second, std::string::npos) << out;
  const std::size_t undone = out.find("What now ? \\u\nUndone: EAST.\n", second);
  ASSERT_NE(undone, std::string::npos) << out;
  EXPECT_NE(out.find("What now ? \\u\nNothing to undo.\n", undone), std::string::npos) << out;
}

// --warn-dead-ends: after the command that leaves the game lost (down into
// the lit cave), one warning naming the undo key, and none after the next
// command there; after two undos and the same command, again. Without the
// option nothing is said.
TEST(Solver, TheDeadEndWarningComesOnlyWithItsOption) {
  TempDirectory directory;
  const std::string cave = CaveAdventure(false, false).Write(directory.Path(), "CAVE");
  const std::string warning = "Warning: this game can no longer be won; \\u undoes that command.";
  const std::string input = "down\nnorth\n\\u\n\\u\ndown\n";
  const auto warned = RunPlayer("--plain --warn-dead-ends " + cave, input);
  EXPECT_EQ(warned.status, 0);
  std::size_t count = 0;
  for (std::size_t at = warned.out.find(warning); at != std::string::npos;
       at = warned.out.find(warning, at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << warned.out;
  const std::size_t down = warned.out.find("What now ? down\n");
  ASSERT_NE(down, std::string::npos);
  EXPECT_LT(down, warned.out.find(warning));
  const auto quiet = RunPlayer("--plain " + cave, input);
  EXPECT_EQ(quiet.out.find("Warning"), std::string::npos) << quiet.out;
}

// From every state of the demo's walkthrough the hint is a sure route's next
// command, and following the hints from a new game wins.
TEST(Solver, FollowingTheDemosHintsWins) {
  const std::unique_ptr<const Adventure> demo =
      LoadAdventureDatabase(std::string(FABLEMOOR_BINARY_DIR) + "/adventures/DEMO.ADV", 250);
  std::vector<std::string> walkthrough;
  {
    std::istringstream lines(
        ReadFile(std::string(FABLEMOOR_SOURCE_DIR) + "/adventures/demo.walkthrough"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) walkthrough.push_back(line);
  }
  std::vector<std::string> played;
  for (const std::string& command : walkthrough) {
    const std::optional<PlayState> state = StateAfter(*demo, played);
    ASSERT_TRUE(state.has_value()) << played.size();
    const Hint hint = FindHint(*demo, *state);
    EXPECT_EQ(hint.kind, Hint::Kind::kCommand) << played.size();
    played.push_back(command);
  }
  std::vector<std::string> followed;
  while (!ReplayWins(*demo, followed)) {
    ASSERT_LT(followed.size(), 100u);
    const std::optional<PlayState> state = StateAfter(*demo, followed);
    ASSERT_TRUE(state.has_value());
    const Hint hint = FindHint(*demo, *state);
    ASSERT_EQ(hint.kind, Hint::Kind::kCommand) << followed.size();
    followed.push_back(hint.command);
  }
  EXPECT_EQ(followed.size(), 45u);
}

using testing::RunTool;
using testing::ToolRun;

// The tool refuses the run: status 2, nothing on stdout, `message` on stderr.
void ExpectRefused(const std::vector<std::string>& arguments, const std::string& message) {
  SCOPED_TRACE(::testing::PrintToString(arguments));
  const ToolRun run = RunTool(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
}

TEST(SolveCommand, WritesTheRouteAndReportsItsFindings) {
  TempDirectory directory;
  const std::string dead_end = DeadEndAdventure().Write(directory.Path(), "DEADEND") + ".ADV";
  const std::string unwinnable = UnwinnableAdventure().Write(directory.Path(), "NOWIN") + ".ADV";
  const std::string route = directory.File("route.txt");

  const ToolRun won = RunTool({"solve", dead_end, "-o", route, "--key", "250"});
  EXPECT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(ReadFile(route), "take key\nunlock door\neast\n");
  EXPECT_NE(won.err.find("won in 3 commands, a route that wins whatever the draws"),
            std::string::npos)
      << won.err;
  EXPECT_NE(won.err.find("after 2 commands: take key, eat key"), std::string::npos) << won.err;
  EXPECT_NE(won.err.find("object 1: carried -> nowhere"), std::string::npos) << won.err;

  // A route that wins only with luck is written too: no replay refusing its
  // draws can check it.
  const std::string passage = DarkPassageAdventure().Write(directory.Path(), "PASSAGE") + ".ADV";
  const ToolRun lucky = RunTool({"solve", passage, "--threads", "1"});
  EXPECT_EQ(lucky.status, 0) << lucky.err;
  EXPECT_EQ(lucky.out, "down\neast\n");
  EXPECT_NE(lucky.err.find("won only with luck: a route of 2 commands that rests on 1 draw"),
            std::string::npos)
      << lucky.err;

  const ToolRun lost = RunTool({"solve", unwinnable, "--key", "250"});
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.out, "");
  EXPECT_NE(lost.err.find("no win"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("Places never reached: place 3"), std::string::npos) << lost.err;

  const ToolRun budget = RunTool({"solve", dead_end, "--key", "250", "--max-states", "2"});
  EXPECT_EQ(budget.status, 1);
  EXPECT_NE(budget.err.find("no win found within 2 states"), std::string::npos) << budget.err;
  EXPECT_NE(budget.err.find("The dead ends are not known"), std::string::npos) << budget.err;

  EXPECT_EQ(RunTool({"solve", dead_end, "--max-states", "0"}).status, 2);
  EXPECT_EQ(RunTool({"solve", directory.File("missing.fab")}).status, 2);
  EXPECT_EQ(RunTool({"check", dead_end, "--max-states", "5"}).status, 2);
}

// The search's options: both budgets reach the search, in either spelling,
// and the route goes to stdout when no file is named.
TEST(SolveCommand, TheBudgetOptionsAndWhereTheRouteGoes) {
  TempDirectory directory;
  const std::string well = WellAdventure().Write(directory.Path(), "WELL") + ".ADV";
  const std::string first =
      "  The search with every command explored 10 states before its budget ran out: no route "
      "of 2 commands or fewer wins.\n";
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string out;
    std::string report_start;
  };
  const Case cases[] = {
      {{"--full-states", "10"},
       0,
       "take key\nunlock door\nsouth\n",
       "won in 3 commands, the shortest route; the search that never drops explored 8 "
       "states\n" +
           first},
      {{"--full-states=10", "--max-states=4000000000"},
       0,
       "take key\nunlock door\nsouth\n",
       "won in 3 commands, the shortest route; the search that never drops explored 8 "
       "states\n" +
           first},
      {{"--max-states", "3"},
       1,
       "",
       "no win found within 3 states; explored 3 with every command and 3 without dropping "
       "anything\n"},
      {{},
       0,
       "take key\nunlock door\nsouth\n",
       "won in 3 commands, a route that wins whatever the draws; explored 17 states, the whole "
       "reachable space\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> arguments = {"solve", well, "--key", "250"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err.substr(0, well.size() + 2 + c.report_start.size()),
              well + ": " + c.report_start);
  }
}

TEST(SolveCommand, OptionsOutOfRangeOrOfAnotherCommandAreRefused) {
  TempDirectory directory;
  const std::string well = WellAdventure().Write(directory.Path(), "WELL") + ".ADV";
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"solve", well, "--max-states", "0"}, "--max-states needs a number from 1 to 4000000000"},
      {{"solve", well, "--max-states", "4000000001"},
       "--max-states needs a number from 1 to 4000000000"},
      {{"solve", well, "--full-states=0"}, "--full-states needs a number from 1 to 4000000000"},
      {{"solve", well, "--full-states", "12x"},
       "--full-states needs a number from 1 to 4000000000"},
      {{"solve", well, "--max-states="}, "--max-states needs a number from 1 to 4000000000"},
      {{"solve", well, "--max-states"}, "--max-states needs a value"},
      {{"map", well, "--max-states", "5"},
       "--max-states and --full-states are options of solve and map --analysis"},
      {{"check", well, "--full-states", "5"},
       "--max-states and --full-states are options of solve and map --analysis"},
      {{"map", well, "--threads", "2"}, "--threads is an option of solve and map --analysis"},
      {{"solve", well, "--analysis"}, "--analysis is an option of map"},
      {{"check", well, "--analysis", "--max-states", "5"}, "--analysis is an option of map"},
      {{"solve", well, "--svg", "a.svg"}, "--svg is an option of map"},
      {{"map", well, "--svg"}, "--svg needs a value"},
  };
  for (const Case& c : cases) ExpectRefused(c.arguments, c.message);
}

// What the tool says when the adventure cannot be searched or drawn.
TEST(SolveCommand, AWideAdventureIsSearchedAndASourceWithErrorsRefused) {
  TempDirectory directory;
  TestAdventure wide;
  for (int p = 1; p <= 137; ++p) wide.Place(p, "in a room.").Exit(kEast, p + 1);
  for (int o = 1; o <= ObjectCount; ++o) wide.Object(o, "a stone", "", 300 + o);
  wide.Finale("200");
  const std::string wide_file = wide.Write(directory.Path(), "WIDE") + ".ADV";
  const std::string broken = directory.File("broken.fab");
  fablemoor::testing::WriteFile(broken, "place hall\n  short: in the hall.\n  colour: red\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // 258 place values (137 places, an empty slot beyond, 120 stones out of
  // the table): nine bits a place.
  const ToolRun run = RunTool({"solve", wide_file, "--key", "250"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no win: explored the whole reachable space, 138 states"),
            std::string::npos)
      << run.err;
  const Case cases[] = {
      {{"solve", broken}, broken + ":3: error: 'colour' is not a field of a place\n"},
      {{"map", broken}, broken + ":3: error: 'colour' is not a field of a place\n"},
  };
  for (const Case& c : cases) ExpectRefused(c.arguments, c.message);
}

// The demo that the build packs, solved by the built tool; the player wins
// with the route whatever the seed.
TEST(SolveCommand, SolvesTheDemoAndThePlayerWinsWithTheRoute) {
  TempDirectory directory;
  const std::string demo = std::string(FABLEMOOR_BINARY_DIR) + "/adventures/DEMO";
  const std::string route = directory.File("route.txt");
  const std::string command = std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor-db solve " + demo +
                              ".ADV --full-states 1000000 --threads 1 -o " + route + " 2>" +
                              directory.File("report.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(directory.File("report.txt"));
  const std::unique_ptr<const Adventure> adventure = LoadAdventureDatabase(demo + ".ADV", 250);
  std::string last_line;
  for (int k = 4; k <= FinaleLineCount; ++k)
    if (!adventure->FinaleLine[k].empty()) last_line = adventure->FinaleLine[k];
  ASSERT_FALSE(last_line.empty());
  const std::string walkthrough = ReadFile(route);
  for (const char* seed : {"1", "77", "4294967295"}) {
    const auto outcome = RunPlayer(std::string("--plain --seed ") + seed + " " + demo, walkthrough);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find(last_line), std::string::npos) << "seed " << seed;
  }
  // A search that runs for more than a second says how far it has got, about
  // once a second: the search without DROP after the one with every command.
  // The first does not explore the demo whole within a million states; the
  // route comes from the second.
  const std::string report = ReadFile(directory.File("report.txt"));
  std::istringstream lines(report);
  bool without_drop_seen = false;
  bool last_without_drop = true;
  int last_seconds = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("fablemoor-db: solve")) continue;
    SCOPED_TRACE(line);
    std::string_view rest = std::string_view(line).substr(19);
    const bool without_drop = rest.starts_with(" without DROP");
    if (without_drop) rest.remove_prefix(13);
    unsigned long long states = 0, expanded = 0;
    int depth = 0, seconds = 0, end = 0;
    const std::string numbers(rest);
    ASSERT_EQ(
        std::sscanf(numbers.c_str(), ": %llu states found, %llu explored, %d commands deep, %d s%n",
                    &states, &expanded, &depth, &seconds, &end),
        4);
    EXPECT_EQ(static_cast<std::size_t>(end), numbers.size());
    EXPECT_TRUE(without_drop || !without_drop_seen);
    if (without_drop == without_drop_seen) {
      EXPECT_GT(seconds, last_seconds);
    }
    without_drop_seen = without_drop_seen || without_drop;
    last_without_drop = without_drop;
    last_seconds = seconds;
    EXPECT_GE(states, expanded);
    EXPECT_GE(seconds, 1);
  }
  (void)last_without_drop;
  EXPECT_NE(report.find("won in 45 commands, the shortest route that drops nothing"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Not proven: that no shorter route wins"), std::string::npos) << report;
}

// The reductions of the stored state, checked against a search that keeps
// every state whole: small adventures, each built around one reduction.

using testing::ReferenceSearch;
using testing::ReferenceVerdict;

constexpr int kUp = 9;

// Hall (1) and yard (2); a door east of the yard, both ways, into the study
// (3) and library (4), and east of the library the garden (5), won with the
// gem, which lies in the hall. Unlocking the door needs the key (in the hall);
// locking it needs nothing, from either side. An open door, fixed in the
// yard, is shown while the door is unlocked: its place follows the flag.
TestAdventure LockedDoorAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Exit(kEast, "3", "1", "1");
  adventure.Place(3, "in the study.").Exit(kWest, "2", "1", "1").Exit(kNorth, 4);
  adventure.Place(4, "in the library.").Exit(kSouth, 3).Exit(kEast, 5);
  adventure.Place(5, "in the garden.");
  adventure.Object(1, "a key", "KEY", 1);
  adventure.Object(2, "a gem", "GEM", 1);
  adventure.Object(3, "an open door", "DOOR", "0")
      .Field(ObjectLine::kLinkPlace, "2")
      .Field(ObjectLine::kLinkRule, "1")
      .Field(ObjectLine::kLinkSense, "1");
  adventure.Rule(1, "2", "3")
      .Field(RuleLine::kVerb, "UNLOCK")
      .Field(RuleLine::kNoun, "DOOR")
      .Field(RuleLine::kNeeds, "1")
      .Field(RuleLine::kUndoVerb, "LOCK")
      .Field(RuleLine::kUndoNoun, "DOOR");
  adventure.Finale("5", "2", "0", kFinale);
  return adventure;
}

// Hall (1) and yard (2); down from the yard, with no way back, the cellar (3)
// and the vault (4) beyond it, and east of the vault the finale's place (5),
// won with the key from the hall.
TestAdventure OneWayAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Exit(kDown, 3);
  adventure.Place(3, "in the cellar.").Exit(kEast, 4);
  adventure.Place(4, "in the vault.").Exit(kWest, 3).Exit(kEast, 5);
  adventure.Place(5, "outside.");
  adventure.Object(1, "a key", "KEY", 1);
  adventure.Finale("5", "1", "0", kFinale);
  return adventure;
}

// Five objects without a noun are carried for good, so the hands hold one
// more. The crowbar in the hall opens the shed (3) east of the yard (2) and
// prises the lid there; then the coin in the shed is taken, which takes
// dropping the crowbar first, and east of the shed is the finale's place
// (4), won with the coin.
TestAdventure FullHandAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Exit(kEast, "3", "1", "1");
  adventure.Place(3, "in the shed.").Exit(kWest, 2).Exit(kEast, "4", "2", "1");
  adventure.Place(4, "outside.");
  for (int o = 1; o <= 5; ++o)
    adventure.Object(o, "a weight", "", "-1").Field(ObjectLine::kLinkPlace, "-1");
  adventure.Object(6, "a crowbar", "CROWBAR", 1);
  adventure.Object(7, "a coin", "COIN", 3);
  adventure.Rule(1, "2")
      .Field(RuleLine::kVerb, "OPEN")
      .Field(RuleLine::kNoun, "SHED")
      .Field(RuleLine::kNeeds, "6");
  adventure.Rule(2, "3")
      .Field(RuleLine::kVerb, "PRISE")
      .Field(RuleLine::kNoun, "LID")
      .Field(RuleLine::kNeeds, "6");
  adventure.Finale("4", "7", "0", kFinale);
  return adventure;
}

// Three objects bear the noun ROCK, and TAKE ROCK names the first of them in
// play: a boulder fixed in the hall (1), until smashing it there uses it up;
// a statue fixed in the yard (4), in play once it is raised there, for good;
// and the rock, which lies in the hall and wins in the garden (2), east of it.
// The statue moves only by its rule; the boulder is used up by one.
TestAdventure ThreeRocksAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, 4);
  adventure.Place(2, "in the garden.");
  adventure.Place(4, "in the yard.").Exit(kNorth, 1);
  adventure.Object(1, "a boulder", "ROCK", "0").Field(ObjectLine::kLinkPlace, "1");
  adventure.Object(2, "a statue", "ROCK", "0")
      .Field(ObjectLine::kLinkPlace, "4")
      .Field(ObjectLine::kLinkRule, "2")
      .Field(ObjectLine::kLinkSense, "1");
  adventure.Object(3, "a rock", "ROCK", 1);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "SMASH")
      .Field(RuleLine::kNoun, "ROCK")
      .Field(RuleLine::kNeeds2, "1")
      .Field(RuleLine::kResult, "-1");
  adventure.Rule(2, "4").Field(RuleLine::kVerb, "RAISE").Field(RuleLine::kNoun, "STATUE");
  adventure.Finale("2", "3", "0", kFinale);
  return adventure;
}

// Hall (1), east through a dark passage (2) to the yard (3) and the shed (4)
// north of it; south of the yard the finale's place (5), won with the gem
// from the shed. With the lamp, in the hall, the passage can be lit.
TestAdventure DarkPassageWithGemAdventure(bool lamp) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in a dark passage.").Exit(kWest, 1).Exit(kEast, 3).Dark();
  adventure.Place(3, "in the yard.").Exit(kWest, 2).Exit(kNorth, 4).Exit(kSouth, 5);
  adventure.Place(4, "in the shed.").Exit(kSouth, 3);
  adventure.Place(5, "outside.");
  if (lamp) adventure.Object(1, "a lamp", "LAMP", 1).Field(ObjectLine::kKind, "B");
  adventure.Object(2, "a gem", "GEM", 4);
  adventure.Finale("5", "2", "0", kFinale);
  return adventure;
}

// Hall (1) and yard (2), north of the yard a deadly pit (3); south of the
// hall the finale's place (4), won with the key from the yard. A death in the
// pit leaves the key in the yard, and the feather, which nothing asks for.
TestAdventure PitAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, 4);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Exit(kNorth, 3);
  adventure.Place(3, "in a pit.").Deadly();
  adventure.Place(4, "outside.");
  adventure.Object(1, "a key", "KEY", 2);
  adventure.Object(2, "a feather", "FEATHER", 2);
  adventure.Finale("4", "1", "0", kFinale);
  return adventure;
}

// Hall (1), porch (2) and yard (3), each with ways to both others: the porch
// is the finale's place, won with the gem from the yard once the lever in
// the yard is pulled. Eating the gem loses.
TestAdventure FinaleBetweenAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kNorth, 3);
  adventure.Place(2, "on the porch.").Exit(kWest, 1).Exit(kEast, 3);
  adventure.Place(3, "in the yard.").Exit(kWest, 2).Exit(kSouth, 1).Exit(kUp, 3);
  adventure.Object(1, "a sugar gem", "GEM", 3).Field(ObjectLine::kKind, "A");
  adventure.Rule(1, "3").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "LEVER");
  adventure.Finale("2", "1", "1", kFinale);
  return adventure;
}

// Hall (1) and tower (2) across a drawbridge, down at the start: raising it
// (in the hall or the tower) shuts the way both ways, and lowering it needs
// the crank, which lies in the tower. The finale's place (3) is north of the
// tower. So the map is one part while the bridge is down, two while it is up.
TestAdventure DrawbridgeAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, "2", "1", "0");
  adventure.Place(2, "in the tower.").Exit(kWest, "1", "1", "0").Exit(kNorth, 3);
  adventure.Place(3, "on the roof.").Exit(kSouth, 2);
  adventure.Object(1, "a crank", "CRANK", 2);
  adventure.Rule(1, "1", "2")
      .Field(RuleLine::kVerb, "RAISE")
      .Field(RuleLine::kNoun, "BRIDGE")
      .Field(RuleLine::kUndoVerb, "LOWER")
      .Field(RuleLine::kUndoNoun, "BRIDGE")
      .Field(RuleLine::kUndoNeeds, "1");
  adventure.Finale("3", "0", "0", kFinale);
  return adventure;
}

// Two keys bear the noun KEY, and TAKE KEY names the first in play: the sugar
// key in the yard (2), which unlocks the gate south of the hall (1) to the
// finale's place (3), until it is eaten; only then the gold key in the hall,
// which the finale asks for, can be taken. Eating the sugar key before the
// gate is unlocked loses.
TestAdventure TwoKeysAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, "3", "1", "1");
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "outside.").Exit(kNorth, 1);
  adventure.Object(1, "a sugar key", "KEY", 2).Field(ObjectLine::kKind, "A");
  adventure.Object(2, "a gold key", "KEY", 1);
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "UNLOCK")
      .Field(RuleLine::kNoun, "GATE")
      .Field(RuleLine::kNeeds, "1");
  adventure.Finale("3", "2", "0", kFinale);
  return adventure;
}

// The same noun again: a brass key that nothing asks for lies in the yard
// (2), the gold key that the finale south of the hall (1) asks for lies in
// the hall, and TAKE KEY names the brass key while it is in play, wherever
// it is. Only a sugar brass key, eaten, lets the gold key be taken.
TestAdventure DecoyKeyAdventure(bool edible) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, 3);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "outside.").Exit(kNorth, 1);
  adventure.Object(1, "a brass key", "KEY", 2).Field(ObjectLine::kKind, edible ? "A" : "");
  adventure.Object(2, "a gold key", "KEY", 1);
  adventure.Finale("3", "2", "0", kFinale);
  return adventure;
}

// A sword fixed in the yard (2) is handed over by pulling it there, and the
// finale south of the hall (1) asks for it; dropped in the hall it can be
// taken again, dropped in the yard it is fixed there once more.
TestAdventure SwordAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kSouth, 3);
  adventure.Place(2, "in the yard.").Exit(kWest, 1);
  adventure.Place(3, "outside.").Exit(kNorth, 1);
  adventure.Object(1, "a sword", "SWORD", "0").Field(ObjectLine::kLinkPlace, "2");
  adventure.Rule(1, "2")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "SWORD")
      .Field(RuleLine::kResult, "1");
  adventure.Finale("3", "1", "0", kFinale);
  return adventure;
}

// The gem lies in the hall (1), the finale's place (4) is beyond a dark
// passage (2) and the yard (3) with the shed (5): a death in the dark leaves
// the gem where the player came from, the hall or the yard.
TestAdventure GemThroughTheDarkAdventure() {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2);
  adventure.Place(2, "in a dark passage.").Exit(kWest, 1).Exit(kEast, 3).Dark();
  adventure.Place(3, "in the yard.").Exit(kWest, 2).Exit(kNorth, 5).Exit(kSouth, 4);
  adventure.Place(4, "outside.").Exit(kNorth, 3);
  adventure.Place(5, "in the shed.").Exit(kSouth, 3);
  adventure.Object(1, "a gem", "GEM", 1);
  adventure.Finale("4", "1", "0", kFinale);
  return adventure;
}

Verdict VerdictOf(ReferenceVerdict verdict) {
  switch (verdict) {
    case ReferenceVerdict::kWon:
    case ReferenceVerdict::kSure:
      return Verdict::kSure;
    case ReferenceVerdict::kLucky:
      return Verdict::kLucky;
    case ReferenceVerdict::kLost:
      break;
  }
  return Verdict::kLost;
}

bool AnyOf(const std::vector<std::size_t>& states, auto&& test) {
  return std::any_of(states.begin(), states.end(), test);
}

// What the solver says of the new game, of the kinds of state it found and of
// where its routes lead, against the reference search; the routes are played
// on the engine from the new game, through every draw.
void ExpectTheReferenceVerdicts(const Adventure& adventure, const ReferenceSearch& reference,
                                const SolveResult& result) {
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.start, VerdictOf(reference.VerdictOf(0)));
  EXPECT_EQ(result.dead_end_states == 0, !reference.AnyLostWhereWaiting());
  EXPECT_EQ(result.lucky_states > 0, reference.AnyLucky());
  EXPECT_EQ(result.lucky_found, result.lucky_states > 0);
  EXPECT_EQ(result.won, result.start != Verdict::kLost);
  const auto won = [&](std::size_t s) { return reference.VerdictOf(s) == ReferenceVerdict::kWon; };
  if (result.won) {
    SCOPED_TRACE("route " + ::testing::PrintToString(result.route));
    const ReferenceSearch::Walk walk = reference.Follow(result.route);
    if (result.route_sure) {
      EXPECT_FALSE(walk.ended);
      EXPECT_FALSE(walk.after.empty());
      EXPECT_TRUE(std::all_of(walk.after.begin(), walk.after.end(), won));
      EXPECT_TRUE(ReplayWins(adventure, result.route));
    } else {
      EXPECT_TRUE(AnyOf(walk.after, won));
    }
  }
  if (result.lucky_found) {
    SCOPED_TRACE("lucky route " + ::testing::PrintToString(result.lucky_route));
    EXPECT_TRUE(AnyOf(reference.Follow(result.lucky_route).after, [&](std::size_t s) {
      return reference.VerdictOf(s) == ReferenceVerdict::kLucky;
    }));
  }
  for (const DeadEnd& dead_end : result.dead_ends) {
    SCOPED_TRACE("dead end " + ::testing::PrintToString(dead_end.route));
    ASSERT_FALSE(dead_end.route.empty());
    // From a state that can still be won, the last command can lose.
    const ReferenceSearch::Walk walk = reference.Follow(dead_end.route);
    EXPECT_TRUE(AnyOf(walk.before_last, [&](std::size_t s) {
      if (!reference.Winnable(s)) return false;
      for (const auto& outcome : reference.Outcomes(s, dead_end.route.back()))
        if (outcome && reference.Waits(*outcome) &&
            reference.VerdictOf(*outcome) == ReferenceVerdict::kLost)
          return true;
      return false;
    }));
  }
}

// The small adventures checked against the reference search.
struct ReferenceCase {
  const char* name;
  TestAdventure adventure;
  // The reference search's: the new game's verdict, whether a lost state
  // where play waits and a lucky state exist.
  ReferenceVerdict start;
  bool lost, lucky;
  // The reductions the solver makes: places where the player counts as
  // standing at another, still objects, inert objects.
  int walked, still, inert;
};

std::vector<ReferenceCase> ReferenceCases() {
  return {
      // Locking oneself in the study without the gem, with the key left behind.
      {"locked door", LockedDoorAdventure(), ReferenceVerdict::kSure, true, false, 3, 1, 0},
      // Down without the key.
      {"one way", OneWayAdventure(), ReferenceVerdict::kSure, true, false, 2, 0, 0},
      // Here and below: the finale's place entered without what it asks for.
      {"full hand", FullHandAdventure(), ReferenceVerdict::kSure, true, false, 2, 0, 0},
      // Raising the statue before the rock is taken.
      {"three rocks", ThreeRocksAdventure(), ReferenceVerdict::kSure, true, false, 1, 1, 0},
      {"dark passage, lamp", DarkPassageWithGemAdventure(true), ReferenceVerdict::kSure, true, true,
       1, 0, 0},
      {"dark passage, no lamp", DarkPassageWithGemAdventure(false), ReferenceVerdict::kLucky, true,
       true, 1, 0, 0},
      // Resurrection can fail, so the pit is lucky.
      {"pit", PitAdventure(), ReferenceVerdict::kSure, true, true, 1, 0, 1},
      {"finale between", FinaleBetweenAdventure(), ReferenceVerdict::kSure, true, false, 1, 0, 0},
      // Raising the bridge from the hall with the crank in the tower.
      {"drawbridge", DrawbridgeAdventure(), ReferenceVerdict::kSure, true, false, 1, 0, 0},
      {"two keys", TwoKeysAdventure(), ReferenceVerdict::kSure, true, false, 1, 0, 0},
      {"decoy key, sugar", DecoyKeyAdventure(true), ReferenceVerdict::kSure, false, false, 1, 0, 0},
      {"decoy key", DecoyKeyAdventure(false), ReferenceVerdict::kLost, true, false, 1, 0, 0},
      // The sword dropped in the yard.
      {"sword", SwordAdventure(), ReferenceVerdict::kSure, true, false, 1, 0, 0},
      {"gem through the dark", GemThroughTheDarkAdventure(), ReferenceVerdict::kLucky, false, true,
       1, 0, 0},
      {"well", WellAdventure(), ReferenceVerdict::kSure, true, false, 1, 0, 0},
      {"gated", GatedAdventure(), ReferenceVerdict::kSure, false, true, 0, 0, 0},
      {"dead end", DeadEndAdventure(), ReferenceVerdict::kSure, true, true, 0, 0, 0},
      {"unwinnable", UnwinnableAdventure(), ReferenceVerdict::kLost, true, false, 1, 0, 1},
      {"lit cave", CaveAdventure(false, false), ReferenceVerdict::kSure, true, false, 0, 0, 0},
      {"dark cave", CaveAdventure(true, false), ReferenceVerdict::kSure, false, true, 0, 0, 0},
      {"dark cave and lamp", CaveAdventure(true, true), ReferenceVerdict::kSure, false, true, 0, 0,
       0},
      {"dark passage", DarkPassageAdventure(), ReferenceVerdict::kLucky, false, true, 0, 0, 0},
  };
}

TEST(Solver, TheReductionsKeepEveryVerdictOfTheWholeSpace) {
  for (const ReferenceCase& c : ReferenceCases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<const Adventure> adventure = c.adventure.Load();
    const ReferenceSearch reference(*adventure, SolverVocabulary(*adventure));
    EXPECT_EQ(reference.VerdictOf(0), c.start);
    EXPECT_EQ(reference.AnyLostWhereWaiting(), c.lost);
    EXPECT_EQ(reference.AnyLucky(), c.lucky);
    for (const bool skip_idle : {true, false}) {
      SCOPED_TRACE(skip_idle ? "idle commands skipped" : "every command played");
      SolveOptions options;
      options.skip_idle_commands = skip_idle;
      SolveResult result;
      try {
        result = Solve(*adventure, options);
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        continue;
      }
      EXPECT_EQ(result.reductions.walked_places, c.walked);
      EXPECT_EQ(result.reductions.still_objects, c.still);
      EXPECT_EQ(result.reductions.inert_objects, c.inert);
      ExpectTheReferenceVerdicts(*adventure, reference, result);
    }
  }
}

// The hint from every state of the reference search where play waits, as its
// verdict says: a command whose every outcome is sure where the state is
// sure (no command that draws is: every draw can end the game), luck where
// it is lucky, and lost where it is lost.
TEST(Solver, TheHintOfEveryStateAgreesWithItsVerdict) {
  for (const ReferenceCase& c : ReferenceCases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<const Adventure> adventure = c.adventure.Load();
    const ReferenceSearch reference(*adventure, SolverVocabulary(*adventure));
    for (std::size_t s = 0; s < reference.States(); ++s) {
      if (!reference.Waits(s)) continue;
      SCOPED_TRACE("state " + std::to_string(s));
      const Hint hint = FindHint(*adventure, reference.StateOf(s));
      switch (reference.VerdictOf(s)) {
        case ReferenceVerdict::kWon:
          break;
        case ReferenceVerdict::kSure: {
          ASSERT_EQ(hint.kind, Hint::Kind::kCommand);
          for (const auto& outcome : reference.Outcomes(s, hint.command)) {
            ASSERT_TRUE(outcome.has_value()) << hint.command;
            EXPECT_NE(reference.VerdictOf(*outcome), ReferenceVerdict::kLucky) << hint.command;
            EXPECT_NE(reference.VerdictOf(*outcome), ReferenceVerdict::kLost) << hint.command;
          }
          break;
        }
        case ReferenceVerdict::kLucky:
          EXPECT_EQ(hint.kind, Hint::Kind::kLuck);
          break;
        case ReferenceVerdict::kLost:
          EXPECT_EQ(hint.kind, Hint::Kind::kLost);
          break;
      }
    }
  }
}

// The locked door counted by hand. The hall and yard are one part of the map
// walked freely, the study and library another, and the door's flag opens
// the way between them both ways: while it is open all four are one part.
// An object on the yard's floor counts as lying in the hall, one in the
// library as lying in the study; the open door in the yard is kept by the
// flag alone. So a state is the door's flag, the player's part (the hall's,
// the study's, or the garden, which has no way out) and where the key and
// the gem are: on the hall's floor, the study's or the garden's, or carried.
// Open, the player anywhere but the garden: the key and the gem each on
// either floor or carried, 3 x 3 = 9. Locked with the player on either side:
// 9 each, as the door can be locked from either side whatever was left
// where. In the garden, with the door open or locked behind: won with the
// gem carried and the key on either floor or carried (2 x 3 = 6); else the
// gem on either floor and the key there too, carried or dropped in the
// garden (2 x 2 x 4 = 16); never the gem in the garden, as carrying it in
// wins. 9 x 3 + 6 + 16 = 49 in all. Three places count as another's with the
// door open (the yard, study and library as the hall), two with it locked.
TEST(Solver, TheLockedDoorCountedWithTheDoorOpenAndShut) {
  const std::unique_ptr<const Adventure> adventure = LockedDoorAdventure().Load();
  const SolveResult result = Solve(*adventure);
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.states, 49u);
  EXPECT_EQ(result.reductions.walked_places, 3);
  EXPECT_EQ(result.reductions.zoned_places, 2);
  EXPECT_EQ(result.reductions.still_objects, 1);
  EXPECT_EQ(result.reductions.inert_objects, 0);
  EXPECT_EQ(result.start, Verdict::kSure);
  EXPECT_EQ(result.route, (std::vector<std::string>{"take key", "take gem", "east", "unlock door",
                                                    "east", "north", "east"}));
  // Locked in on the study's side without the gem or the key, or in the
  // garden without the gem.
  EXPECT_GT(result.dead_end_states, 0u);
}

// The sword, once pulled, is carried like any object, but its place is kept
// as it is: dropped in the yard it is fixed there again, which loses, though
// dropped in the hall, the first place of the same part of the map, it is
// not. So dropping it is tried in both places, not once for the part.
TEST(Solver, AFixedObjectHandedOverAndDroppedWhereItIsFixedIsADeadEnd) {
  const std::unique_ptr<const Adventure> adventure = SwordAdventure().Load();
  const SolveResult result = Solve(*adventure);
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(result.route, (std::vector<std::string>{"east", "pull sword", "west", "south"}));
  // The sword fixed again, the player in the hall's part or outside.
  EXPECT_EQ(result.dead_end_states, 2u);
  ASSERT_EQ(result.dead_ends.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].route,
            (std::vector<std::string>{"east", "pull sword", "drop sword"}));
  ASSERT_EQ(result.dead_ends[0].lost.size(), 1u);
  EXPECT_EQ(result.dead_ends[0].lost[0].slot, 1);
  EXPECT_EQ(result.dead_ends[0].lost[0].after, 2);
}
}  // namespace
}  // namespace fablemoor::authoring
