// The checker's warnings, each on a small source that shows it, and its load
// errors: references that lead nowhere, what can never come into play or
// fire, the finale that can never be met, places a player is stuck in, nouns
// shared by objects that meet, and the demo and documented example clean.
#include "authoring/analysis/adventure_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "authoring_sources.h"
#include "test_adventure.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::kClean;
using fablemoor::testing::SourceFile;

// The warnings of a source (which must have no errors), one string each.
std::vector<std::string> Warnings(const std::string& source) {
  const SourceResult result = ParseAdventureSource(source);
  EXPECT_TRUE(result.errors.empty()) << result.errors[0].message;
  std::vector<std::string> warnings;
  for (const Diagnostic& d : CheckAdventure(result.image))
    warnings.push_back(std::to_string(d.source_line) + ": " + d.where + ": " + d.message);
  return warnings;
}

// True when one of the warnings holds `text`.
bool HasWarning(const std::vector<std::string>& warnings, const std::string& text) {
  for (const std::string& warning : warnings)
    if (warning.find(text) != std::string::npos) return true;
  return false;
}

TEST(AdventureCheck, ACleanAdventureHasNoWarnings) {
  EXPECT_EQ(Warnings(kClean), std::vector<std::string>{});
  // The same with the last place slot, below place 2.
  std::string with_cellar = kClean + "place 200\n  short: x\n  up: 2\n";
  with_cellar.insert(with_cellar.find("  south: 1\n"), "  down: 200\n");
  EXPECT_EQ(Warnings(with_cellar), std::vector<std::string>{});
  // Or with a finale that asks for no object, and a link place of carried.
  std::string other = kClean;
  other.erase(other.find("  object: 1\n"), 12);
  other.insert(other.find("rule 1\n"), "  link-place: carried\n");
  EXPECT_EQ(Warnings(other), std::vector<std::string>{});
  // Or with a rule that has texts but no action at all.
  EXPECT_EQ(Warnings(kClean + "rule 2\n  place: 1\n"), std::vector<std::string>{});
}

TEST(AdventureCheck, EachWarningNamesItsPlaceInTheSource) {
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {kClean + "place 3\n  short: x\n  west: 9\n",
       "20: place 3, line 29 (west destination): '9' leads to place 9, an empty slot"},
      {kClean + "object 2\n  noun: cup\n  place: 201\n",
       "20: object 2, line 5 (place): '201' lies outside the places 1..200"},
      {kClean + "object 2\n  noun: cup\n  place: 1\n  link-rule: 7\n",
       "21: object 2, line 8 (link-rule): '7' names rule 7, an empty slot"},
      {kClean + "place 3\n  short: x\n", "18: place 3: cannot be reached from place 1"},
      {kClean + "place 200\n  short: x\n", "18: place 200: cannot be reached from place 1"},
      {kClean + "object 2\n  noun: cup\n", "18: object 2: can never come into play"},
      // The second action of a rule whose first can never fire never fires either.
      {kClean + "object 2\n  noun: cup\nrule 2\n  place: 1\n  verb: cut\n  noun: lamp\n"
                "  undo-verb: pull\n  undo-noun: lamp\n  undo-result: 2\n",
       "18: object 2: can never come into play"},
      // A link to a rule that does not exist never holds, whatever its sense:
      // the object stays at its place 0.
      {kClean + "object 2\n  noun: cup\n  place: 0\n  link-place: 1\n  link-rule: 999\n"
                "  link-sense: 0\n",
       "18: object 2: can never come into play"},
      // Nor does an exit's gate on such a rule ever open.
      {"place 1\n  short: start\n  north: 2 if 999 is 0\nplace 2\n  short: end\n",
       "4: place 2: cannot be reached from place 1"},
      {kClean + "rule 2\n  place: 1\n  verb: listen\n  noun: lamp\n",
       "20: rule 2, line 8 (verb): the first action can never fire: every verb beginning with "
       "LIST is taken by the built-in command LIST"},
      {kClean + "rule 2\n  place: 1\n  undo-verb: dropkick\n  undo-noun: lamp\n",
       "the second action can never fire: every verb beginning with DROP"},
      {kClean + "rule 2\n  place: 1\n  verb: takeoff\n  noun: lamp\n", "built-in command TAKE"},
      {kClean + "rule 2\n  place: 1\n  verb: cut\n  noun: lamp\n",
       "20: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is shorter "
       "than four characters without a trailing blank"},
      {kClean + "rule 2\n  place: 1\n  verb: \"get \"\n  noun: lamp\n",
       "the verb GET is taken by the built-in command GET "},
      {kClean + "object 2\n  noun: LAMP\n  place: 2\n",
       "19: object 2, line 2 (noun): the noun LAMP is shared with object 1"},
      {kClean + "object 2\n  noun: cup\n  place: 1\n  link-sense: 99999\n",
       "21: object 2, line 9 (link-sense): '99999' lies outside -32768..32767"},
      {"place 1\n  north: 2\nplace 2\n  short: end\n  south: 1\nfinale\n  place: 2\n",
       "1: place 1, line 1 (short): place 1 has no short description"},
      {"place 1\n  short: start\n", "its place '' is no used place"},
      {kClean + "object 2\n  noun: cup\nfinale\n", "a second finale block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    if (c.expected.starts_with("a second")) {
      EXPECT_FALSE(ParseAdventureSource(c.source).errors.empty());
      continue;
    }
    const std::vector<std::string> warnings = Warnings(c.source);
    EXPECT_TRUE(HasWarning(warnings, c.expected)) << ::testing::PrintToString(warnings);
  }
}

