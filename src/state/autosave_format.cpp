/*
 * Turns a running game into one checksummed text and back again. Writing appends everything to a
 * single string, fills in the size of the game-state part once it is known, and hashes the result
 * last. Reading starts at the other end: the checksum is verified first, then lines are taken in
 * the order they were written and split into words, and a fault leaves by throwing Failure. Undo
 * steps are differences chained back from the current state, so that state must be complete before
 * they can be rebuilt, newest first. Both directions treat the play state as a flat array of
 * 16-bit values.
 */
#include "state/autosave_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "model/failure.h"
#include "state/game_state_format.h"

namespace fablemoor {

namespace {

constexpr std::string_view kMagic = "FABLEMOOR AUTOSAVE";
constexpr std::string_view kVersion = "version 1";
constexpr std::string_view kChecksumKey = "checksum ";
// The key's 9 characters, 16 hex digits and the line feed make 26 bytes. The reader cuts this
// fixed length off the end to find the checksum, so the writer must keep to it exactly.
constexpr std::size_t kChecksumLine = kChecksumKey.size() + 16 + 1;
// More draws than any game makes; putting the generator back skips them one
// by one, so a file may not ask for more.
constexpr std::uint64_t kMostDraws = 100'000'000;

// The play state as its 16-bit values, in their order in memory.
static_assert(std::has_unique_object_representations_v<PlayState> &&
                  sizeof(PlayState) % sizeof(std::int16_t) == 0,
              "a play state is 16-bit values and nothing else");
// Undo steps name values by their index in this array. Adding, removing or moving a field of
// PlayState changes what an index means, so such a change needs a new kVersion, or older files
// would fill the wrong fields.
constexpr std::size_t kPlayValues = sizeof(PlayState) / sizeof(std::int16_t);
using PlayValues = std::array<std::int16_t, kPlayValues>;

PlayValues ValuesOf(const PlayState& state) {
  PlayValues values;
  std::memcpy(values.data(), &state, sizeof(PlayState));
  return values;
}

// The inverse of ValuesOf. Copying raw bytes is valid because the assertion above holds only for a
// trivially copyable type without padding.
PlayState StateOf(const PlayValues& values) {
  PlayState state;
  std::memcpy(static_cast<void*>(&state), values.data(), sizeof(PlayState));
  return state;
}

template <typename Integer>
void AppendNumber(std::string& out, Integer value) {
  // The longest 64-bit number takes 20 characters, sign included, so the conversion cannot run out
  // of room and its error code is not looked at.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A step's line without its command: the values of `older` where it differs
// from `newer`. Neighbouring states differ in a few values, so the states are
// compared a block at a time and only a differing block value by value.
void AppendDifferences(const PlayState& older, const PlayState& newer, std::string& out) {
  const auto* a = reinterpret_cast<const unsigned char*>(&older);
  const auto* b = reinterpret_cast<const unsigned char*>(&newer);
  constexpr std::size_t kBlock = 32;
  // Indexes are held in 16 bits, which limits a play state to 65,536 values.
  std::array<std::uint16_t, kPlayValues> differing;
  std::size_t count = 0;
  for (std::size_t start = 0; start < kPlayValues; start += kBlock) {
    // The last block may be shorter than the others.
    const std::size_t end = std::min(start + kBlock, kPlayValues);
    if (std::memcmp(a + 2 * start, b + 2 * start, 2 * (end - start)) == 0) continue;
    for (std::size_t i = start; i < end; ++i)
      if (std::memcmp(a + 2 * i, b + 2 * i, 2) != 0)
        differing[count++] = static_cast<std::uint16_t>(i);
  }
  // The count comes first so that the reader knows how many pairs precede the command. With older
  // values 5 7 9 and newer values 5 8 9 the line starts "1 1 7": one difference, at index 1, where
  // the older state held 7.
  AppendNumber(out, count);
  for (std::size_t k = 0; k < count; ++k) {
    std::int16_t value;
    std::memcpy(&value, a + 2 * differing[k], 2);
    out += ' ';
    AppendNumber(out, differing[k]);
    out += ' ';
    AppendNumber(out, value);
  }
}

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended, which would make
    // the hash depend on whether the platform's char is signed. The multiplication wraps modulo
    // 2^64, as FNV-1a expects.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

// Fills the digits from the right and keeps leading zeros, so 255 becomes 00000000000000ff. The
// checksum line relies on the fixed width.
std::string Hex64(std::uint64_t value) {
  std::string text(16, '0');
  for (int k = 15; k >= 0; --k, value >>= 4)
    text[static_cast<std::size_t>(k)] = "0123456789abcdef"[value & 15];
  return text;
}

// The words of a text line, each a number or a key, read left to right; any
// fault of the contents is a bad record.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Consumes the word and the one space after it. At the end of the line it returns an empty word,
  // which Expect and Number then refuse.
  std::string_view Next() {
    const std::size_t end = rest_.find(' ');
    const std::string_view word = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return word;
  }
  void Expect(std::string_view key) {
    if (Next() != key) throw Failure(FailureCode::kBadRecord);
  }
  template <typename Integer>
  Integer Number(Integer low = std::numeric_limits<Integer>::min(),
                 Integer high = std::numeric_limits<Integer>::max()) {
    // The whole word must be a number within the limits: "12x" stops the conversion before the end
    // of the word, and a value too large for the type sets an error code.
    const std::string_view word = Next();
    Integer value{};
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || result.ec != std::errc() || result.ptr != word.data() + word.size() ||
        value < low || value > high)
      throw Failure(FailureCode::kBadRecord);
    return value;
  }
  std::string_view Rest() const { return rest_; }
  void ExpectEnd() const {
    if (!rest_.empty()) throw Failure(FailureCode::kBadRecord);
  }

