// The largest adventure database the format allows: every place, object and
// rule slot used (17,592 lines), with texts of typical lengths.
#pragma once

#include "test_adventure.h"

namespace fablemoor::bench {

inline testing::TestAdventure LargestAdventure() {
  testing::TestAdventure adventure;
  adventure.Header("The largest adventure");
  const std::string sentence =
      "You are standing in a long passage that winds on into the dark, and the walls are wet";
  for (int p = 1; p <= 200; ++p) {
    auto& place = adventure.Place(p, "in passage " + std::to_string(p) + ".",
                                  {sentence, sentence + " and on", sentence, "Water drips here from the roof.", sentence});
    place.Hints("The walls are damp and cold; perhaps there is another way round.",
                "Try going further along the passage, or back the way you came.").Dark("NO").Deadly("NO");
    for (int d = 1; d <= 15; ++d) place.Exit(d, std::to_string(p % 200 + 1), "0", "0");
  }
  for (int o = 1; o <= 120; ++o) {
    auto& object = adventure.Object(o, "a small brass thing number " + std::to_string(o),
                                    "THING" + std::to_string(o), std::to_string(o));
    object.Field(3, "It looks old and well used, worn smooth by many hands over the years.")
        .Field(4, "Something is written on it in a small, neat hand: keep me safe.");
    object.Field(7, "0").Field(8, "0").Field(9, "0").Field(10, "").Field(11, "RUB");
    object.Field(12, "Nothing happens.").Field(13, "");
  }
  for (int r = 1; r <= 200; ++r) {
    auto& rule = adventure.Rule(r, std::to_string(r), "0");
    rule.Field(1, "The door of the passage, opened and closed with the key");
    rule.Field(4, "The heavy oak door stands open, and a cold draught comes through it.")
        .Field(5, "Beyond the door you can see a flight of steps going down.");
    rule.Field(6, "A heavy oak door, firmly closed, blocks the way on.")
        .Field(7, "There is a small keyhole below the iron handle of the door.");
    rule.Field(8, "OPEN").Field(9, "DOOR").Field(10, "0").Field(12, "0");
    rule.Field(13, "The door swings open with a long creak that echoes down the passage.")
        .Field(14, "A cold draught blows out of the dark beyond.")
        .Field(15, "You need a key to open this door, and you do not have one.");
    rule.Field(17, "CLOSE").Field(18, "DOOR").Field(19, "0").Field(21, "0");
    rule.Field(22, "The door closes with a heavy thud that shakes the walls of the passage.")
        .Field(23, "The draught stops at once.")
        .Field(24, "You cannot close the door without the key in your hand.");
  }
  adventure.Finale("200", "0", "0", {"You have reached the end.", "Well done."});
  adventure.Intro({"Welcome to the largest adventure.", "It is very long."});
  return adventure;
}

}  // namespace fablemoor::bench
