// The word an author most likely meant when a keyword or field name is not
// known: the same word in another letter case, or one a slip of the fingers
// away (a letter missing, added, changed or two letters swapped).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fablemoor::authoring {

// The known word closest to `typed`, or nothing when none is close enough to
// be a likely slip. A word that differs only in letter case always wins; the
// first of equally close words is chosen.
std::optional<std::string> ClosestWord(std::string_view typed,
                                       std::span<const std::string_view> known);

}  // namespace fablemoor::authoring