// The object kinds A and B and the flag values 0 and 1 of an exit's gate pass;
// any other kind or value is warned of.
TEST(AdventureCheck, KindsAndGateValuesOutsideWhatTheGameKnows) {
  struct Case {
    std::string addition;
    std::string warning;  // the warning's text, or empty for none of its kind
  };
  const std::string kind = "is neither A (can be eaten) nor B (gives light)";
  const std::string gate = "which a flag never holds";
  const Case cases[] = {
      {"object 2\n  noun: cup\n  place: 1\n  kind: A\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: B\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: b\n", ""},
      {"object 2\n  noun: cup\n  place: 1\n  kind: C\n", "the kind 'C' " + kind},
      {"place 3\n  short: x\n  south: 1 if 1 is 0\n", ""},
      {"place 3\n  short: x\n  south: 1 if 1 is 1\n", ""},
      {"place 3\n  short: x\n  south: 1 if 1 is 2\n", "flag is '2', " + gate},
      {"place 3\n  short: x\n  south: 1 if 1 is -1\n", "flag is '-1', " + gate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    const std::vector<std::string> warnings = Warnings(kClean + c.addition);
    if (c.warning.empty()) {
      EXPECT_FALSE(HasWarning(warnings, kind) || HasWarning(warnings, gate))
          << ::testing::PrintToString(warnings);
    } else {
      EXPECT_TRUE(HasWarning(warnings, c.warning)) << ::testing::PrintToString(warnings);
    }
  }
}

TEST(AdventureCheck, TheFinaleThatCanNeverBeMet) {
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\nplace 3\n  short: c\n";
  struct Case {
    std::string finale;
    std::string expected;
  };
  const Case cases[] = {
      {"  place: 3\n", "its place cannot be reached from place 1"},
      {"  place: 2.5\n", "its place '2.5' is no used place"},
      {"  place: 2\n  object: 4\n", "its object '4' can never be carried"},
      {"  place: 2\n  rule: 9\n", "the first action of its rule '9' can never fire"},
      {"  place: 2\n  rule: 40000\n", "the first action of its rule '40000' can never fire"},
      {"  place: 2\n  object: 1\nobject 1\n  noun: cup\n  place: none\n",
       "its object '1' can never be carried"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finale);
    const std::vector<std::string> warnings = Warnings(places + "finale\n" + c.finale);
    EXPECT_TRUE(HasWarning(warnings, "the finale can never be met: " + c.expected))
        << ::testing::PrintToString(warnings);
  }
  EXPECT_TRUE(HasWarning(Warnings(places + "finale\n  place: 2\n  rule: 40000\n"),
                         "10: finale, line 3 (rule): '40000' lies outside -32768..32767: the "
                         "player stops on a failure when it uses the number"));
}

// Place 3 lies only behind an exit east of place 1 that a rule gates.
TEST(AdventureCheck, AnExitGatedByARuleThatCanNeverFireNeverOpens) {
  const std::string never_fires = "rule 2\n  place: 1\n  verb: cut\n  noun: lamp\n";
  const std::string fires = "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n";
  struct Case {
    const char* gate;
    std::string rule;
    bool reached;
    bool value_warned;  // the value is one a flag never holds
  };
  const Case cases[] = {
      {"2 is 1", never_fires, false, false},  // the flag never becomes 1
      {"2 is 1", fires, true, false},
      {"2 is 0", never_fires, true, false},  // open from the start
      {"2 is 0", fires, true, false},
      {"9 is 1", fires, false, false},  // rule 9 is an empty slot
      {"2 is 2", fires, false, true},
      {"2 is -1", fires, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gate) + " / " + c.rule);
    const std::string source = "place 1\n  short: start\n  north: 2\n  east: 3 if " +
                               std::string(c.gate) + "\n" + kClean.substr(kClean.find("place 2")) +
                               "place 3\n  short: side\n  west: 1\n" + c.rule;
    const std::vector<std::string> warnings = Warnings(source);
    EXPECT_EQ(HasWarning(warnings, "place 3: cannot be reached from place 1"), !c.reached)
        << ::testing::PrintToString(warnings);
    EXPECT_EQ(HasWarning(warnings, "which a flag never holds"), c.value_warned)
        << ::testing::PrintToString(warnings);
  }
}

