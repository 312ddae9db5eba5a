// Writes the ring adventure as DIRECTORY/RING.ADV, for the terminal byte count:
// twenty places in a ring (north leads on, south back) and one object in each.
#include <array>
#include <iostream>
#include <string>

#include "test_adventure.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-ring-adventure DIRECTORY\n";
    return 2;
  }
  // Nouns that differ in their first four letters.
  const std::array<const char*, 20> nouns = {
      "ANVIL", "BELL", "CLOCK", "DRUM", "EGG",  "FLUTE", "GLOVE", "HARP", "INKPOT", "JUG",
      "KEY",   "LUTE", "MUG",   "NET",  "OAR",  "PIPE",  "QUILL", "ROPE", "SACK",   "TORCH"};
  fablemoor::testing::TestAdventure adventure;
  adventure.Header("The ring");
  adventure.Intro({"Twenty rooms stand in a ring, and something lies in each."});
  for (int p = 1; p <= 20; ++p) {
    const std::string number = std::to_string(p);
    adventure.Place(p, "in room " + number + " of the ring.",
                    {"You are in room " + number + " of the ring. Doors lead north and south."})
        .Exit(1, p % 20 + 1)
        .Exit(3, (p + 18) % 20 + 1);
    const std::string noun = nouns[p - 1];
    std::string lower;
    for (char c : noun) lower.push_back(static_cast<char>(c - 'A' + 'a'));
    adventure.Object(p, "an old " + lower, noun, p);
  }
  adventure.Write(argv[1], "RING");
  return 0;
}
