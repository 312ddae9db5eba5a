#include "database/adventure_loader.h"

#include "database/scrambled_reader.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

void LoadPlace(ScrambledLineReader& reader, Adventure& adventure, int p, std::string first) {
  adventure.PlaceText[p][1] = std::move(first);
  for (int k = 2; k <= PlaceTextFields; ++k) adventure.PlaceText[p][k] = reader.ReadScrambledLine();
  for (int k = 1; k <= PlaceInfoFields; ++k) adventure.PlaceInfo[p][k] = reader.ReadScrambledLine();
  for (int d = 1; d <= DirectionCount; ++d) {
    adventure.ExitTo[p][d] = IntegerValue(reader.ReadScrambledLine());
    adventure.ExitRule[p][d] = IntegerValue(reader.ReadScrambledLine());
    adventure.ExitRuleValue[p][d] = IntegerValue(reader.ReadScrambledLine());
  }
}

// Reads the fields of one object or rule slot unless its first line is the marker.
template <std::size_t N>
void LoadRecord(ScrambledLineReader& reader, std::array<std::string, N>& fields) {
  std::string first = reader.ReadScrambledLine();
  if (first == EmptySlotMarker) return;
  fields[1] = std::move(first);
  for (std::size_t k = 2; k < N; ++k) fields[k] = reader.ReadScrambledLine();
}

}  // namespace

std::unique_ptr<const Adventure> LoadAdventureDatabase(const std::string& path,
                                                       std::uint8_t key) {
  ScrambledLineReader reader(path, key);
  auto adventure = std::make_unique<Adventure>();
  reader.ReadScrambledLine();  // the header, ignored
  for (int p = 1; p <= PlaceCount; ++p) {
    std::string first = reader.ReadScrambledLine();
    if (first != EmptySlotMarker) LoadPlace(reader, *adventure, p, std::move(first));
  }
  for (int o = 1; o <= ObjectCount; ++o) LoadRecord(reader, adventure->ObjectField[o]);
  for (int r = 1; r <= RuleCount; ++r) LoadRecord(reader, adventure->RuleField[r]);
  for (int k = 1; k <= FinaleLineCount; ++k) adventure->FinaleLine[k] = reader.ReadScrambledLine();
  for (int k = 1; k <= IntroLineCount; ++k) adventure->IntroText[k] = reader.ReadScrambledLine();
  return adventure;
}

}  // namespace fablemoor
