// Writes a small sample adventure: a cottage, a dark cellar and a garden.
#include <iostream>

#include "test_adventure.h"

int main(int argc, char** argv) {
  // Two arguments plus the program name make 3; any other count ends with status 2 and no
  // adventure written.
  if (argc != 3) {
    std::cerr << "usage: make-sample-adventure DIRECTORY NAME\n";
    return 2;
  }
  fablemoor::testing::TestAdventure adventure;
  adventure.Header("Sample adventure");
  adventure.Intro({"Welcome to the sample adventure.", "",
                   "Find your way out of the cottage into the garden."});
  // Exits run one way, so both ends are written out: direction 1 (north) leads to place 3 and
  // direction 10 (down) to place 2, while the ways back are direction 3 from the garden and 9 from
  // the cellar.
  adventure.Place(1, "in a small cottage.", {"You are in a small cottage. A door leads out to",
                                              "the north and a trapdoor leads down."})
      .Exit(1, 3)
      .Exit(10, 2)
      .Hints("Perhaps the garden is worth a visit.", "");
  adventure.Place(2, "in a cold cellar.", {"You are in a cold, damp cellar."})
      .Exit(9, 1)
      .Dark();
  adventure.Place(3, "in the garden.", {"You are in a sunny garden. The cottage is south."})
      .Exit(3, 1);
  adventure.Object(1, "a brass lamp", "LAMP", 1).Field(10, "B");
  adventure.Finale("3", "0", "0", {"You step into the sunshine. Well done!"});
  adventure.Write(argv[1], argv[2]);
  return 0;
}
