// The largest adventure database the format allows: every place, object and
// rule slot used (17,592 lines), with texts of typical lengths.
#pragma once

#include "test_adventure.h"

namespace fablemoor::bench {

// Fills the builder in memory and returns it by value; nothing reaches the disk until the caller
// calls Write, so one recipe serves both the benchmarks and the program that writes the file.
inline testing::TestAdventure LargestAdventure() {
  testing::TestAdventure adventure;
  adventure.Header("The largest adventure");
  const std::string sentence =
      "You are standing in a long passage that winds on into the dark, and the walls are wet";
  for (int p = 1; p <= 200; ++p) {
    // The reference matters: the calls below must fill the slot held by the adventure, and a copy
    // would leave that slot without them.
    auto& place = adventure.Place(
        p, "in passage " + std::to_string(p) + ".",
        {sentence, sentence + " and on", sentence, "Water drips here from the roof.", sentence});
    place
        .Hints("The walls are damp and cold; perhaps there is another way round.",
               "Try going further along the passage, or back the way you came.")
        .Dark("NO")
        .Deadly("NO");
    // All 15 directions lead to the next place, and the remainder closes the circle: place 1 leads
    // to 2, place 199 to 200, and place 200 to 200 % 200 + 1 = 1. No exit names a place outside 1
    // to 200.
    for (int d = 1; d <= 15; ++d) place.Exit(d, std::to_string(p % 200 + 1), "0", "0");
  }
  // Object o lies in place o, so places 121 to 200 start without one. The number in the noun keeps
  // the nouns distinct as whole words, though their first four letters are all THIN.
  for (int o = 1; o <= 120; ++o) {
    auto& object = adventure.Object(o, "a small brass thing number " + std::to_string(o),
                                    "THING" + std::to_string(o), std::to_string(o));
    object
        .Field(ObjectLine::kExamine1,
               "It looks old and well used, worn smooth by many hands over the years.")
        .Field(ObjectLine::kExamine2,
               "Something is written on it in a small, neat hand: keep me safe.");
    // Slots are numbered from 1, so a link of 0 names no place or rule.
    object.Field(ObjectLine::kLinkPlace, "0")
        .Field(ObjectLine::kLinkRule, "0")
        .Field(ObjectLine::kLinkSense, "0")
        .Field(ObjectLine::kKind, "")
        .Field(ObjectLine::kVerb, "RUB");
    object.Field(ObjectLine::kVerbReply1, "Nothing happens.").Field(ObjectLine::kVerbReply2, "");
  }
  // Rule r belongs to place r, one for each place. All 200 share the same verbs and noun, so OPEN
  // DOOR matches the words of every rule and only the place tells them apart.
  for (int r = 1; r <= 200; ++r) {
    auto& rule = adventure.Rule(r, std::to_string(r), "0");
    rule.Field(RuleLine::kNote, "The door of the passage, opened and closed with the key");
    rule.Field(RuleLine::kOnText1,
               "The heavy oak door stands open, and a cold draught comes through it.")
        .Field(RuleLine::kOnText2, "Beyond the door you can see a flight of steps going down.");
    rule.Field(RuleLine::kOffText1, "A heavy oak door, firmly closed, blocks the way on.")
        .Field(RuleLine::kOffText2, "There is a small keyhole below the iron handle of the door.");
    rule.Field(RuleLine::kVerb, "OPEN")
        .Field(RuleLine::kNoun, "DOOR")
        .Field(RuleLine::kNeeds, "0")
        .Field(RuleLine::kResult, "0");
    rule.Field(RuleLine::kReply1,
               "The door swings open with a long creak that echoes down the passage.")
        .Field(RuleLine::kReply2, "A cold draught blows out of the dark beyond.")
        .Field(RuleLine::kRefusal1, "You need a key to open this door, and you do not have one.");
    rule.Field(RuleLine::kUndoVerb, "CLOSE")
        .Field(RuleLine::kUndoNoun, "DOOR")
        .Field(RuleLine::kUndoNeeds, "0")
        .Field(RuleLine::kUndoResult, "0");
    rule.Field(RuleLine::kUndoReply1,
               "The door closes with a heavy thud that shakes the walls of the passage.")
        .Field(RuleLine::kUndoReply2, "The draught stops at once.")
        .Field(RuleLine::kUndoRefusal1, "You cannot close the door without the key in your hand.");
  }
  // Place 200 is the far end of the chain: from place 1 it takes 199 moves.
  adventure.Finale("200", "0", "0", {"You have reached the end.", "Well done."});
  adventure.Intro({"Welcome to the largest adventure.", "It is very long."});
  return adventure;
}

}  // namespace fablemoor::bench
