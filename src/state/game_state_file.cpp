#include "state/game_state_file.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <optional>

#include "console/console.h"
#include "files/file_replace.h"
#include "files/input_file.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// No line of a game-state file comes near this; a longer one is no such file.
constexpr std::size_t kMaxLineLength = 4096;
// The most a game-state file can hold: its lines at their longest, each with
// CR LF. Reading stops there.
constexpr std::size_t kMaxFileBytes = GameStateLines * (kMaxLineLength + 2);

// The lines after the empty first one, as numbers, in file order.
using SavedValues = std::array<std::int16_t, GameStateLines - 1>;
constexpr std::size_t kHereLine = 1;    // the second value: the current place
constexpr std::size_t kColourLine = 3;  // the fourth value: the text colour
constexpr int kHighestColour = 15;      // text colours are 1..15

// Visits the saved values of the state in file order; `State` is GameState or
// const GameState, so saving and loading share one list.
template <typename State, typename Visit>
void ForEachSavedValue(State& state, Visit visit) {
  visit(state.Score);
  visit(state.Here);
  visit(state.CarriedCount);
  visit(state.TextColour);
  for (int p = 1; p <= PlaceCount; ++p) visit(state.Visited[p]);
  for (int r = 1; r <= RuleCount; ++r) visit(state.RuleFlag[r]);
  for (int o = 1; o <= ObjectCount; ++o) visit(state.ObjectPlace[o]);
}

// Reads a file line by line; a line ends with CR LF, LF or CR, and the last
// line need not end at all. The file ends for the reader after kMaxFileBytes.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : file_(path, kMaxFileBytes) {}

  // The next line without its line end, or nothing at the end of the file. A
  // line longer than kMaxLineLength is cut there, and LastWasCut tells.
  std::optional<std::string> Next() {
    int c = Get();
    if (c < 0) return std::nullopt;
    std::string line;
    cut_ = false;
    for (; c >= 0 && c != '\r' && c != '\n'; c = Get()) {
      if (line.size() < kMaxLineLength) {
        line.push_back(static_cast<char>(c));
      } else {
        cut_ = true;
      }
    }
    if (c == '\r' && Peek() == '\n') Get();
    return line;
  }
  bool LastWasCut() const { return cut_; }

 private:
  int Peek() {
    if (next_ == size_) {
      next_ = 0;
      size_ = file_.Read(buffer_.data(), buffer_.size());
      if (size_ == 0) return -1;
    }
    return static_cast<unsigned char>(buffer_[next_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) ++next_;
    return c;
  }

  InputFile file_;
  std::array<char, 4096> buffer_{};
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  bool cut_ = false;
};

// Reads and checks the whole file. Nothing when its first line is not empty;
// a Failure when it ends before line 525, holds a number outside 16 bits, or a
// place or colour that the game cannot show. Lines after the 525th are not read.
std::optional<SavedValues> ReadGameStateFile(const std::string& path) {
  LineReader reader(path);
  const std::optional<std::string> first = reader.Next();
  if (!first) throw Failure(FailureCode::kInputPastEnd);
  if (!first->empty()) return std::nullopt;
  SavedValues values{};
  for (std::int16_t& value : values) {
    const std::optional<std::string> line = reader.Next();
    if (!line) throw Failure(FailureCode::kInputPastEnd);
    if (reader.LastWasCut()) throw Failure(FailureCode::kBadRecord);
    value = IntegerValue(*line);
  }
  const int here = std::abs(static_cast<int>(values[kHereLine]));
  const int colour = values[kColourLine];
  if (here < 1 || here > PlaceCount || colour < 1 || colour > kHighestColour)
    throw Failure(FailureCode::kBadRecord);
  return values;
}

// What LOAD would accept, or an empty file, which holds nothing to lose. A
// fault of the host while reading is raised; a fault of the contents is no
// saved game.
bool HoldsGameState(const std::string& path, const struct stat& file) {
  if (file.st_size == 0) return true;
  try {
    return ReadGameStateFile(path).has_value();
  } catch (const FileFailure&) {
    throw;
  } catch (const Failure&) {
    return false;
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why SAVE must not replace the file at `target`, or nullptr when it may: the
// game-state file shares its extension with adventure databases.
const char* ReplaceRefusal(const std::string& target, std::string_view adventure_path) {
  struct stat file {};
  if (::stat(target.c_str(), &file) != 0) return nullptr;
  struct stat adventure {};
  if (!adventure_path.empty() && ::stat(std::string(adventure_path).c_str(), &adventure) == 0 &&
      SameFile(file, adventure))
    return "That name belongs to the adventure itself.";
  if (!S_ISREG(file.st_mode) || !HoldsGameState(target, file)) return "That file is not a saved game.";
  return nullptr;
}

Stage Finish(Game& game, Stage next) {
  game.flow.ArmTrap();
  return next;
}

}  // namespace

std::string GameStateFileName(std::string_view noun) {
  return std::string(noun.empty() ? "TEMP" : noun) + ".ADV";
}

std::string GameStateText(const GameState& state) {
  std::string text(kLineEnd);
  ForEachSavedValue(state, [&text](std::int16_t value) {
    text += FileNumber(value);
    text += kLineEnd;
  });
  return text;
}

void ReportFileFailure(Console& console, FailureCode code) {
  if (const std::string_view message = FileFailureMessage(code); !message.empty())
    console.WriteLine(message);
}

// The new file replaces the old one only when complete, so a failed SAVE keeps
// the previous save, and "ok" comes only once the new file is in place.
Stage Save(Game& game) {
  Console& console = game.console;
  try {
    const std::string target = FollowLinks(GameStateFileName(game.state.Noun));
    if (const char* reason = ReplaceRefusal(target, game.flow.AdventurePath())) {
      console.WriteLine("Error during write to disk.");
      console.WriteLine(reason);
      return Finish(game, Stage::kTurnStart);
    }
    ReplaceFile(target, GameStateText(game.state));
  } catch (const Failure& failure) {
    console.WriteLine("Error during write to disk.");
    ReportFileFailure(console, failure.Code());
    return Finish(game, Stage::kTurnStart);
  }
  console.WriteLine("ok");
  return Finish(game, Stage::kTurnStart);
}

// The whole file is read and checked before the game state changes, so a
// failed LOAD leaves the game as it was.
Stage Load(Game& game) {
  Console& console = game.console;
  std::optional<SavedValues> values;
  try {
    values = ReadGameStateFile(GameStateFileName(game.state.Noun));
  } catch (const Failure& failure) {
    console.WriteLine("Error during load from disk.");
    ReportFileFailure(console, failure.Code());
    return Finish(game, Stage::kTurnStart);
  }
  if (!values) {
    console.WriteLine("File is not for this adventure!");
    return Finish(game, Stage::kTurnStart);
  }
  std::size_t next = 0;
  ForEachSavedValue(game.state, [&](std::int16_t& value) { value = (*values)[next++]; });
  console.WriteLine("ok.");
  return Finish(game, Stage::kFullDisplay);
}

}  // namespace fablemoor
