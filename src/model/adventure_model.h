// The tables that hold one adventure and the state of one game. The loader fills
// an Adventure once; it is const from then on. A GameState changes every turn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fablemoor {

inline constexpr int PlaceCount = 200;
inline constexpr int ObjectCount = 120;
inline constexpr int RuleCount = 200;
inline constexpr int DirectionCount = 15;
inline constexpr int FinaleLineCount = 11;
inline constexpr int IntroLineCount = 20;
inline constexpr int CarryLimit = 6;

// Object place codes.
inline constexpr int Carried = -1;
inline constexpr int Nowhere = 0;

// Field numbers are the line numbers within a slot of the adventure database.
inline constexpr int PlaceTextFields = 6;   // 1 short description, 2..6 long description
inline constexpr int PlaceInfoFields = 4;   // 1, 2 hints, 3 dark flag, 4 deadly flag
inline constexpr int ObjectFields = 13;
inline constexpr int RuleFields = 25;

// The direction names, numbered 1..15; element 0 is unused.
inline constexpr std::array<std::string_view, DirectionCount + 1> DirectionName = {
    "",      "North", "Northwest", "South", "Northeast", "East", "Southwest", "West",
    "Southeast", "Up", "Down",      "Climb", "Jump",      "In",   "Out",       "Cross"};

struct Adventure {
  // Element 0 of every table exists and is never a slot.
  std::array<std::array<std::string, PlaceTextFields + 1>, PlaceCount + 1> PlaceText;
  std::array<std::array<std::string, PlaceInfoFields + 1>, PlaceCount + 1> PlaceInfo;
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitTo{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRule{};
  std::array<std::array<std::int16_t, DirectionCount + 1>, PlaceCount + 1> ExitRuleValue{};
  std::array<std::array<std::string, ObjectFields + 1>, ObjectCount + 1> ObjectField;
  std::array<std::array<std::string, RuleFields + 1>, RuleCount + 1> RuleField;
  std::array<std::string, FinaleLineCount + 1> FinaleLine;
  std::array<std::string, IntroLineCount + 1> IntroText;
};

struct GameState {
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
