// The checks an author needs before shipping an adventure: references that
// lead nowhere, places and objects the player can never meet, rule verbs that
// can never fire, and a finale that can never be met.
#pragma once

#include <vector>

#include "authoring/source/database_image.h"

namespace fablemoor::authoring {

// Warnings about the adventure, and errors for what the player would refuse
// to load (an exit number outside the 16-bit range). Each names its record and
// field and, for an image read from a source, its source line.
std::vector<Diagnostic> CheckAdventure(const DatabaseImage& image);

// Only the errors of CheckAdventure: what makes the database unplayable.
std::vector<Diagnostic> LoadErrors(const DatabaseImage& image);

}  // namespace fablemoor::authoring
