// Any text as an adventure source: read it, pack it, unpack the bytes, and
// write and read the source again.
//
// Expected: every error names a line of the text and says something; a source
// without errors either packs or says why not; packed bytes are a database the
// player loads exactly when the checks find no load error (the only errors
// the checks give), and unpacking reads them back; the unpacked image and the
// source written for either image pack to the very same bytes.
#include <algorithm>
#include <string>

#include "authoring/analysis/adventure_check.h"
#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "database/adventure_loader.h"
#include "database/scramble.h"
#include "fuzz_support.h"
#include "model/failure.h"

namespace fablemoor::fuzz {
namespace {

using authoring::DatabaseImage;
using authoring::Diagnostic;

void ExpectDiagnostics(const std::vector<Diagnostic>& errors, int lines, std::string_view what) {
  for (const Diagnostic& error : errors) {
    Expect(!error.message.empty(), what);
    Expect(error.source_line >= 0 && error.source_line <= lines,
           "a diagnostic names a line of the text");
  }
}

std::string PackedAgain(const std::string& source, std::uint8_t key) {
  const authoring::SourceResult parsed = authoring::ParseAdventureSource(source);
  Expect(parsed.errors.empty(), "a written source reads back without errors");
  const authoring::PackResult packed = authoring::PackDatabase(parsed.image, key);
  Expect(packed.errors.empty(), "a written source packs");
  return packed.bytes;
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  using fuzz::Expect;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  const authoring::SourceResult parsed = authoring::ParseAdventureSource(text);
  for (const authoring::Diagnostic& error : parsed.errors)
    Expect(error.source_line >= 1 && error.source_line <= lines && !error.message.empty(),
           "a source error names its line and says what is wrong");
  if (!parsed.errors.empty()) return 0;

  const std::uint8_t key = parsed.image.key.value_or(DefaultScrambleKey);
  const authoring::PackResult packed = authoring::PackDatabase(parsed.image, key);
  fuzz::ExpectDiagnostics(packed.errors, lines, "a packing error says what is wrong");
  if (!packed.errors.empty()) return 0;
  const std::string& bytes = packed.bytes;

  const std::string path = fuzz::WriteScratchFile("SOURCE.ADV", bytes);
  const std::vector<authoring::Diagnostic> load_errors = authoring::LoadErrors(parsed.image);
  fuzz::ExpectDiagnostics(load_errors, lines, "a load error says what is wrong");
  const std::vector<authoring::Diagnostic> checked = authoring::CheckAdventure(parsed.image);
  fuzz::ExpectDiagnostics(checked, lines, "a check says what is wrong");
  Expect(std::count_if(checked.begin(), checked.end(),
                       [](const authoring::Diagnostic& d) {
                         return d.severity == authoring::Diagnostic::Severity::kError;
                       }) == static_cast<std::ptrdiff_t>(load_errors.size()),
         "the errors of the checks are the load errors");
  try {
    LoadAdventureDatabase(path, key);
    Expect(load_errors.empty(), "the player loads only what the checks let through");
  } catch (const Failure& failure) {
    Expect(!load_errors.empty() && failure.Code() == FailureCode::kOverflow,
           "the player refuses a packed database only for what the checks report");
  }

  const authoring::UnpackResult unpacked = authoring::UnpackDatabase(bytes, key);
  Expect(unpacked.image.has_value(), "packed bytes unpack");
  const authoring::PackResult repacked = authoring::PackDatabase(*unpacked.image, key);
  Expect(repacked.errors.empty() && repacked.bytes == bytes,
         "unpacked bytes pack to the same bytes");
  Expect(fuzz::PackedAgain(authoring::WriteAdventureSource(*unpacked.image), key) == bytes,
         "the source of the unpacked image packs to the same bytes");
  Expect(fuzz::PackedAgain(authoring::WriteAdventureSource(parsed.image), key) == bytes,
         "the source written for the read image packs to the same bytes");
  return 0;
}
