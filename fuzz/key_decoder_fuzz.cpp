// The bytes a terminal sends, decoded into keys as the full-screen face does:
// bytes appended as they are read, keys taken while they are whole, and the
// rest taken once no more bytes come.
//
// Input: one byte of settings (bit 0: the terminal sends UTF-8; bits 1..3:
// which terminal description's key sequences are added), then the bytes, of
// which the first kMostBytes are read (every split is tried).
//
// Expected: each key taken uses up at least one byte, so there are never more
// keys than bytes and the bytes are all used up in the end; every key is one
// the keyboard knows; and the same bytes read in two parts, split anywhere,
// or one at a time give the same keys, as long as no pause comes between.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/face.h"
#include "fuzz_support.h"
#include "terminal/key_decoder.h"

namespace fablemoor::fuzz {
namespace {

constexpr std::size_t kMostBytes = 256;

using Sequences = std::vector<std::pair<const char*, int>>;

// The keys that terminal descriptions in common use list (kcuu1, kcud1,
// kcub1, kpp, knp, kri, kind, kbs, kent), some with a sequence of their own.
const Sequences kDescriptions[] = {
    {},
    {{"\x1bOA", keys::kUp},
     {"\x1bOB", keys::kDown},
     {"\x1bOD", keys::kLeft},
     {"\x1b[5~", keys::kPageUp},
     {"\x1b[6~", keys::kPageDown},
     {"\x1b[1;2A", keys::kPageUp},
     {"\x1b[1;2B", keys::kPageDown},
     {"\x7f", keys::kBackspace},
     {"\x1bOM", keys::kEnter}},
    {{"\x1b[A", keys::kUp},
     {"\x1b[B", keys::kDown},
     {"\x1b[D", keys::kLeft},
     {"\x1b[5~", keys::kPageUp},
     {"\x1b[6~", keys::kPageDown},
     {"\x7f", keys::kBackspace}},
    {{"\x1b[A", keys::kUp},
     {"\x1b[B", keys::kDown},
     {"\x1b[D", keys::kLeft},
     {"\x1b[5~", keys::kPageUp},
     {"\x1b[6~", keys::kPageDown},
     {"\x1b[a", keys::kPageUp},
     {"\x1b[b", keys::kPageDown},
     {"\x08", keys::kBackspace}},
    {{"\x1bOA", keys::kUp},
     {"\x1bOB", keys::kDown},
     {"\x1bOD", keys::kLeft},
     {"\x08", keys::kBackspace},
     {"\x1bOM", keys::kEnter}},
    {{"\x1b[A", keys::kUp},
     {"\x1b[B", keys::kDown},
     {"\x1b[D", keys::kLeft},
     {"\x1bM", keys::kPageUp},
     {"\x1b"
      "D",
      keys::kPageDown},
     {"\x7f", keys::kBackspace}},
    {{"\x1b[1A", keys::kUp},
     {"\x1b[1B", keys::kDown},
     {"\x1b[1D", keys::kLeft},
     {"\x1b[[5~", keys::kPageUp},
     {"\x1b[[6~", keys::kPageDown}},
    {{"\x9b"
      "A",
      keys::kUp},
     {"\x9b"
      "B",
      keys::kDown},
     {"\x8fM", keys::kEnter}},
};

bool KnownKey(int key) {
  switch (key) {
    case keys::kBackspace:
    case keys::kEnter:
    case keys::kEscape:
    case keys::kDelete:
    case keys::kLeft:
    case keys::kUp:
    case keys::kDown:
    case keys::kPageUp:
    case keys::kPageDown:
    case keys::kHotUndo:
    case keys::kHotNewGame:
    case keys::kHotExit:
    case keys::kHotHelp:
    case keys::kHotHint:
    case keys::kHotWarnings:
    case keys::kOther:
    case terminal_keys::kInterrupt:
    case terminal_keys::kSuspend:
      return true;
    default:
      return key >= 32 && key <= 126;
  }
}

// Takes every key that `pending` holds; with `complete`, all of it.
void TakeKeys(const KeyDecoder& decoder, std::string& pending, bool complete,
              std::vector<int>& keys) {
  for (;;) {
    const std::size_t before = pending.size();
    const std::optional<int> key = decoder.TakeKey(pending, complete);
    if (!key) break;
    Expect(pending.size() < before, "a key is taken without using up a byte");
    Expect(KnownKey(*key), "a key the keyboard does not know");
    keys.push_back(*key);
  }
  if (complete) Expect(pending.empty(), "bytes are left once no more come");
}

// The keys of `bytes` read in the parts that start at `cuts`.
std::vector<int> Decode(const KeyDecoder& decoder, std::string_view bytes,
                        const std::vector<std::size_t>& cuts) {
  std::vector<int> keys;
  std::string pending;
  std::size_t start = 0;
  for (std::size_t cut : cuts) {
    pending.append(bytes.substr(start, cut - start));
    TakeKeys(decoder, pending, /*complete=*/false, keys);
    start = cut;
  }
  pending.append(bytes.substr(start));
  TakeKeys(decoder, pending, /*complete=*/true, keys);
  return keys;
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  using namespace fablemoor::fuzz;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t settings = TakeByte(input);
  input = input.substr(0, kMostBytes);
  KeyDecoder decoder(settings & 1);
  for (const auto& [sequence, key] : kDescriptions[(settings >> 1) & 7])
    decoder.AddSequence(sequence, key);

  const std::vector<int> keys = Decode(decoder, input, {});
  Expect(keys.size() <= input.size(), "more keys than bytes");
  for (std::size_t cut = 0; cut <= input.size(); ++cut)
    Expect(Decode(decoder, input, {cut}) == keys, "the keys change where the bytes are split");
  std::vector<std::size_t> every_byte;
  for (std::size_t cut = 1; cut < input.size(); ++cut) every_byte.push_back(cut);
  Expect(Decode(decoder, input, every_byte) == keys, "the keys change when read byte by byte");
  return 0;
}
