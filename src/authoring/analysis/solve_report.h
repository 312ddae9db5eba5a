// What `fablemoor-db solve` tells the author: the outcome of the search, the
// dead ends with the commands that reach them and what they lost, and the
// places, objects and rules the game never reaches.
#pragma once

#include <string>

#include "authoring/source/database_image.h"
#include "solver/solver.h"

namespace fablemoor::authoring {

// The report on `file` (the name it prints), slots named from the image.
std::string SolveReport(const std::string& file, const DatabaseImage& image,
                        const SolveResult& result, std::uint64_t max_states);

// The route as a walkthrough file: one command a line.
std::string WalkthroughText(const std::vector<std::string>& route);

}  // namespace fablemoor::authoring
