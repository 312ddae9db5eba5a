#include "database/key_detection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "database/scrambled_reader.h"
#include "database/stored_lines.h"
#include "model/record_layout.h"

namespace fablemoor {

namespace {

constexpr int kMarkerCode = static_cast<unsigned char>(EmptySlotMarker[0]);

// How likely a character is in adventure text: blanks and lower-case letters
// most, then capitals, digits and punctuation; control codes hardly ever. Only
// the ratios matter; a constant one off turns blanks into '!' or a control code
// and so scores far lower.
std::array<double, 256> CharacterLogWeights() {
  static const double kLetterFrequency[26] = {8.2,  1.5, 2.8, 4.3, 12.7, 2.2,  2.0, 6.1, 7.0,
                                              0.15, 0.8, 4.0, 2.4, 6.7,  7.5,  1.9, 0.1, 6.0,
                                              6.3,  9.1, 2.8, 1.0, 2.4,  0.15, 2.0, 0.07};
  std::array<double, 256> weight{};
  for (int c = 0; c < 256; ++c) weight[c] = c < 32 || c == 127 ? 1e-7 : c > 127 ? 1e-5 : 2e-4;
  weight['\t'] = 2e-4;
  weight[' '] = 0.16;
  for (int i = 0; i < 26; ++i) {
    weight['a' + i] = 0.55 * kLetterFrequency[i] / 100;
    weight['A' + i] = 0.06 * kLetterFrequency[i] / 100 + 1e-4;
  }
  for (int c = '0'; c <= '9'; ++c) weight[c] = 0.004;
  for (char c : std::string_view(".,")) weight[static_cast<unsigned char>(c)] = 0.015;
  for (char c : std::string_view("'-!?*")) weight[static_cast<unsigned char>(c)] = 0.003;
  for (char c : std::string_view(":;\"()")) weight[static_cast<unsigned char>(c)] = 0.001;
  for (double& w : weight) w = std::log(w);
  return weight;
}

// The number of lines the loader reads under `key`, or 0 when the file has too few.
std::size_t LinesRead(const std::vector<std::string_view>& lines, int key) {
  const int marker = key - static_cast<unsigned char>(EmptySlotMarker[0]);
  std::size_t next = 0;
  const bool complete = WalkDatabase([&](const LineAddress& at) {
    if (next >= lines.size()) return WalkStep::kStop;
    const std::string_view line = lines[next++];
    const bool empty = line.size() == 1 && static_cast<unsigned char>(line[0]) == marker;
    return at.line == 1 && SlotCount(at.section) > 0 && empty ? WalkStep::kEmptySlot
                                                              : WalkStep::kNext;
  });
  return complete ? next : 0;
}

}  // namespace

std::optional<std::uint8_t> DetectScrambleKey(std::string_view bytes) {
  const std::vector<std::string_view> lines = SplitStoredLines(bytes);
  // Per line count: the highest stored byte and the longest line up to it.
  std::vector<int> highest_before(lines.size() + 1, -1);
  std::vector<std::size_t> longest_before(lines.size() + 1, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int highest = highest_before[i];
    for (char c : lines[i])
      highest = std::max(highest, static_cast<int>(static_cast<unsigned char>(c)));
    highest_before[i + 1] = highest;
    longest_before[i + 1] = std::max(longest_before[i], lines[i].size());
  }
  std::map<std::size_t, std::vector<int>> keys_by_count;  // lines read -> candidate constants
  for (int key = kMarkerCode; key <= 255; ++key) {
    const std::size_t count = LinesRead(lines, key);
    if (count == 0 || highest_before[count] > key || longest_before[count] > MaxDatabaseLine)
      continue;
    keys_by_count[count].push_back(key);
  }
  static const std::array<double, 256> log_weight = CharacterLogWeights();
  std::optional<std::uint8_t> best;
  double best_score = 0;
  std::array<long long, 256> histogram{};  // of the stored bytes of the lines read so far
  long long characters = 0;
  std::size_t counted = 0;
  for (const auto& [count, keys] : keys_by_count) {
    for (; counted < count; ++counted) {
      for (char c : lines[counted]) ++histogram[static_cast<unsigned char>(c)];
      characters += static_cast<long long>(lines[counted].size());
    }
    for (int key : keys) {
      double score = 0;
      for (int stored = 0; stored <= key; ++stored)
        if (histogram[stored])
          score += static_cast<double>(histogram[stored]) * log_weight[key - stored];
      if (characters) score /= static_cast<double>(characters);
      const bool closer = best && std::abs(key - 250) < std::abs(*best - 250);
      if (!best || score > best_score || (score == best_score && closer)) {
        best = static_cast<std::uint8_t>(key);
        best_score = score;
      }
    }
  }
  return best;
}

}  // namespace fablemoor
