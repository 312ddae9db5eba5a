// Finds the scramble constant a database file was written with, from the file
// alone: the constant under which its lines make an adventure database of
// plausible text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fablemoor {

// The constant that makes the file's lines read as a database (every stored
// byte at most the constant, the empty-slot markers where the layout allows a
// whole file) and its characters most like adventure text. Nothing when no
// constant makes the file a database.
std::optional<std::uint8_t> DetectScrambleKey(std::string_view bytes);

}  // namespace fablemoor