// One thing added to the clean adventure, and every warning it gives, whole.
TEST(AdventureCheck, EachAdditionGivesExactlyItsWarnings) {
  struct Case {
    std::string addition;  // from line 18 on
    std::vector<std::string> warnings;
  };
  const std::string cup = "object 2\n  noun: cup\n";  // lines 18-19
  const Case cases[] = {
      // References: the last slot, one beyond, the values a field may hold besides.
      {cup + "  place: 1\n  link-place: 200\n",
       {"21: object 2, line 7 (link-place): '200' names place 200, an empty slot"}},
      {cup + "  place: -1\n  link-place: -1\n", {}},
      {cup + "  place: 2.5\n",
       {"20: object 2, line 5 (place): '2.5' is not a whole number, so it names no place "
        "exactly"}},
      {cup + "  place: 1\n  appear-rule: -1\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '-1' lies outside the rules 1..200"}},
      {cup + "  place: 1\n  appear-rule: 201\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '201' lies outside the rules 1..200"}},
      {cup + "  place: 1\nrule 2\n  place: 2\n  place2: 3\n  needs: -1\n  result: -1\n"
             "  undo-needs2: 121\n  undo-result: 0\n",
       {"23: rule 2, line 3 (place2): '3' names place 3, an empty slot",
        "24: rule 2, line 10 (needs): '-1' lies outside the objects 1..120",
        "26: rule 2, line 20 (undo-needs2): '121' lies outside the objects 1..120"}},
      {"rule 2\n  place: 1\n  place2: -1\n",
       {"20: rule 2, line 3 (place2): '-1' lies outside the places 1..200"}},
      {"rule 2\n  place: 1\n  needs: 0\n  result: 120\n",
       {"21: rule 2, line 12 (result): '120' names object 120, an empty slot"}},
      // Exits out of the places, into an empty slot, and gates.
      {"place 3\n  short: x\n  south: 1\n  north: -1\n  east: 201\n  west: 200\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "21: place 3, line 11 (north destination): '-1' lies outside the places 1..200: the way "
        "shows as blocked",
        "22: place 3, line 23 (east destination): '201' lies outside the places 1..200: the way "
        "shows as blocked",
        "23: place 3, line 29 (west destination): '200' leads to place 200, an empty slot"}},
      {"place 3\n  short: x\n  south: 1 if 1 is 1.0\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1 if 1 is 0.5\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 19 (south value): the exit opens only while the rule's flag is '0.5', "
        "which a flag never holds"}},
      {"place 3\n  short: x\n  south: 1 if 0 is 7\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1 if -1 is 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 18 (south rule): '-1' lies outside the rules 1..200"}},
      {"place 3\n  short: x\n  south: 1 if 4 is 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here",
        "20: place 3, line 18 (south rule): '4' names rule 4, an empty slot"}},
      // A place that only an unreached place leads to.
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  up: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  north: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      {"place 3\n  short: x\n  south: 1\nplace 4\n  short: y\n  cross: 3\n",
       {"18: place 3: cannot be reached from place 1",
        "21: place 4: cannot be reached from place 1: no exit leads here"}},
      // Actions that can never fire, or that lose a word.
      {"rule 2\n  place: 1\n  noun: lamp\n",
       {"20: rule 2, line 9 (noun): the first action can never fire: it has no verb"}},
      {"rule 2\n  place: 1\n  verb: pull\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: it has no noun"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: \"a b\"\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the noun 'a b' has a blank "
        "inside its first four characters, and a typed noun never has"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: \"lamp post\"\n", {}},
      {"rule 2\n  place: 1\n  verb: \"a bc\"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb 'a bc' has a blank "
        "inside its first four characters, and a typed verb never has"}},
      {"rule 2\n  place: 1\n  verb: \"eat \"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb EAT is taken by "
        "the built-in command EAT"}},
      {"rule 2\n  place: 1\n  verb: \"pul \"\n  noun: lamp\n", {}},
      {"rule 2\n  place: 1\n  verb: \"go  \"\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: the verb GO is taken by the "
        "built-in command GO"}},
      {"rule 2\n  place: 1\n  verb: \"    \"\n  noun: lamp\n", {}},
      {"rule 2\n  place: 1\n  verb: look\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): typing LOOK gives the built-in command, not this rule; only "
        "other verbs beginning with LOOK reach it"}},
      {"rule 2\n  place: 1\n  verb: Northward\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): typing NORTH gives the built-in command, not this rule; only "
        "other verbs beginning with NORT reach it"}},
      {"rule 2\n  place: 1\n  verb: exam\n  noun: lamp\n",
       {"20: rule 2, line 8 (verb): the first action can never fire: every verb beginning with "
        "EXAM is taken by the built-in command EXAM"}},
      {"rule 2\n  place: 1\n  undo-verb: look\n  undo-noun: lamp\n",
       {"20: rule 2, line 17 (undo-verb): typing LOOK gives the built-in command, not this rule; "
        "only other verbs beginning with LOOK reach it"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: pulls\n  undo-noun: lamps\n",
       {"22: rule 2, line 17 (undo-verb): the second action has the verb and noun of the first, "
        "which always answers first: it can never be reached"}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: pull\n  undo-noun: lame\n",
       {}},
      {"rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-noun: lamp\n",
       {"22: rule 2, line 18 (undo-noun): the second action can never fire: it has no verb"}},
      // Object verbs.
      {cup + "  place: 1\n  verb: \"r b\"\n",
       {"21: object 2, line 11 (verb): the object verb 'r b' holds a blank, and a typed verb "
        "never does"}},
      {cup + "  place: 1\n  verb: inv\n",
       {"21: object 2, line 11 (verb): the object verb INV is taken by the built-in command INV"}},
      {cup + "  place: 1\n  verb: rub\n", {}},
      // Numbers outside 16 bits, where the player uses them.
      {cup + "  place: 1\n  appear-rule: 40000\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "21: object 2, line 6 (appear-rule): '40000' lies outside -32768..32767: the player stops "
        "on a failure when it uses the number"}},
      {cup + "  place: 40000\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "20: object 2, line 5 (place): '40000' lies outside -32768..32767: the player stops on a "
        "failure when it uses the number"}},
      {"rule 2\n  place: 1\n  undo-result: -40000\n",
       {"20: rule 2, line 21 (undo-result): '-40000' lies outside -32768..32767: the player stops "
        "on a failure when it uses the number"}},
      // Flag and kind values.
      {cup + "  place: 1\n  kind: a\n", {}},
      {"place 3\n  short: x\n  dark: No\n  deadly: YeS\n  south: 1\n",
       {"18: place 3: cannot be reached from place 1: no exit leads here"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: 1.0\n",
       {"23: object 2, line 9 (link-sense): the link sense '1.0' is not 0 or 1: it counts as 1"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: -0\n",
       {"23: object 2, line 9 (link-sense): the link sense '-0' is not 0 or 1: it counts as 0"}},
      {cup + "  place: none\n  link-place: 1\n  link-rule: 1\n  link-sense: 1\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    EXPECT_EQ(Warnings(kClean + c.addition), c.warnings);
  }
}

// How objects come into play, shared nouns and ways out, each case's warnings whole.
TEST(AdventureCheck, WhatBringsAnObjectAndWhatLeavesAPlace) {
  struct Case {
    std::string addition;  // from line 18 on
    std::vector<std::string> warnings;
  };
  const std::string cup = "object 2\n  noun: cup\n  place: none\n";  // lines 18-20
  const std::string never =
      "18: object 2: can never come into play: it starts nowhere and no "
      "rule that can fire brings it";
  const Case cases[] = {
      // Handed over by a first action that fires, or by a second one.
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  result: 2\n", {}},
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-verb: push\n"
             "  undo-noun: lamp\n  undo-result: 2\n",
       {}},
      {cup + "rule 2\n  place: 1\n  verb: pull\n  noun: lamp\n  undo-result: 2\n", {never}},
      // Moved by its link: the sense says which action moves it.
      {cup + "  link-place: 1\n  link-rule: 1\n  link-sense: 1\n", {}},
      // Fixed at its link place while the flag is 0, as it is at the start.
      {cup + "  link-place: 1\n  link-rule: 1\n  link-sense: 0\n", {}},
      {cup + "  link-place: 1\n  link-rule: 3\n  link-sense: 1\nrule 3\n  place: 1\n", {never}},
      // Waiting for a rule that never fires, then moved by the second action of its link.
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 3\n  link-place: 1\n  link-rule: 4\n"
       "  link-sense: 0\nrule 3\n  place: 1\nrule 4\n  place: 1\n  verb: pull\n  noun: rope\n"
       "  undo-verb: push\n  undo-noun: rope\n",
       {}},
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 3\n  link-place: 1\n  link-rule: 4\n"
       "  link-sense: 0\nrule 3\n  place: 1\nrule 4\n  place: 1\n  verb: pull\n  noun: rope\n",
       {never}},
      // Made to appear by a rule that fires.
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 1\n", {}},
      {"object 2\n  noun: cup\n  place: 2\n  appear-rule: 2\nrule 2\n  place: 1\n  verb: cut\n"
       "  noun: lamp\n",
       {"18: object 2: can never come into play: it starts nowhere and no rule that can fire "
        "brings it",
        "24: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is shorter "
        "than four characters without a trailing blank, so no typed verb matches it (write it "
        "with a trailing blank, in quotes)"}},
      // A noun three objects share: each later one is told of the first.
      {"object 2\n  noun: Lamp\n  place: 2\nobject 3\n  noun: lamp\n  place: 1\n",
       {"19: object 2, line 2 (noun): the noun LAMP is shared with object 1: the player finds "
        "only one of them by it",
        "22: object 3, line 2 (noun): the noun LAMP is shared with object 1: the player finds "
        "only one of them by it"}},
      {"object 2\n  description: no noun\n  place: 2\nobject 3\n  place: 1\n",
       {"18: object 2, line 2 (noun): the object has no noun: the player can never name it",
        "21: object 3, line 2 (noun): the object has no noun: the player can never name it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addition);
    EXPECT_EQ(Warnings(kClean + c.addition), c.warnings);
  }
  // Place 1 is where the game starts, never a place entered and not left.
  EXPECT_EQ(Warnings("place 1\n  short: a\nplace 2\n  short: b\n  south: 1\nfinale\n  place: 2\n"),
            (std::vector<std::string>{
                "3: place 2: cannot be reached from place 1: no exit leads here",
                "7: finale, line 1 (place): the finale can never be met: its place cannot be "
                "reached from place 1"}));
  // Place 3 lies north of place 2 and leads nowhere.
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "  north: 3\nplace 3\n  short: c\n";
  const std::string trapped =
      "8: place 3: can be entered but never left: no exit out of it can "
      "open, so the player is stuck there";
  const struct {
    std::string rest;
    std::vector<std::string> warnings;
  } ends[] = {
      {"", {"its place '' is no used place", trapped}},
      {"  deadly: yes\nfinale\n  place: 2\n", {}},
      {"finale\n  place: 3\n", {}},
      {"finale\n  place: 3\n  rule: 0\n  object: 0\n", {}},
      {"object lamp\n  noun: lamp\n  place: 1\nfinale\n  place: 3\n  object: lamp\n", {trapped}},
      {"rule pull\n  place: 1\n  verb: pull\n  noun: rope\nfinale\n  place: 3\n  rule: pull\n",
       {trapped}},
      {"  south: 3\nfinale\n  place: 2\n", {trapped}},
      {"  south: 4\nfinale\n  place: 2\n",
       {trapped, "10: place 3, line 17 (south destination): '4' leads to place 4, an empty slot"}},
      {"  south: 2\nfinale\n  place: 2\n", {}},
      // A number the player refuses is no way out.
      {"  up: 40000\nfinale\n  place: 2\n",
       {trapped,
        "10: place 3, line 35 (up destination): '40000' lies outside -32768..32767: the "
        "player refuses to load the database"}},
      {"  south: 2 if 1 is 1\nrule 1\n  place: 3\n  verb: pull\n  noun: rope\nfinale\n  place: 2\n",
       {}},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.rest);
    std::vector<std::string> warnings = Warnings(places + end.rest);
    for (std::string& warning : warnings)
      if (warning.find("is no used place") != std::string::npos)
        warning = "its place '' is no used place";
    EXPECT_EQ(warnings, end.warnings);
  }
}

