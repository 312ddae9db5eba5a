/*
 * Plays typed commands against a small test adventure and checks the replies to EXAMINE and EAT.
 * Both reply tests start from a fresh Larder(), whose objects and rules call for different
 * answers, and run their steps in order on one game, so a TAKE changes what later steps get.
 */
#include "verbs/examine_eat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_replies.h"
#include "scripted_run.h"

namespace fablemoor {
namespace {

using testing::PlaySteps;
using testing::Step;
using testing::TestAdventure;

TestAdventure Larder() {
  TestAdventure adventure;
  adventure.Place(1, "in a larder", {"A larder."});
  adventure.Object(1, "a brass lamp", "LAMP", 1)
      .Field(ObjectLine::kExamine1, "It is brass.")
      .Field(ObjectLine::kExamine2, "It is dented.");
  adventure.Object(2, "a rock", "Rock", 1);  // no examine text: an ordinary rock
  adventure.Object(3, "a note", "NOTE", 1).Field(ObjectLine::kExamine2, "It says hello.");
  adventure.Object(4, "an apple", "APPLE", 1).Field(ObjectLine::kKind, "a");  // edible
  // Place 2 gets no description here; it only has to differ from the place where the player
  // stands.
  adventure.Object(5, "a bun", "Bun", 2).Field(ObjectLine::kKind, "A");       // edible, elsewhere
  adventure.Object(6, "a shoe", "SHOE", 1).Field(ObjectLine::kKind, "C");
  adventure.Rule(1, "1").Field(RuleLine::kNoun, "SHELF");     // a fixture of the larder
  adventure.Rule(2, "2").Field(RuleLine::kUndoNoun, "OVEN");  // a fixture of another place
  return adventure;
}

TEST(ExamineEat, EveryReplyOfExamine) {
  // A known noun is shown as stored, Rock or Bun, and an unknown word in lower case. The note has
  // only its second text, and the absent first one adds no empty row.
  const std::vector<Step> steps = {
      {"EXAMINE", {"examine what?"}},
      {"EXAM LAMP", {"It is brass.", "It is dented."}},
      {"EXAMINE NOTE", {"It says hello."}},
      {"EXAMINE ROCK", {"Just an ordinary Rock"}},
      {"EXAMINE BUN", {"I dont see the Bun here."}},
      {"EXAMINE SHELF", {"It's not important."}},
      {"EXAMINE OVEN", {"I can't see it here."}},
      {"EXAMINE XYZZY", {"I don't know what a xyzzy is."}},
      {"TAKE LAMP", {"Ok."}},
      {"EXAMINE LAMP", {"It is brass.", "It is dented."}},
  };
  PlaySteps(Larder(), steps);
}

TEST(ExamineEat, EveryReplyOfEat) {
  const std::vector<Step> steps = {
      {"EAT", {"eat what?"}},
      {"EAT APPLE", {"You don't have the APPLE."}},
      {"EAT BUN", {"You don't have the Bun."}},
      {"EAT SHELF", {"You don't have it!"}},
      {"EAT OVEN", {"You don't have it!"}},
      {"EAT XYZZY", {"I don't know what a xyzzy is."}},
      {"TAKE SHOE", {"Ok."}},
      {"EAT SHOE", {"Eat that? You must be crazy!!?"}},
      {"TAKE APPLE", {"Ok."}},
      {"EAT APPLE", {"That was just what you needed!"}},
      {"EAT APPLE", {"You don't have the APPLE."}},
      {"I", {"You are carrying:", "a shoe"}},
  };
  const GameState state = PlaySteps(Larder(), steps);
  // The eaten apple goes to place 0, so a second EAT no longer finds it carried. The refused shoe
  // keeps -1, the mark of a carried object.
  EXPECT_EQ(state.ObjectPlace[4], 0);
  EXPECT_EQ(state.ObjectPlace[6], -1);
}

// "I dont see the " and the stored noun are separate items from " here.".
TEST(ExamineEat, ALongReplyBreaksBetweenItsTerms) {
  TestAdventure adventure;
  // The first 15 characters and these 60 make 75. The 6 of the last item would pass column 80, so
  // it moves whole to the next row, leading blank included.
  const std::string noun(60, 'W');
  adventure.Place(1, "in a larder", {"A larder."});
  adventure.Object(1, "a long thing", noun, 2);
  PlaySteps(adventure, {{"EXAMINE " + noun, {"I dont see the " + noun, " here."}}});
}

}  // namespace
}  // namespace fablemoor
