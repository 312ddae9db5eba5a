// The tables that hold one adventure and the state of one game. The loader fills
// an Adventure once; it is const from then on. A GameState changes every turn.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "model/conversions.h"
#include "model/record_layout.h"

namespace fablemoor {

inline constexpr int CarryLimit = 6;

// Object place codes.
inline constexpr int Carried = -1;
inline constexpr int Nowhere = 0;

// The direction names, numbered 1..15; element 0 is unused.
inline constexpr std::array<std::string_view, DirectionCount + 1> DirectionName = {
    "",          "North", "Northwest", "South", "Northeast", "East", "Southwest", "West",
    "Southeast", "Up",    "Down",      "Climb", "Jump",      "In",   "Out",       "Cross"};

// The number of each name in `names` at the line it stands for, or -1: the
// slot of a line's converted number within its record.
template <typename Name, std::size_t N, std::size_t Lines>
constexpr std::array<std::int8_t, Lines + 1> NumberSlots(const Name (&names)[N]) {
  std::array<std::int8_t, Lines + 1> slots{};
  slots.fill(-1);
  for (std::size_t i = 0; i < N; ++i) slots[Index(names[i])] = static_cast<std::int8_t>(i);
  return slots;
}

// The lines of one object or rule slot: the text of every line, as in the
// file, and the value of each line that play reads as a number (see
// ObjectNumberLines and RuleNumberLines), converted once the texts are in
// place (FinishTables).
template <typename Name, int Lines, std::size_t NumberCount>
struct Record {
  std::array<std::string_view, Lines + 1> lines;
  std::array<double, NumberCount> numbers{};

