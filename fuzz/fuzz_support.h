// What every fuzz target shares: the entry point's declaration, a scratch
// directory that is the current directory while an input runs, files written
// from the input, a console that records lines, and the check that turns a
// broken expectation into a crash the fuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "recording_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fablemoor::fuzz {

// Prints what was expected and aborts when `holds` is false.
void Expect(bool holds, std::string_view what);

// A fresh directory made on the first call and removed with everything in it
// when the process ends.
const std::string& ScratchDirectory();

// Makes the scratch directory the current one for its lifetime, so that the
// game's relative file names land there; the fuzzer reads its corpus by
// relative names between inputs.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  int previous_;
};

// Writes bytes to a file in the scratch directory and returns its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
std::string ReadScratchFile(const std::string& name);
// Removes every file in the scratch directory.
void ClearScratchDirectory();

// Takes the first byte of the input, or 0 when it is empty.
std::uint8_t TakeByte(std::string_view& input);

using testing::RecordingConsole;

}  // namespace fablemoor::fuzz
