// fablemoor-db's program entry: the authors' toolchain for adventure databases.
// What it writes to standard output must arrive: a full disk, a closed
// stream or a broken pipe is a failure (status 2) named on stderr, never a
// success.
#include <unistd.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/tool/database_tool.h"
#include "files/output_file.h"

namespace {

int RunTool(const std::vector<std::string>& arguments, std::ostream& out) {
  try {
    return fablemoor::authoring::RunDatabaseTool(arguments, out, std::cerr);
  } catch (const std::exception& error) {
    // The last resort for a fault of the program itself.
    std::cerr << "fablemoor-db: internal error: " << error.what() << "\n";
    return 2;
  } catch (...) {
    std::cerr << "fablemoor-db: internal error\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  fablemoor::DescriptorBuffer buffer(STDOUT_FILENO, false);
  std::ostream out(&buffer);
  const int status = RunTool(std::vector<std::string>(argv + 1, argv + argc), out);
  out.flush();
  if (buffer.Error() != 0) {
    std::cerr << "fablemoor-db: cannot write the output: " << std::strerror(buffer.Error()) << "\n";
    return 2;
  }
  return status;
}
