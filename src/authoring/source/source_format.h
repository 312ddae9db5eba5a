// The adventure source: a plain-text form of a database that people write and
// read. Records are written with their field names, slots get symbolic names,
// and every field keeps its exact text; the format is described in
// docs/adventure-source.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/source/database_image.h"

namespace fablemoor::authoring {

struct SourceResult {
  DatabaseImage image;
  std::vector<Diagnostic> errors;  // the image is only complete when there are none
};

// Reads a whole source text. Every error names its source line.
SourceResult ParseAdventureSource(std::string_view text);

// The source for an image: slots by number, every field that is not empty,
// texts quoted where they must be, line ends and the tail where they are not
// the usual ones. Parsing it gives back the same image.
std::string WriteAdventureSource(const DatabaseImage& image);

}  // namespace fablemoor::authoring
