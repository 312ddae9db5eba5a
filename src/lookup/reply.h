// Writes a reply made of several terms: one console item per term, then the
// line end, so that a reply too long for its row breaks between terms.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/console.h"

namespace fablemoor {

inline void WriteReply(Console& console, std::initializer_list<std::string_view> terms) {
  for (std::string_view term : terms) console.WriteItem(term);
  console.EndLine();
}

}  // namespace fablemoor