// Of several places where a needed object can be, none reachable, the warning
// names the one where it starts.
TEST(AdventureCheck, ANeededObjectOutOfReachIsNamedByItsStartingPlace) {
  const std::vector<std::string> warnings = Warnings(
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "place 3\n  short: c\n  south: 1\nplace 4\n  short: d\n  south: 1\n"
      "object lamp\n  noun: lamp\n  place: 3\n  link-place: 4\n  link-rule: 2\n"
      "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\n"
      "rule 2\n  place: 1\n  verb: pull\n  noun: rope\nfinale\n  place: 2\n");
  std::vector<std::string> needs;
  for (const std::string& warning : warnings)
    if (warning.find("needs object 1") != std::string::npos) needs.push_back(warning);
  EXPECT_EQ(needs, (std::vector<std::string>{
                       "22: rule 1, line 10 (needs): needs object 1 (lamp), which lies at place "
                       "3, which cannot be reached from place 1"}));
}

// A needed object the player can never hold: where each way to it is shut.
TEST(AdventureCheck, ANeededObjectOutOfReach) {
  // Place 3 cannot be reached; the lamp is needed by rule 1 at place 2.
  const std::string places =
      "place 1\n  short: a\n  north: 2\nplace 2\n  short: b\n  south: 1\n"
      "place 3\n  short: c\n  south: 1\n";  // lines 1-9
  const std::string rule = "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n";
  const std::string away =
      "needs object 1 (lamp), which lies at place 3, which cannot be "
      "reached from place 1";
  const std::string unreached = "7: place 3: cannot be reached from place 1: no exit leads here";
  // The lamp's fields start at line 12, the rule's needs right after its noun.
  struct Case {
    std::string lamp;   // the lamp's fields
    std::string needs;  // the rule's fields that need it
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"  place: 3\n", "  needs: lamp\n", {unreached, "17: rule 1, line 10 (needs): " + away}},
      {"  place: 3\n", "  needs: 0\n  needs2: lamp\n", {unreached}},
      {"  place: 3\n",
       "  needs: 5\n  needs2: lamp\n",
       {unreached, "17: rule 1, line 10 (needs): '5' names object 5, an empty slot",
        "18: rule 1, line 11 (needs2): " + away}},
      {"  place: 3\n",
       "  undo-verb: unwave\n  undo-noun: lamp\n  undo-needs2: lamp\n"
       "  undo-needs: lamp\n",
       {unreached, "19: rule 1, line 20 (undo-needs2): " + away,
        "20: rule 1, line 19 (undo-needs): " + away}},
      {"  place: 3\n", "  undo-needs: lamp\n", {unreached}},  // the second action never fires
      // Without a link it starts at its link place.
      {"  place: carried\n  link-place: 3\n",
       "  needs: lamp\n",
       {unreached, "18: rule 1, line 10 (needs): " + away}},
      {"  place: carried\n  link-place: carried\n", "  needs: lamp\n", {unreached}},
      // Carried from the start, until its link takes it away.
      {"  place: carried\n  link-place: 3\n  link-rule: 2\n  link-sense: 1\n",
       "  needs: lamp\n",
       {unreached}},
      // A link or an appearance can bring it where the player can reach.
      {"  place: 3\n  link-place: 1\n  link-rule: 2\n", "  needs: lamp\n", {unreached}},
      {"  place: 3\n  link-place: 3\n  link-rule: 2\n",
       "  needs: lamp\n",
       {unreached, "19: rule 1, line 10 (needs): " + away}},
      {"  place: 1\n  appear-rule: 2\n", "  needs: lamp\n", {unreached}},
      {"  place: 3\n  appear-rule: 2\n",
       "  needs: lamp\n",
       {unreached, "18: rule 1, line 10 (needs): " + away}},
  };
  // Rule 2 at place 1 fires.
  const std::string other = "rule 2\n  place: 1\n  verb: pull\n  noun: rope\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lamp + c.needs);
    EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n" + c.lamp + rule + c.needs + other +
                       "finale\n  place: 2\n"),
              c.warnings);
  }
  // The finale's object, and a rule that hands the lamp over, by its first
  // action or by a second one that fires.
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\nfinale\n  place: 2\n"
                              "  object: lamp\n"),
            (std::vector<std::string>{unreached, "15: finale, line 2 (object): " + away}));
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     other + "  result: lamp\nfinale\n  place: 2\n"),
            (std::vector<std::string>{unreached}));
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     other +
                     "  undo-verb: push\n  undo-noun: rope\n  undo-result: lamp\nfinale\n"
                     "  place: 2\n"),
            (std::vector<std::string>{unreached}));
  EXPECT_EQ(Warnings(places + "object lamp\n  noun: lamp\n  place: 3\n" + rule + "  needs: lamp\n" +
                     "rule 2\n  place: 1\n  verb: cut\n  noun: rope\n  result: lamp\n" +
                     "  undo-verb: push\n  undo-noun: rope\n  undo-result: lamp\nfinale\n"
                     "  place: 2\n"),
            (std::vector<std::string>{
                unreached, "17: rule 1, line 10 (needs): " + away,
                "20: rule 2, line 8 (verb): the first action can never fire: the verb 'cut' is "
                "shorter than four characters without a trailing blank, so no typed verb matches "
                "it (write it with a trailing blank, in quotes)"}));
}

