// Splits a scripted run's transcript into what the game printed in answer to
// each command line, so that a test can compare one command's reply rows.
#pragma once

#include <string>
#include <vector>

#include "scripted_run.h"

namespace fablemoor::testing {

// For the k-th prompt of the run (from 0): the rows after the prompt's own row
// up to the next prompt, without the empty row that the turn start leaves
// before that prompt. A typed line longer than the prompt's row continues into
// the first of these rows.
inline std::vector<std::vector<std::string>> Replies(const ScriptedRun& run) {
  std::vector<std::vector<std::string>> replies;
  for (const std::string& row : run.Transcript()) {
    if (row.rfind("What now ?", 0) == 0) {
      if (!replies.empty() && !replies.back().empty() && replies.back().back().empty())
        replies.back().pop_back();
      replies.emplace_back();
    } else if (!replies.empty()) {
      replies.back().push_back(row);
    }
  }
  return replies;
}

}  // namespace fablemoor::testing
