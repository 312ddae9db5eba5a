// Matching two-word commands against the action rules, and the replies when no
// rule takes the command, played through whole runs.
#include "rules/rule_matcher.h"

#include <gtest/gtest.h>

#include "command_replies.h"
#include "console/screen_console.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::ScriptedRun;
using testing::TestAdventure;

using Rows = std::vector<std::string>;

// The rows printed in answer to each line, typed one after another in a fresh
// game at place 1.
std::vector<Rows> RepliesTo(const TestAdventure& adventure, const std::vector<std::string>& lines) {
  return testing::PlayLines(adventure, lines).replies;
}

// A rule at place 1 whose first action prints `text`.
void SayingRule(TestAdventure& adventure, int r, std::string verb, std::string noun,
                std::string text, std::string place = "1") {
  // The rule asks for no object, so it answers with its own text and the reply tells which rule
  // took the command.
  adventure.Rule(r, std::move(place))
      .Field(RuleLine::kVerb, std::move(verb))
      .Field(RuleLine::kNoun, std::move(noun))
      .Field(RuleLine::kReply1, std::move(text));
}

// The typed verb is cut or padded with blanks to four characters: CUT becomes 'CUT ' and meets
// rule 2, not the three letters of rule 1. Nouns are cut to four but not padded, so LANTERNS and
// LANT meet lantern while LAN does not, and KEY stays apart from KEYS. Letter case does not count.
TEST(RuleMatcher, VerbsMatchOnFourPaddedCharactersAndNounsOnFourCutOnes) {
  TestAdventure adventure;
  adventure.Place(1, "a shed", {"A shed."});
  SayingRule(adventure, 1, "cut", "rope", "three-letter verb field");  // no typed verb reaches it
  SayingRule(adventure, 2, "cut ", "rope", "cut, with a blank");
  SayingRule(adventure, 3, "UnLock", "door", "unlocked");
  SayingRule(adventure, 4, "turn", "key", "key turned");
  SayingRule(adventure, 5, "turn", "keys", "keys turned");
  SayingRule(adventure, 6, "pull", "lantern", "lantern pulled");
  SayingRule(adventure, 7, "    ", "bell", "the blank verb");
  SayingRule(adventure, 8, "", "", "an empty rule slot never matches");
  struct Case {
    const char* line;
    const char* reply;
  };
  // A line that starts with a blank has an empty verb, which is padded to the four blanks of rule
  // 7.
  const Case cases[] = {
      {"UNLOAD DOOR", "unlocked"},
      {"UNLO DOOR", "unlocked"},
      {"UNLOCK DOORWAY", "unlocked"},
      {"UNL DOOR", "You can't do that with the door"},  // 'UNL ' is not 'UNLO'
      {"UNLOCK DOO", "I don't know how to unlock doo."},
      {"CUT ROPE", "cut, with a blank"},
      {"TURN KEY", "key turned"},
      {"TURN KEYS", "keys turned"},
      {"PULL LANT", "lantern pulled"},
      {"PULL LANTERNS", "lantern pulled"},
      {"PULL LAN", "I don't know how to pull lan."},
      {" BELL", "the blank verb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each line gets a game of its own, so a rule done in one case cannot answer the next with its
    // already-done reply.
    EXPECT_EQ(RepliesTo(adventure, {c.line}).at(0), Rows{c.reply});
  }
}

// The first rule whose place, verb and noun fit takes the command, whatever its needs or flag then
// say. Rule 1 refuses OPEN DOOR though rule 2 could do it, and the second RING BELL meets rule 3's
// first action again, not its second action or rule 4.
TEST(RuleMatcher, TheFirstRuleThatMatchesWinsEvenWhenItRefuses) {
  TestAdventure adventure;
  adventure.Place(1, "a hall", {"A hall."});
  adventure.Object(3, "a key", "KEY", 1);  // lies here, is not carried
  // Rule 1 needs the key; rule 2 would open the door at once.
  adventure.Rule(1, "1")
      .Field(RuleLine::kVerb, "open")
      .Field(RuleLine::kNoun, "door")
      .Field(RuleLine::kNeeds, "3")
      .Field(RuleLine::kRefusal1, "You need the key.");
  adventure.Rule(2, "1")
      .Field(RuleLine::kVerb, "open")
      .Field(RuleLine::kNoun, "door")
      .Field(RuleLine::kReply1, "rule two");
  // Rule 3's second action has the verb and noun of its first: never reached.
  adventure.Rule(3, "0")
      .Field(RuleLine::kVerb, "ring")
      .Field(RuleLine::kNoun, "bell")
      .Field(RuleLine::kReply1, "ding")
      .Field(RuleLine::kUndoVerb, "ring")
      .Field(RuleLine::kUndoNoun, "bell")
      .Field(RuleLine::kUndoReply1, "second action");
  adventure.Rule(4, "1")
      .Field(RuleLine::kVerb, "ring")
      .Field(RuleLine::kNoun, "bell")
      .Field(RuleLine::kReply1, "rule four");
  EXPECT_EQ(RepliesTo(adventure, {"OPEN DOOR", "RING BELL", "RING BELL"}),
            (std::vector<Rows>{{"You need the key."}, {"ding"}, {"You have already done that!"}}));
}

// A first place of 0 or blank means everywhere; otherwise the player's place must equal one of the
// two numbers. They are compared unrounded, so 4.5 does not apply at 4, and a blank second place
// adds nothing: rule 5 applies at -3 but not at 3. Rule numbers 0 and 201 lie outside the table.
TEST(RuleMatcher, ARuleAppliesAtItsTwoPlacesOrEverywhere) {
  TestAdventure adventure;
  adventure.Place(1, "a hall");
  adventure.Rule(1, "0", "5");
  adventure.Rule(2, "7", "9");
  adventure.Rule(3, "", "");
  adventure.Rule(4, "4.5", "");
  adventure.Rule(5, "-3", "");
  const auto loaded = adventure.Load();
  VirtualScreen screen;
  testing::ScriptedKeyboard keyboard;
  ScreenConsole console(screen, keyboard);
  Game game(*loaded, console);
  struct Case {
    int rule;
    int here;
    bool applies;
  };
  const Case cases[] = {
      {1, 3, true},  {1, 5, true},  {2, 7, true},  {2, 9, true},  {2, 8, false},   {3, 2, true},
      {4, 4, false}, {5, -3, true}, {5, 3, false}, {0, 1, false}, {201, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rule " + std::to_string(c.rule) + " at " + std::to_string(c.here));
    // Setting the place directly lets the test stand at places the adventure does not have, such
    // as -3.
    game.state.Here = static_cast<std::int16_t>(c.here);
    EXPECT_EQ(RuleAppliesHere(game, c.rule), c.applies);
  }
}

// A carried object prints its texts if the typed verb equals its whole verb, and one not carried
// is refused wherever it lies. A noun borne by rules alone gets one reply when its rule names this
// place and another when it does not; a noun that nothing bears is answered with the typed words.
TEST(RuleMatcher, WithoutARuleTheNounDecidesTheReply) {
  TestAdventure adventure;
  adventure.Place(1, "a study", {"A study."});
  adventure.Object(1, "a red book", "book", -1)
      .Field(ObjectLine::kLinkPlace, "-1")
      .Field(ObjectLine::kVerb, "read")
      .Field(ObjectLine::kVerbReply1, "Once upon a time")
      .Field(ObjectLine::kVerbReply2, "The end.");
  adventure.Object(2, "a lamp", "Lamp", -1)
      .Field(ObjectLine::kLinkPlace, "-1")
      .Field(ObjectLine::kVerbReply1, "It glows.");  // its verb is empty
  adventure.Object(3, "a stone", "stone", 1)
      .Field(ObjectLine::kVerb, "read")
      .Field(ObjectLine::kVerbReply1, "never printed");
  adventure.Object(4, "a vase", "Vase", 2).Field(ObjectLine::kVerb, "kick");
  adventure.Rule(1, "1").Field(RuleLine::kVerb, "open").Field(RuleLine::kNoun, "door");
  // GATE is the noun of a second action alone, yet KICK GATE finds it and answers that it is not
  // here, since the rule belongs to place 2.
  adventure.Rule(2, "2").Field(RuleLine::kVerb, "open").Field(RuleLine::kUndoNoun, "gate");
  adventure.Rule(3, "0", "5")
      .Field(RuleLine::kVerb, "open")
      .Field(RuleLine::kNoun, "hatch");  // everywhere, but not present
  struct Case {
    const char* line;
    Rows reply;
  };
  const Case cases[] = {
      {"READ BOOK", {"Once upon a time", "The end."}},
      {"REA BOOK", {"You can't do that with the book!"}},
      {"READING BOOK", {"You can't do that with the book!"}},  // the whole verb counts
      {"READ STONE", {"You don't have the stone."}},
      {"KICK VASE", {"You don't have the Vase."}},  // elsewhere, its noun as stored
      {" LAMP", {"It glows."}},
      {"RUB LAMP", {"You can't do that with the Lamp!"}},  // the noun as stored
      {"KICK DOOR", {"You can't do that with the door"}},
      {"KICK GATE", {"I can't see it here."}},
      {"KICK HATCH", {"I can't see it here."}},
      {"FLY KITE", {"I don't know how to fly kite."}},
      {" KITE", {"I don't know how to  kite."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(RepliesTo(adventure, {c.line}).at(0), c.reply);
  }
}

}  // namespace
}  // namespace fablemoor
