// Writes the largest database as DIRECTORY/LARGEST.ADV, for the start-up comparison.
#include <iostream>

#include "largest_adventure.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-largest-adventure DIRECTORY\n";
    return 2;
  }
  fablemoor::bench::LargestAdventure().Write(argv[1], "LARGEST");
  return 0;
}