  std::string_view operator[](std::size_t k) const { return lines[k]; }
  std::string_view& operator[](std::size_t k) { return lines[k]; }
};

using PlaceTextRecord = std::array<std::string_view, PlaceTextFields + 1>;
using PlaceInfoRecord = std::array<std::string_view, PlaceInfoFields + 1>;
using ObjectRecord = Record<ObjectLine, ObjectFields, std::size(ObjectNumberLines)>;
using RuleRecord = Record<RuleLine, RuleFields, std::size(RuleNumberLines)>;

inline constexpr auto ObjectNumberSlot =
    NumberSlots<ObjectLine, std::size(ObjectNumberLines), ObjectFields>(ObjectNumberLines);
inline constexpr auto RuleNumberSlot =
    NumberSlots<RuleLine, std::size(RuleNumberLines), RuleFields>(RuleNumberLines);

// A named line of one record.
inline std::string_view Field(const ObjectRecord& record, ObjectLine line) {
  return record[Index(line)];
}
inline std::string_view Field(const RuleRecord& record, RuleLine line) {
  return record[Index(line)];
}

// A named line of one record as a number: the value NumericValue reads in
// its text, converted at load for the number lines.
inline double Number(const ObjectRecord& record, ObjectLine line) {
  const int slot = ObjectNumberSlot[Index(line)];
  return slot >= 0 ? record.numbers[static_cast<std::size_t>(slot)]
                   : NumericValue(Field(record, line));
}
inline double Number(const RuleRecord& record, RuleLine line) {
  const int slot = RuleNumberSlot[Index(line)];
  return slot >= 0 ? record.numbers[static_cast<std::size_t>(slot)]
                   : NumericValue(Field(record, line));
}

struct Adventure {
  // Element 0 of every table exists and is never a slot. The tables keep the
  // file's line numbers: ObjectField[o][Index(ObjectLine::kNoun)] is line 2.
  // The texts point into Bytes, the database file's bytes, when the loader
  // filled them; a checker's adventure points into its image instead.
  std::unique_ptr<char[]> Bytes;
  std::array<PlaceTextRecord, PlaceCount + 1> PlaceText;
  std::array<PlaceInfoRecord, PlaceCount + 1> PlaceInfo;
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitTo{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRule{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRuleValue{};
  std::array<ObjectRecord, ObjectCount + 1> ObjectField;
  std::array<RuleRecord, RuleCount + 1> RuleField;
  std::array<std::string_view, FinaleLineCount + 1> FinaleLine;
  std::array<std::string_view, IntroLineCount + 1> IntroText;

  // Found from the tables above once they are filled (FinishTables), for what
  // play asks on every turn; each gives what the tables themselves would.
  std::array<double, std::size(FinaleNumberLines)> FinaleNumbers{};
  std::array<bool, PlaceCount + 1> PlaceDark{};    // the dark line is YES in any case
  std::array<bool, PlaceCount + 1> PlaceDeadly{};  // the deadly line is YES in any case
  // The objects of kind B (in any case), lowest first.
  std::array<std::uint8_t, ObjectCount> LightSources{};
  int LightSourceCount = 0;
  // The rules, lowest first, one of whose place lines has the value p, for
  // p in 0..PlaceCount: RulesNaming[RulesNamingStart[p]..RulesNamingStart[p + 1]).
  std::array<std::uint16_t, PlaceCount + 2> RulesNamingStart{};
  std::array<std::uint8_t, 2 * RuleCount> RulesNaming{};

  // The named line of a slot 0..N (0 is the empty element).
  std::string_view Object(int o, ObjectLine line) const { return ObjectField[o][Index(line)]; }
  std::string_view Rule(int r, RuleLine line) const { return RuleField[r][Index(line)]; }
  std::string_view Finale(FinaleField line) const { return FinaleLine[Index(line)]; }
  // The value of a finale number line.
  double FinaleNumber(FinaleField line) const {
    return FinaleNumbers[static_cast<std::size_t>(Line(line) - Line(FinaleField::kPlace))];
  }
  // A text or information line (1..10) of place p: lines 1..6 are PlaceText,
  // lines 7..10 PlaceInfo.
  std::string_view Place(int p, PlaceLine line) const {
    const int k = Line(line);
    return k <= PlaceTextFields ? PlaceText[p][k] : PlaceInfo[p][k - PlaceTextFields];
  }
  std::string_view& Place(int p, PlaceLine line) {
    const int k = Line(line);
    return k <= PlaceTextFields ? PlaceText[p][k] : PlaceInfo[p][k - PlaceTextFields];
  }
};

// Converts the number lines of every object and rule and the finale, and
// finds what Adventure keeps for every turn, once every text is in place.
void FinishTables(Adventure& adventure);

// The values of a game that play changes, all but the command's words: what
// undo keeps and puts back.
struct PlayState {
  std::int16_t Here = 1;
  std::int16_t PreviousPlace = 0;
  std::int16_t Score = 0;
  std::int16_t TextMode = 1;
  std::int16_t TextColour = 15;
  std::int16_t CarriedCount = 0;
  std::int16_t HaveLight = 0;
  std::int16_t GameWon = 0;
  std::array<std::int16_t, ObjectCount + 1> ObjectPlace{};
  std::array<std::int16_t, RuleCount + 1> RuleFlag{};
  std::array<std::int16_t, PlaceCount + 1> Visited{};
};

struct GameState : PlayState {
  // The command being obeyed and its words. Every turn start sets them from
  // the line it reads before anything reads them.
  std::string InputLine;
  std::string Verb;
  std::string Noun;
  std::string VerbPrefix;
};

// How many objects 1..ObjectCount have the place `place`.
inline int CountObjectsAt(const PlayState& state, int place) {
  // Counted in 16 bits, as the places are, so that each vector step takes eight.
  const auto wanted = static_cast<std::int16_t>(place);
  if (wanted != place) return 0;
  std::uint16_t count = 0;
  for (int o = 1; o <= ObjectCount; ++o)
    count = static_cast<std::uint16_t>(count +
                                       (state.ObjectPlace[static_cast<std::size_t>(o)] == wanted));
  return count;
}

// The objects 1..ObjectCount whose place is `place`: visit(o) for each, in
// object order. The places are counted first, in a loop compilers turn into
// a few vector compares, so that the look for them ends at the last one.
template <typename Visit>
void ForEachObjectAt(const PlayState& state, int place, Visit&& visit) {
  int left = CountObjectsAt(state, place);
  for (int o = 1; left > 0; ++o) {
    if (state.ObjectPlace[static_cast<std::size_t>(o)] != place) continue;
    --left;
    visit(o);
  }
}

// The one checked door from a number read from the adventure to a table slot:
// the element for a slot number 1..N, or nullptr when the number names none.
template <typename T, std::size_t N>
T* SlotOrNull(std::array<T, N>& table, int slot) {
  return slot >= 1 && slot < static_cast<int>(N) ? &table[static_cast<std::size_t>(slot)] : nullptr;
}
template <typename T, std::size_t N>
const T* SlotOrNull(const std::array<T, N>& table, int slot) {
  return slot >= 1 && slot < static_cast<int>(N) ? &table[static_cast<std::size_t>(slot)] : nullptr;
}

}  // namespace fablemoor
