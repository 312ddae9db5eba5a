// Any bytes as an autosave: read whole or refused with a failure code, never
// more. The input is the text before the checksum line, which the target adds
// so that the search reaches the contents; an input that starts with '!' is
// taken as it is, checksum and all.
//
// Expected: a read autosave holds at most 100 steps, every state in it shows
// a place and a colour that exist, and writing it again gives a text that
// reads back to the same states, commands and header.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "model/failure.h"
#include "state/autosave_format.h"

namespace fablemoor::fuzz {
namespace {

constexpr std::string_view kIdentity = "0123456789abcdef";

bool Same(const PlayState& a, const PlayState& b) {
  return std::memcmp(&a, &b, sizeof(PlayState)) == 0;
}

bool Showable(const PlayState& state) {
  const int here = state.Here < 0 ? -state.Here : state.Here;
  return here >= 1 && here <= PlaceCount && state.TextColour >= 1 && state.TextColour <= 15;
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  using namespace fablemoor::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = input.starts_with('!')
                               ? std::string(input.substr(1))
                               : std::string(input) + "checksum " + AdventureIdentity(input) + "\n";
  AutosaveRecord record;
  try {
    record = ParseAutosave(text, kIdentity);
  } catch (const Failure&) {
    return 0;
  }
  Expect(record.history.size() <= MaxAutosaveSteps, "at most 100 steps");
  Expect(Showable(record.state), "the state shows a place and a colour");
  std::vector<const UndoStep*> steps;
  for (const UndoStep& step : record.history) {
    Expect(Showable(step.before), "every step shows a place and a colour");
    steps.push_back(&step);
  }
  std::string again;
  WriteAutosaveText(record.header, record.state, steps, again);
  AutosaveRecord twice;
  try {
    twice = ParseAutosave(again, kIdentity);
  } catch (const Failure&) {
    Expect(false, "a written autosave reads back");
  }
  Expect(twice.header.turns == record.header.turns && twice.header.random == record.header.random &&
             twice.header.trap_armed == record.header.trap_armed,
         "the header reads back");
  Expect(Same(twice.state, record.state), "the state reads back");
  Expect(twice.history.size() == record.history.size(), "every step reads back");
  for (std::size_t k = 0; k < record.history.size(); ++k)
    Expect(Same(twice.history[k].before, record.history[k].before) &&
               twice.history[k].command == record.history[k].command,
           "each step reads back");
  return 0;
}
