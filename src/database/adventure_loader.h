// Loads an adventure database file into a fresh Adventure, all or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/adventure_model.h"

namespace fablemoor {

// Reads the whole database at `path` (header, 200 places, 120 objects, 200
// rules, finale, introduction) and closes it. Raises a Failure on any fault:
// the file cannot be opened, it ends early, a line is too long or holds a byte
// above the key, or an exit number lies outside the 16-bit range.
std::unique_ptr<const Adventure> LoadAdventureDatabase(const std::string& path, std::uint8_t key);

// Where the loader keeps line `at` of a used record: an exit line's number,
// or the text of any other line; nullptr for the other kind and the header.
std::int16_t* NumberOfLine(Adventure& adventure, const LineAddress& at);
std::string_view* TextOfLine(Adventure& adventure, const LineAddress& at);

}  // namespace fablemoor
