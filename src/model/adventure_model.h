// The tables that hold one adventure and the state of one game. The loader fills
// an Adventure once; it is const from then on. A GameState changes every turn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/record_layout.h"

namespace fablemoor {

inline constexpr int CarryLimit = 6;

// Object place codes.
inline constexpr int Carried = -1;
inline constexpr int Nowhere = 0;

// The direction names, numbered 1..15; element 0 is unused.
inline constexpr std::array<std::string_view, DirectionCount + 1> DirectionName = {
    "",      "North", "Northwest", "South", "Northeast", "East", "Southwest", "West",
    "Southeast", "Up", "Down",      "Climb", "Jump",      "In",   "Out",       "Cross"};

using PlaceTextRecord = std::array<std::string, PlaceTextFields + 1>;
using PlaceInfoRecord = std::array<std::string, PlaceInfoFields + 1>;
using ObjectRecord = std::array<std::string, ObjectFields + 1>;
using RuleRecord = std::array<std::string, RuleFields + 1>;

// A named line of one record.
inline const std::string& Field(const ObjectRecord& record, ObjectLine line) {
  return record[Index(line)];
}
inline const std::string& Field(const RuleRecord& record, RuleLine line) {
  return record[Index(line)];
}

struct Adventure {
  // Element 0 of every table exists and is never a slot. The tables keep the
  // file's line numbers: ObjectField[o][Index(ObjectLine::kNoun)] is line 2.
  std::array<PlaceTextRecord, PlaceCount + 1> PlaceText;
  std::array<PlaceInfoRecord, PlaceCount + 1> PlaceInfo;
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitTo{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRule{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRuleValue{};
  std::array<ObjectRecord, ObjectCount + 1> ObjectField;
  std::array<RuleRecord, RuleCount + 1> RuleField;
  std::array<std::string, FinaleLineCount + 1> FinaleLine;
  std::array<std::string, IntroLineCount + 1> IntroText;

  // The named line of a slot 0..N (0 is the empty element).
  const std::string& Object(int o, ObjectLine line) const { return ObjectField[o][Index(line)]; }
  const std::string& Rule(int r, RuleLine line) const { return RuleField[r][Index(line)]; }
  const std::string& Finale(FinaleField line) const { return FinaleLine[Index(line)]; }
  // A text or information line (1..10) of place p: lines 1..6 are PlaceText,
  // lines 7..10 PlaceInfo.
  const std::string& Place(int p, PlaceLine line) const {
    const int k = Line(line);
    return k <= PlaceTextFields ? PlaceText[p][k] : PlaceInfo[p][k - PlaceTextFields];
  }
  std::string& Place(int p, PlaceLine line) {
    const int k = Line(line);
    return k <= PlaceTextFields ? PlaceText[p][k] : PlaceInfo[p][k - PlaceTextFields];
  }
};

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