 private:
  std::string_view rest_;
};

// The LF-ended lines of the text before the checksum.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  std::string_view Next() {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) throw Failure(FailureCode::kInputPastEnd);
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return line;
  }
  // Takes bytes by count, whatever line feeds they contain, which is how the embedded game-state
  // text is read.
  std::string_view Take(std::size_t size) {
    if (size > rest_.size()) throw Failure(FailureCode::kInputPastEnd);
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// A state the game could have been in: a place it can show, a colour it can set.
void CheckShowable(const PlayState& state) {
  // The sign of Here is ignored, so -5 passes as place 5. Widening to int first keeps the absolute
  // value of -32768 defined.
  const int here = std::abs(static_cast<int>(state.Here));
  if (here < 1 || here > PlaceCount || state.TextColour < 1 || state.TextColour > 15)
    throw Failure(FailureCode::kBadRecord);
}

}  // namespace

std::string AdventureIdentity(std::string_view database_bytes) {
  return Hex64(Fnv1a64(database_bytes));
}

void WriteAutosaveText(const AutosaveHeader& header, const PlayState& state,
                       std::span<const UndoStep* const> history, std::string& out) {
  out.clear();
  out += kMagic;
  out += '\n';
  out += kVersion;
  out += "\nadventure ";
  out += header.identity;
  out += "\nturns ";
  AppendNumber(out, header.turns);
  out += "\nrandom ";
  AppendNumber(out, header.random.seed);
  out += ' ';
  AppendNumber(out, header.random.draws);
  out += "\ntrap ";
  out += header.trap_armed ? '1' : '0';
  out += "\nplay";
  for (const std::int16_t value :
       {state.PreviousPlace, state.TextMode, state.HaveLight, state.GameWon}) {
    out += ' ';
    AppendNumber(out, value);
  }
  // The game-state text goes in after its size, which is known once it is written.
  out += "\ngame-state ";
  const std::size_t size_at = out.size();
  out += "00000\n";  // room for the size: a game-state text is shorter than 100,000 bytes
  const std::size_t text_at = out.size();
  AppendGameStateText(state, out);
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, out.size() - text_at).ptr;
  // The number may be shorter than the five zeros it replaces: for 1234 the text after it moves
  // one byte left. The size was therefore measured before this call.
  out.replace(size_at, 5, digits, static_cast<std::size_t>(end - digits));
  out += "undo ";
  AppendNumber(out, history.size());
  out += '\n';
  for (std::size_t k = 0; k < history.size(); ++k) {
    // Each step is compared with the one after it, and the newest with the current state. An undo
    // therefore costs only the values its command changed.
    AppendDifferences(history[k]->before, k + 1 < history.size() ? history[k + 1]->before : state,
                      out);
    // The bar ends the numbers, and the command runs to the end of the line, spaces included. It
    // must not contain a line feed, and the reader accepts at most 255 characters.
    out += " |";
    out += history[k]->command;
    out += '\n';
  }
  const std::uint64_t checksum = Fnv1a64(out);
  out += kChecksumKey;
  out += Hex64(checksum);
  out += '\n';
}

