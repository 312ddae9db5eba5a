// Loads an adventure database file into a fresh Adventure, all or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/adventure_model.h"
#include "model/conversions.h"

namespace fablemoor {

// Reads the whole database at `path` (header, 200 places, 120 objects, 200
// rules, finale, introduction) and closes it. Raises a Failure on any fault:
// the file cannot be opened, it ends early, a line is too long or holds a byte
// above the key, or an exit number lies outside the 16-bit range.
std::unique_ptr<const Adventure> LoadAdventureDatabase(const std::string& path, std::uint8_t key);

// The same for database bytes already in memory, as a file holding them.
std::unique_ptr<const Adventure> LoadAdventureBytes(std::string_view bytes, std::uint8_t key);

// Where the loader keeps line `at` of a used record: an exit line's number,
// or the text of any other line; nullptr for the other kind and the header.
std::int16_t* NumberOfLine(Adventure& adventure, const LineAddress& at);
std::string_view* TextOfLine(Adventure& adventure, const LineAddress& at);

// Fills the tables from the lines of a database in file order, as the loader
// does: `next_line(at)` gives line `at` (the header included), unscrambled,
// and stays valid as long as the tables; an empty-slot marker ends its slot.
// Raises what `next_line` raises, and Failure(kOverflow) for an exit number
// outside 16 bits. The tables are finished (FinishTables).
template <typename NextLine>
void FillAdventure(Adventure& tables, NextLine&& next_line) {
  WalkDatabase([&](const LineAddress& at) {
    if (std::int16_t* number = NumberOfLine(tables, at)) {
      *number = IntegerValue(next_line(at));
    } else if (at.line == 1 && SlotCount(at.section) > 0) {
      const std::string_view first = next_line(at);
      if (first == EmptySlotMarker) return WalkStep::kEmptySlot;
      *TextOfLine(tables, at) = first;
    } else if (std::string_view* text = TextOfLine(tables, at)) {
      *text = next_line(at);
    } else {
      next_line(at);  // the header, ignored
    }
    return WalkStep::kNext;
  });
  FinishTables(tables);
}

}  // namespace fablemoor
