// Any bytes as an adventure database file: the scramble constant found in
// them, the player's loader under that constant and the default one, and the
// authors' unpacking of the same bytes.
//
// Expected: a constant is found only where the bytes read as a database under
// it; the loader either gives a whole adventure or raises a Failure with a
// database failure code, and fails exactly where unpacking fails (unpacking
// reads no numbers, so only an overflowing number may fail the loader alone,
// and exactly where the authors' checks report a load error);
// a loaded adventure holds every line as unpacking reads it; and an unpacked
// image packs back to the same bytes, directly and through its written source.
#include <memory>
#include <string>

#include "authoring/analysis/adventure_check.h"
#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "database/adventure_loader.h"
#include "database/key_detection.h"
#include "database/scramble.h"
#include "fuzz_support.h"
#include "model/conversions.h"
#include "model/failure.h"

namespace fablemoor::fuzz {
namespace {

using authoring::DatabaseImage;
using authoring::ImageSlot;

bool IsDatabaseFailure(FailureCode code) {
  return code == FailureCode::kInputPastEnd || code == FailureCode::kBadRecord ||
         code == FailureCode::kOverflow;
}

const std::string& Field(const ImageSlot& slot, int k) {
  return slot.fields[static_cast<std::size_t>(k)].text;
}

// The adventure holds each line of the image where the loader puts it.
void ExpectSameLines(const Adventure& adventure, const DatabaseImage& image) {
  for (int p = 1; p <= PlaceCount; ++p) {
    const ImageSlot& slot = image.places[static_cast<std::size_t>(p)];
    if (!slot.used) {
      Expect(adventure.PlaceText[p][1].empty(), "an empty place slot loads empty");
      continue;
    }
    for (int k = 1; k <= PlaceTextFields; ++k)
      Expect(adventure.PlaceText[p][k] == Field(slot, k), "place text as unpacked");
    for (int k = 1; k <= PlaceInfoFields; ++k)
      Expect(adventure.PlaceInfo[p][k] == Field(slot, PlaceTextFields + k),
             "place info as unpacked");
    for (int d = 1; d <= DirectionCount; ++d) {
      const int first = PlaceTextFields + PlaceInfoFields + 3 * (d - 1) + 1;
      Expect(adventure.ExitTo[p][d] == IntegerValue(Field(slot, first)), "exit as unpacked");
      Expect(adventure.ExitRule[p][d] == IntegerValue(Field(slot, first + 1)),
             "exit rule as unpacked");
      Expect(adventure.ExitRuleValue[p][d] == IntegerValue(Field(slot, first + 2)),
             "exit value as unpacked");
    }
  }
  for (int o = 1; o <= ObjectCount; ++o) {
    const ImageSlot& slot = image.objects[static_cast<std::size_t>(o)];
    for (int k = 1; k <= ObjectFields; ++k)
      Expect(adventure.ObjectField[o][k] == (slot.used ? Field(slot, k) : std::string()),
             "object field as unpacked");
  }
  for (int r = 1; r <= RuleCount; ++r) {
    const ImageSlot& slot = image.rules[static_cast<std::size_t>(r)];
    for (int k = 1; k <= RuleFields; ++k)
      Expect(adventure.RuleField[r][k] == (slot.used ? Field(slot, k) : std::string()),
             "rule field as unpacked");
  }
  for (int k = 1; k <= FinaleLineCount; ++k)
    Expect(adventure.FinaleLine[k] == image.finale[static_cast<std::size_t>(k)].text,
           "finale line as unpacked");
  for (int k = 1; k <= IntroLineCount; ++k)
    Expect(adventure.IntroText[k] == image.intro[static_cast<std::size_t>(k)].text,
           "introduction line as unpacked");
}

void ExpectPacksBack(const DatabaseImage& image, std::string_view bytes, std::uint8_t key) {
  const authoring::PackResult packed = authoring::PackDatabase(image, key);
  Expect(packed.errors.empty(), "an unpacked image packs");
  Expect(packed.bytes == bytes, "an unpacked image packs to the same bytes");
  const authoring::SourceResult parsed =
      authoring::ParseAdventureSource(authoring::WriteAdventureSource(image));
  Expect(parsed.errors.empty(), "the source written for an unpacked image reads back");
  const authoring::PackResult repacked = authoring::PackDatabase(parsed.image, key);
  Expect(repacked.errors.empty() && repacked.bytes == bytes,
         "the source written for an unpacked image packs to the same bytes");
}

void CheckKey(const std::string& path, std::string_view bytes, std::uint8_t key) {
  std::unique_ptr<const Adventure> adventure;
  std::optional<FailureCode> failure;
  try {
    adventure = LoadAdventureDatabase(path, key);
  } catch (const Failure& raised) {
    failure = raised.Code();
    Expect(IsDatabaseFailure(raised.Code()), "a load fails with a database failure code");
  }
  const authoring::UnpackResult unpacked = authoring::UnpackDatabase(bytes, key);
  if (!unpacked.image) {
    Expect(!unpacked.error.empty(), "a failed unpack says why");
    Expect(failure.has_value(), "the loader fails where unpacking fails");
    return;
  }
  Expect(!failure || *failure == FailureCode::kOverflow,
         "the loader fails on a readable file only for an overflowing number");
  Expect(failure.has_value() == !authoring::LoadErrors(*unpacked.image).empty(),
         "the loader fails on a readable file exactly where the checks find a load error");
  if (adventure) ExpectSameLines(*adventure, *unpacked.image);
  ExpectPacksBack(*unpacked.image, bytes, key);
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratchFile("LOADER.ADV", bytes);
  const std::optional<std::uint8_t> detected = DetectScrambleKey(bytes);
  if (detected) {
    fuzz::Expect(authoring::UnpackDatabase(bytes, *detected).image.has_value(),
                 "a detected constant reads the file as a database");
    if (*detected != DefaultScrambleKey) fuzz::CheckKey(path, bytes, *detected);
  }
  fuzz::CheckKey(path, bytes, DefaultScrambleKey);
  return 0;
}
