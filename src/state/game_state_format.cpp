#include "state/game_state_format.h"

#include <cstdlib>

#include "model/conversions.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kHereLine = 1;    // the second value: the current place
constexpr std::size_t kColourLine = 3;  // the fourth value: the text colour
constexpr int kHighestColour = 15;      // text colours are 1..15

// Visits the saved values of the state in file order; `State` is PlayState or
// const PlayState, so saving and loading share one list.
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

// The lines of a text; a line ends with CR LF, LF or CR.
class TextLines {
 public:
  explicit TextLines(std::string_view bytes) : bytes_(bytes) {}

  // The next line without its line end, or nothing at the end of the text. A
  // line longer than MaxGameStateLine is cut there, and LastWasCut tells.
  std::optional<std::string_view> Next() {
    if (position_ >= bytes_.size()) return std::nullopt;
    const std::size_t start = position_;
    while (position_ < bytes_.size() && bytes_[position_] != '\r' && bytes_[position_] != '\n')
      ++position_;
    const std::string_view line = bytes_.substr(start, position_ - start);
    if (position_ < bytes_.size()) {
      if (bytes_[position_] == '\r' && position_ + 1 < bytes_.size() &&
          bytes_[position_ + 1] == '\n')
        ++position_;
      ++position_;
    }
    cut_ = line.size() > MaxGameStateLine;
    return line.substr(0, MaxGameStateLine);
  }
  bool LastWasCut() const { return cut_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool cut_ = false;
};

}  // namespace

std::string GameStateText(const PlayState& state) {
  std::string text;
  AppendGameStateText(state, text);
  return text;
}

void AppendGameStateText(const PlayState& state, std::string& out) {
  out += kLineEnd;
  ForEachSavedValue(state, [&out](std::int16_t value) {
    AppendFileNumber(value, out);
    out += kLineEnd;
  });
}

std::optional<SavedValues> ParseGameState(std::string_view bytes) {
  TextLines lines(bytes.substr(0, MaxGameStateBytes));
  const std::optional<std::string_view> first = lines.Next();
  if (!first) throw Failure(FailureCode::kInputPastEnd);
  if (!first->empty()) return std::nullopt;
  SavedValues values{};
  for (std::int16_t& value : values) {
    const std::optional<std::string_view> line = lines.Next();
    if (!line) throw Failure(FailureCode::kInputPastEnd);
    if (lines.LastWasCut()) throw Failure(FailureCode::kBadRecord);
    value = IntegerValue(*line);
  }
  const int here = std::abs(static_cast<int>(values[kHereLine]));
  const int colour = values[kColourLine];
  if (here < 1 || here > PlaceCount || colour < 1 || colour > kHighestColour)
    throw Failure(FailureCode::kBadRecord);
  return values;
}

void RestoreSavedValues(const SavedValues& values, PlayState& state) {
  std::size_t next = 0;
  ForEachSavedValue(state, [&](std::int16_t& value) { value = values[next++]; });
}

}  // namespace fablemoor
