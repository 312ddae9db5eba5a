// fablemoor-db: packs adventure sources into databases, unpacks databases into
// sources and checks either for what an author needs to know.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fablemoor::authoring {

// Runs one command line (without the program name). Exit status: 0 done, 1 a
// check found warnings, 2 errors or a usage error.
int RunDatabaseTool(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

std::string DatabaseToolUsage();

}  // namespace fablemoor::authoring
