// Runs fablemoor-db in-process, as its entry does, and keeps what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "authoring/tool/database_tool.h"

namespace fablemoor::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun RunTool(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = authoring::RunDatabaseTool(arguments, out, err);
  return ToolRun{status, out.str(), err.str()};
}

}  // namespace fablemoor::testing
