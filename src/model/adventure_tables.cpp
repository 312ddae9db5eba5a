/*
 * Derives the lookup data of an adventure from its text lines: converted numbers, place flags, the
 * light source list and an index from places to rules. FinishTables runs the steps in order, with
 * conversion before indexing because Number reads the converted values.
 */
#include "model/adventure_model.h"

namespace fablemoor {

namespace {

// Value i belongs to names[i], the same numbering NumberSlots gives, so both must use the same
// list.
template <typename Table, typename Names>
void ConvertNumbers(Table& records, const Names& names) {
  for (auto& record : records)
    for (std::size_t i = 0; i < std::size(names); ++i)
      record.numbers[i] = NumericValue(record[Index(names[i])]);
}

// The table slot 0..PlaceCount a place line's value names, or -1 when no place
// number in the table's range equals it.
int NamedPlaceSlot(double value) {
  // The range test comes before the cast, which would be undefined for a huge value. 3 gives slot
  // 3; 3.5 truncates to 3, differs, and gives -1.
  if (!(value >= 0 && value <= PlaceCount)) return -1;
  const int place = static_cast<int>(value);
  return place == value ? place : -1;
}

// If rule 1 named places 2 and 5, rule 2 named place 2 and no other rule named a slot, the list
// would be 1, 2, 1, with place 2 starting at 0 and place 5 at 2.
void IndexRulesByPlace(Adventure& adventure) {
  // Counted, then placed: each list in rule order, a rule once per place.
  std::array<std::uint16_t, PlaceCount + 2> next{};
  const auto places = [&](int r) {
    const RuleRecord& rule = adventure.RuleField[r];
    const int first = NamedPlaceSlot(Number(rule, RuleLine::kPlace));
    int second = NamedPlaceSlot(Number(rule, RuleLine::kPlace2));
    // Without this a rule naming one place twice would be listed twice there.
    if (second == first) second = -1;
    return std::array<int, 2>{first, second};
  };
  // Counting place p at p + 1 makes the running sums below give the number of entries before p,
  // which is where its list starts.
  for (int r = 1; r <= RuleCount; ++r)
    for (const int p : places(r))
      if (p >= 0) ++next[static_cast<std::size_t>(p) + 1];
  for (std::size_t p = 1; p < next.size(); ++p)
    next[p] = static_cast<std::uint16_t>(next[p] + next[p - 1]);
  // The starts are copied now because the second pass advances `next` as its write positions.
  adventure.RulesNamingStart = next;
  for (int r = 1; r <= RuleCount; ++r)
    for (const int p : places(r))
      if (p >= 0)
        adventure.RulesNaming[next[static_cast<std::size_t>(p)]++] = static_cast<std::uint8_t>(r);
}

}  // namespace

void FinishTables(Adventure& adventure) {
  ConvertNumbers(adventure.ObjectField, ObjectNumberLines);
  ConvertNumbers(adventure.RuleField, RuleNumberLines);
  for (std::size_t i = 0; i < std::size(FinaleNumberLines); ++i)
    adventure.FinaleNumbers[i] = NumericValue(adventure.Finale(FinaleNumberLines[i]));
  for (int p = 0; p <= PlaceCount; ++p) {
    adventure.PlaceDark[p] = EqualsUpperCased(adventure.Place(p, PlaceLine::kDark), "YES");
    adventure.PlaceDeadly[p] = EqualsUpperCased(adventure.Place(p, PlaceLine::kDeadly), "YES");
  }
  // Restarting the count lets a repeated call refill the list from its beginning.
  adventure.LightSourceCount = 0;
  for (int o = 1; o <= ObjectCount; ++o)
    if (EqualsUpperCased(adventure.Object(o, ObjectLine::kKind), "B"))
      adventure.LightSources[static_cast<std::size_t>(adventure.LightSourceCount++)] =
          static_cast<std::uint8_t>(o);
  IndexRulesByPlace(adventure);
}

}  // namespace fablemoor
