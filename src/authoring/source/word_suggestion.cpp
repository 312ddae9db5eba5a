/*
 * Guesses the intended word by lowering the case of both sides and counting the edits between
 * them. ClosestWord first looks for a word equal but for case, then takes the smallest
 * EditDistance within a limit set by the typed word's length.
 */
#include "authoring/source/word_suggestion.h"

#include <algorithm>
#include <vector>

#include "model/conversions.h"

namespace fablemoor::authoring {

namespace {

// Edits (insert, delete, change, swap two neighbours) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // For "tkae" and "take" the two middle letters cross, so d[3][3] becomes d[1][1] + 1 = 1
      // instead of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

}  // namespace

std::optional<std::string> ClosestWord(std::string_view typed,
                                       std::span<const std::string_view> known) {
  if (typed.empty() || typed.size() > 40) return std::nullopt;
  const std::string lowered = LowerCase(typed);
  for (std::string_view word : known)
    if (LowerCase(word) == lowered) return std::string(word);
  // One slip in a short word, two in a word of six letters or more.
  const std::size_t allowed = lowered.size() >= 6 ? 2 : 1;
  std::optional<std::string> best;
  // Starting one above the limit lets the single strict comparison below refuse words past the
  // limit and keep the first of equals.
  std::size_t best_distance = allowed + 1;
  for (std::string_view word : known) {
    const std::size_t distance = EditDistance(lowered, LowerCase(word));
    if (distance < best_distance) {
      best_distance = distance;
      best = std::string(word);
    }
  }
  return best;
}

}  // namespace fablemoor::authoring
