#include "database/adventure_loader.h"

#include "database/scrambled_reader.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// The table element that line k of place p's record fills.
inline std::string& PlaceText(Adventure& adventure, int p, int k) {
  return adventure.Place(p, static_cast<PlaceLine>(k));
}
inline std::int16_t& ExitNumber(Adventure& adventure, int p, int k) {
  const int from_first = k - Line(PlaceLine::kFirstExit);
  const int d = from_first / 3 + 1;
  switch (static_cast<ExitPart>(from_first % 3)) {
    case ExitPart::kDestination: return adventure.ExitTo[p][d];
    case ExitPart::kRule: return adventure.ExitRule[p][d];
    case ExitPart::kValue: break;
  }
  return adventure.ExitRuleValue[p][d];
}

// The text element that a line other than an exit number fills.
inline std::string& TextAt(Adventure& adventure, const LineAddress& at, std::string& header) {
  const auto k = static_cast<std::size_t>(at.line);
  switch (at.section) {
    case Section::kPlace: return PlaceText(adventure, at.slot, at.line);
    case Section::kObject: return adventure.ObjectField[at.slot][k];
    case Section::kRule: return adventure.RuleField[at.slot][k];
    case Section::kFinale: return adventure.FinaleLine[k];
    case Section::kIntro: return adventure.IntroText[k];
    case Section::kHeader: break;
  }
  return header;
}

}  // namespace

std::unique_ptr<const Adventure> LoadAdventureDatabase(const std::string& path,
                                                       std::uint8_t key) {
  ScrambledLineReader reader(path, key);
  auto adventure = std::make_unique<Adventure>();
  Adventure& tables = *adventure;
  std::string header;  // read and ignored
  WalkDatabase([&](const LineAddress& at) {
    if (at.section == Section::kPlace && at.line >= Line(PlaceLine::kFirstExit)) {
      ExitNumber(tables, at.slot, at.line) = IntegerValue(reader.ReadScrambledLine());
    } else if (at.line == 1 && SlotCount(at.section) > 0) {
      std::string first = reader.ReadScrambledLine();
      if (first == EmptySlotMarker) return WalkStep::kEmptySlot;
      TextAt(tables, at, header) = std::move(first);
    } else {
      TextAt(tables, at, header) = reader.ReadScrambledLine();
    }
    return WalkStep::kNext;
  });
  return adventure;
}

}  // namespace fablemoor
