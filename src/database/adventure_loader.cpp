/*
 * Builds an adventure from a scrambled file or from bytes in memory. Both loaders make a line
 * reader with the key and pass it to LoadFrom, which lets FillAdventure draw the lines from it.
 * NumberOfLine and TextOfLine map a line's address to the field that holds it, or to null if it is
 * not of their kind.
 */
#include "database/adventure_loader.h"

#include "database/scrambled_reader.h"
#include "model/conversions.h"

namespace fablemoor {

std::int16_t* NumberOfLine(Adventure& adventure, const LineAddress& at) {
  if (at.section != Section::kPlace || at.line < Line(PlaceLine::kFirstExit)) return nullptr;
  const int from_first = at.line - Line(PlaceLine::kFirstExit);
  const int d = from_first / 3 + 1;
  switch (static_cast<ExitPart>(from_first % 3)) {
    case ExitPart::kDestination:
      return &adventure.ExitTo[at.slot][d];
    case ExitPart::kRule:
      return &adventure.ExitRule[at.slot][d];
    case ExitPart::kValue:
      break;
  }
  return &adventure.ExitRuleValue[at.slot][d];
}

std::string_view* TextOfLine(Adventure& adventure, const LineAddress& at) {
  const auto k = static_cast<std::size_t>(at.line);
  switch (at.section) {
    case Section::kPlace:
      // Place lines from the first exit on belong to NumberOfLine, so exactly one of the two
      // functions answers for a place line.
      return at.line < Line(PlaceLine::kFirstExit)
                 ? &adventure.Place(at.slot, static_cast<PlaceLine>(at.line))
                 : nullptr;
    case Section::kObject:
      return &adventure.ObjectField[at.slot][k];
    case Section::kRule:
      return &adventure.RuleField[at.slot][k];
    case Section::kFinale:
      return &adventure.FinaleLine[k];
    case Section::kIntro:
      return &adventure.IntroText[k];
    case Section::kHeader:
      break;
  }
  return nullptr;
}

namespace {

std::unique_ptr<const Adventure> LoadFrom(ScrambledLineReader& reader) {
  // Default-initialised: the texts are about to be filled, so nothing is zero-filled first.
  std::unique_ptr<Adventure> adventure(new Adventure);
  // The address is ignored: lines are handed out in the order FillAdventure asks for them.
  FillAdventure(*adventure, [&](const LineAddress&) { return reader.ReadScrambledLine(); });
  // Taken after the last read, and before the reader goes out of scope in the caller.
  adventure->Bytes = reader.TakeBytes();
  return adventure;
}

}  // namespace

std::unique_ptr<const Adventure> LoadAdventureDatabase(const std::string& path, std::uint8_t key) {
  ScrambledLineReader reader(path, key);
  return LoadFrom(reader);
}

std::unique_ptr<const Adventure> LoadAdventureBytes(std::string_view bytes, std::uint8_t key) {
  ScrambledLineReader reader(bytes, key);
  return LoadFrom(reader);
}

}  // namespace fablemoor
