/*
 * Sends a note to standard error unchanged, adding no line end.
 */
#include "console/face.h"

#include <iostream>

namespace fablemoor {

void Face::Note(const std::string& text) {
  std::cerr << text << std::flush;
}

}  // namespace fablemoor
