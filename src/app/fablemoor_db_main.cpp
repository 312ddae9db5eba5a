// fablemoor-db's program entry: the authors' toolchain for adventure databases.
#include <iostream>
#include <string>
#include <vector>

#include "authoring/database_tool.h"

int main(int argc, char** argv) {
  return fablemoor::authoring::RunDatabaseTool(std::vector<std::string>(argv + 1, argv + argc),
                                               std::cout, std::cerr);
}