// The load errors of a database: exit numbers outside 16 bits, on any exit line.
TEST(AdventureCheck, ExitNumbersOutside16BitsStopTheLoad) {
  struct Case {
    std::string exits;
    std::string error;
  };
  const Case cases[] = {
      {"  north: 2 if 1 is 32768\n",
       "place 1, line 13 (north value): '32768' lies outside -32768..32767: the player refuses to "
       "load the database"},
      {"  cross: -32769\n",
       "place 1, line 53 (cross destination): '-32769' lies outside -32768..32767: the player "
       "refuses to load the database"},
      {"  cross: 2 if 1 is 99999\n",
       "place 1, line 55 (cross value): '99999' lies outside -32768..32767: the player refuses to "
       "load the database"},
      {"  cross: 2 if -32768 is 32767\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exits);
    const SourceResult result = ParseAdventureSource("place 1\n  short: x\n" + c.exits);
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].message;
    std::vector<std::string> errors;
    for (const Diagnostic& d : LoadErrors(result.image)) {
      EXPECT_EQ(d.severity, Diagnostic::Severity::kError);
      errors.push_back(d.where + ": " + d.message);
    }
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector{c.error});
  }
  // A flag value the player refuses sets no condition on the way: the rest
  // of the check reads it as 0.
  EXPECT_EQ(Warnings("place 1\n  short: x\n  north: 2 if 1 is 40000\nplace 2\n  short: y\n"
                     "  south: 1\nfinale\n  place: 2\n"),
            (std::vector<std::string>{
                "3: place 1, line 13 (north value): '40000' lies outside -32768..32767: the player "
                "refuses to load the database",
                "3: place 1, line 12 (north rule): '1' names rule 1, an empty slot"}));
}