AutosaveRecord ParseAutosave(std::string_view bytes, std::string_view identity) {
  bytes = bytes.substr(0, MaxAutosaveBytes);
  // A text shorter than the first line but matching its beginning, even an empty one, counts as
  // cut short and not as a foreign file.
  if (!bytes.starts_with(kMagic) && !std::string_view(kMagic).starts_with(bytes))
    throw Failure(FailureCode::kNotAGameFile);
  if (bytes.size() < kChecksumLine || bytes.back() != '\n')
    throw Failure(FailureCode::kInputPastEnd);
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumLine);
  const std::string_view checksum = bytes.substr(body.size());
  if (!checksum.starts_with(kChecksumKey)) throw Failure(FailureCode::kInputPastEnd);
  // Checked before the version and the adventure, so a damaged file is reported as damaged
  // whatever its header says.
  if (checksum.substr(kChecksumKey.size(), 16) != Hex64(Fnv1a64(body)))
    throw Failure(FailureCode::kBadRecord);

  Lines lines(body);
  if (lines.Next() != kMagic) throw Failure(FailureCode::kNotAGameFile);
  if (lines.Next() != kVersion) throw Failure(FailureCode::kNotAGameFile);
  AutosaveRecord record;
  AutosaveHeader& header = record.header;
  {
    Words words(lines.Next());
    words.Expect("adventure");
    header.identity = std::string(words.Next());
    words.ExpectEnd();
    if (header.identity != identity) throw Failure(FailureCode::kNotAGameFile);
  }
  {
    Words words(lines.Next());
    words.Expect("turns");
    header.turns = words.Number<std::uint64_t>();
    words.ExpectEnd();
  }
  {
    Words words(lines.Next());
    words.Expect("random");
    header.random.seed = words.Number<std::uint32_t>();
    header.random.draws = words.Number<std::uint64_t>(0, kMostDraws);
    words.ExpectEnd();
  }
  {
    Words words(lines.Next());
    words.Expect("trap");
    header.trap_armed = words.Number<int>(0, 1) == 1;
    words.ExpectEnd();
  }
  PlayState& state = record.state;
  {
    Words words(lines.Next());
    words.Expect("play");
    for (std::int16_t* value :
         {&state.PreviousPlace, &state.TextMode, &state.HaveLight, &state.GameWon})
      *value = words.Number<std::int16_t>();
    words.ExpectEnd();
  }
  {
    Words words(lines.Next());
    words.Expect("game-state");
    // The size is bounded before Take uses it, and Take refuses a size larger than what is left.
    const std::size_t size = words.Number<std::size_t>(0, MaxGameStateBytes);
    words.ExpectEnd();
    const std::optional<SavedValues> values = ParseGameState(lines.Take(size));
    if (!values) throw Failure(FailureCode::kBadRecord);
    RestoreSavedValues(*values, state);
  }
  std::size_t steps = 0;
  {
    Words words(lines.Next());
    words.Expect("undo");
    steps = words.Number<std::size_t>(0, MaxAutosaveSteps);
    words.ExpectEnd();
  }
  std::vector<std::string_view> step_lines(steps);
  for (std::string_view& line : step_lines) line = lines.Next();
  // Nothing may stand between the last step and the checksum line.
  if (!lines.AtEnd()) throw Failure(FailureCode::kBadRecord);
  record.history.resize(steps);
  PlayValues newer = ValuesOf(state);
  // Runs from the newest step to the oldest, because each one is stored against its newer
  // neighbour. With three steps k goes 2, 1, 0, and with none the body is skipped.
  for (std::size_t k = steps; k-- > 0;) {
    Words words(step_lines[k]);
    const std::size_t count = words.Number<std::size_t>(0, kPlayValues);
    // Starts from the newer state and overwrites only the listed values. A count of 0 gives an
    // identical state.
    PlayValues values = newer;
    for (std::size_t n = 0; n < count; ++n) {
      const std::size_t index = words.Number<std::size_t>(0, kPlayValues - 1);
      values[index] = words.Number<std::int16_t>();
    }
    const std::string_view command = words.Rest();
    // The limit of 256 includes the bar.
    if (!command.starts_with('|') || command.size() > 256) throw Failure(FailureCode::kBadRecord);
    UndoStep& step = record.history[k];
    step.before = StateOf(values);
    CheckShowable(step.before);
    step.command = std::string(command.substr(1));
    newer = values;
  }
  return record;
}

}  // namespace fablemoor
