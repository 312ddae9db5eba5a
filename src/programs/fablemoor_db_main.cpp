// fablemoor-db's program entry: the authors' toolchain for adventure databases.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "authoring/tool/database_tool.h"

int main(int argc, char** argv) {
  try {
    return fablemoor::authoring::RunDatabaseTool(std::vector<std::string>(argv + 1, argv + argc),
                                                 std::cout, std::cerr);
  } catch (const std::exception& error) {
    // The last resort for a fault of the program itself.
    std::cerr << "fablemoor-db: internal error: " << error.what() << "\n";
    return 2;
  } catch (...) {
    std::cerr << "fablemoor-db: internal error\n";
    return 2;
  }
}