TEST(AdventureCheck, TheDemoAndTheDocumentedExampleAreClean) {
  EXPECT_EQ(Warnings(SourceFile("adventures/demo.fab")), std::vector<std::string>{});
  const std::string doc = SourceFile("docs/adventure-source.md");
  const std::size_t start = doc.find("```fab\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = doc.find("```", start + 7);
  EXPECT_EQ(Warnings(doc.substr(start + 7, end - start - 7)), std::vector<std::string>{});
}

// Place 1 and 2 joined both ways, a lamp at 1, a rule at 2 that needs it, and
// the finale at 2: clean, and each case below spoils it in one way.
const std::string kCleanWithNeeds =
    "place 1\n  short: start\n  north: 2\n"                            // lines 1-3
    "place 2\n  short: end\n  south: 1\n"                              // 4-6
    "object 1 lamp\n  noun: lamp\n  place: 1\n"                        // 7-9
    "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\n"  // 10-14
    "finale\n  place: 2\n  rule: 1\n";                                 // 15-17

TEST(AdventureCheck, TheSharperWarnings) {
  ASSERT_EQ(Warnings(kCleanWithNeeds), std::vector<std::string>{});
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {kCleanWithNeeds + "object 2\n  description: a cup\n  place: 1\n",
       "18: object 2, line 2 (noun): the object has no noun: the player can never name it"},
      {kCleanWithNeeds + "place 3\n  short: x\n  dark: Y\n",
       "20: place 3, line 9 (dark): 'Y' is neither yes nor no: the place counts as not dark"},
      {kCleanWithNeeds + "place 3\n  short: x\n  deadly: true\n",
       "'true' is neither yes nor no: the place counts as not deadly"},
      {kCleanWithNeeds + "object 2\n  noun: cup\n  place: 1\n  kind: light\n",
       "21: object 2, line 10 (kind): the kind 'light' is neither A (can be eaten) nor B"},
      {kCleanWithNeeds + "object 2\n  noun: cup\n  place: none\n  link-place: 1\n  link-rule: 1\n  "
                         "link-sense: 2\n",
       "23: object 2, line 9 (link-sense): the link sense '2' is not 0 or 1: the link moves "
       "nothing"},
      // A cellar that leads only to itself, and one whose only way out opens
      // with a rule that can never fire.
      {"place 1\n  short: start\n  north: 2\n  down: 3\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: cellar\n  up: 3\nfinale\n  place: 2\n",
       "8: place 3: can be entered but never left: no exit out of it can open"},
      {"place 1\n  short: start\n  north: 2\n  down: 3\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: cellar\n  up: 1 if 1 is 1\nrule 1\n  place: 3\n  verb: cut\n  noun: "
       "rope\n"
       "finale\n  place: 2\n",
       "8: place 3: can be entered but never left"},
      {kCleanWithNeeds + "object 2\n  noun: cup\n  place: carried\n",
       "18: object 2: can never come into play: it starts nowhere and no rule that can fire "
       "brings it (an object that starts carried needs link-place carried as well"},
      {kCleanWithNeeds + "place 3\n  short: island\n  west: 1\n",
       "18: place 3: cannot be reached from place 1: no exit leads here"},
      {kCleanWithNeeds + "place 3\n  short: island\n  west: 1\n  east: 3\n",
       "18: place 3: cannot be reached from place 1: no exit leads here"},
      // The lamp moved to a place the player cannot reach, or fixed where it lies.
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: island\n  west: 1\n"
       "object 1 lamp\n  noun: lamp\n  place: 3\n"
       "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  needs: lamp\nfinale\n  place: 2\n  "
       "object: lamp\n",
       "17: rule 1, line 10 (needs): needs object 1 (lamp), which lies at place 3, which cannot be "
       "reached from place 1"},
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "place 3\n  short: island\n  west: 1\n"
       "object 1 lamp\n  noun: lamp\n  place: 3\nfinale\n  place: 2\n  object: lamp\n",
       "15: finale, line 2 (object): needs object 1 (lamp), which lies at place 3"},
      {"place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n"
       "object lamp\n  noun: lamp\n  place: none\n  link-place: 1\n"
       "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n  undo-verb: unwave\n  undo-noun: lamp\n"
       "  undo-needs: lamp\nfinale\n  place: 2\n",
       "17: rule 1, line 19 (undo-needs): needs object 1 (lamp), which can never be carried: it is "
       "fixed at place 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> warnings = Warnings(c.source);
    bool found = false;
    for (const std::string& warning : warnings)
      found = found || warning.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(warnings);
  }
}

TEST(AdventureCheck, ANounSharedByObjectsNeverInPlayTogetherIsNoMistake) {
  // A coil that tying uses up and untying gives back, a fixed rope that the
  // same rule shows while it is tied, and a shut and an open gate linked to
  // another rule with opposite senses.
  const std::string places =
      "place 1\n  short: start\n  north: 2\nplace 2\n  short: end\n  south: 1\n";
  const std::string rope_rule =
      "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n  result: used-up\n"
      "  undo-verb: untie\n  undo-noun: rope\n  undo-result: coil\n";
  const std::string coil = "object coil\n  noun: rope\n  place: 1\n";
  const std::string tied =
      "object tied\n  noun: rope\n  place: none\n  link-place: 2\n  link-rule: tie\n  link-sense: "
      "1\n";
  const std::string gates =
      "object shut\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  link-sense: "
      "0\n"
      "object open\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  link-sense: "
      "1\n"
      "rule open\n  place: 1\n  verb: open\n  noun: gate\n";
  const std::string finale = "finale\n  place: 2\n";
  struct Case {
    std::string source;
    bool shared;  // whether the player can meet both at once
  };
  const Case cases[] = {
      {places + coil + tied + rope_rule + gates + finale, false},
      // Tying hands over a knot instead of using the coil up: the coil is gone all the same.
      {places + coil + tied +
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n  result: knot\n"
           "  undo-verb: untie\n  undo-noun: rope\n  undo-result: coil\n"
           "object knot\n  noun: knot\n  place: none\n" +
           finale,
       false},
      // Tying uses the coil up for good, or as the second thing it needs.
      {places + coil + tied +
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: coil\n"
           "  result: used-up\n" +
           finale,
       false},
      {places + coil + tied +
           "object knife\n  noun: knife\n  place: 1\n"
           "rule tie\n  place: 2\n  verb: \"tie \"\n  noun: rope\n  needs: knife\n"
           "  needs2: coil\n  result: used-up\n  undo-verb: untie\n  undo-noun: rope\n"
           "  undo-result: coil\n" +
           finale,
       false},
      // The tied rope is also handed over by another rule.
      {places + coil + tied + rope_rule +
           "rule give\n  place: 1\n  verb: wave\n  noun: hand\n  result: tied\n" + finale,
       true},
      // The tied rope is also handed back by the second action of another rule.
      {places + coil + tied + rope_rule +
           "rule give\n  place: 1\n  verb: wave\n  noun: hand\n  undo-verb: pull\n"
           "  undo-noun: hand\n  undo-result: tied\n" +
           finale,
       true},
      // The coil comes back by another rule than the one that used it up.
      {places + coil + tied + rope_rule +
           "rule find\n  place: 1\n  verb: dig\n  noun: sand\n  undo-verb: fill\n  undo-noun: "
           "sand\n"
           "  undo-result: coil\n" +
           finale,
       true},
      // The tied rope lies there from the start.
      {places + coil +
           "object tied\n  noun: rope\n  place: 2\n  link-rule: tie\n  link-sense: 1\n" +
           rope_rule + finale,
       true},
      // Both gates follow the flag the same way.
      {places +
           "object shut\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  "
           "link-sense: 0\n"
           "object open\n  noun: gate\n  place: none\n  link-place: 1\n  link-rule: open\n  "
           "link-sense: 0\n"
           "rule open\n  place: 1\n  verb: open\n  noun: gate\n" +
           finale,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    bool warned = false;
    for (const std::string& warning : Warnings(c.source))
      warned = warned || warning.find("is shared with object") != std::string::npos;
    EXPECT_EQ(warned, c.shared);
  }
}

TEST(AdventureCheck, WhatIsNotATrap) {
  // A deadly place, a place whose arrival always wins, a dark place left at a
  // risk, a way out that is open until a rule closes it, and a needed object
  // at place 0 that starts in the player's hands: no warning.
  const std::string source =
      "place 1\n  short: start\n  north: 2\n  south: 3\n  east: 4\n  west: 5\n"
      "place 2\n  short: mire\n  deadly: YES\n"
      "place 3\n  short: cave\n  dark: yes\n  north: 1\n"
      "place 4\n  short: gate\n  west: 1 if 1 is 0\n"
      "place 5\n  short: home\n"
      "object key\n  noun: key\n  place: none\n  link-place: carried\n"
      "rule 1\n  place: 4\n  verb: shut\n  noun: gate\n  needs: key\n"
      "finale\n  place: 5\n";
  EXPECT_EQ(Warnings(source), std::vector<std::string>{});
}

}  // namespace
}  // namespace fablemoor::authoring
