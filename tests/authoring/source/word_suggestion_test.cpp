// The word suggested for a mistyped one: how many slips a word of each length
// may hold, which of equally close words wins, what the suggestion is spelt
// like, and the words too long to be looked at.
#include "authoring/source/word_suggestion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fablemoor::authoring {
namespace {

TEST(WordSuggestion, CaseSlipsAndSwapsFindTheWordButStrangersDoNot) {
  const std::string_view known[] = {"place", "object", "rule", "description", "north", "northwest"};
  struct Case {
    std::string_view typed;
    std::optional<std::string> meant;
  };
  const Case cases[] = {
      {"PLACE", "place"},
      {"Object", "object"},
      {"plac", "place"},
      {"palce", "place"},
      {"rules", "rule"},
      {"descripton", "description"},
      {"desciption", "description"},
      {"nortwest", "northwest"},
      {"nroth", "north"},
      {"room", std::nullopt},
      {"colour", std::nullopt},
      {"", std::nullopt},
      {"xy", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ClosestWord(c.typed, known), c.meant);
  }
}

struct Case {
  std::string typed;
  std::vector<std::string_view> known;
  std::optional<std::string> meant;
};

TEST(WordSuggestion, SlipsAllowedByLengthTiesAndSpelling) {
  const std::string forty(40, 'k');
  const std::string forty_one(41, 'k');
  const std::string forty_slipped = std::string(39, 'k') + "q";
  const Case cases[] = {
      // One slip in a word of up to five letters, two from six letters on.
      {"nxrth", {"north"}, "north"},
      {"nxrtx", {"north"}, std::nullopt},
      {"obxecx", {"object"}, "object"},
      {"obxecxx", {"object"}, std::nullopt},
      {"xbxecx", {"object"}, std::nullopt},
      // Letters missing or added at either end, each one slip.
      {"lace", {"place"}, "place"},
      {"placex", {"place"}, "place"},
      {"xxplace", {"place"}, "place"},
      {"xxxrule", {"rule"}, std::nullopt},
      {"ce", {"place"}, std::nullopt},
      {"ru", {"rule"}, std::nullopt},
      {"x", {"place"}, std::nullopt},
      {"e", {"n", "e"}, "e"},
      {"q", {"n"}, "n"},
      // Two neighbours swapped, at the start, inside and at the end: one slip.
      {"lpace", {"place"}, "place"},
      {"plcae", {"place"}, "place"},
      {"plaec", {"place"}, "place"},
      // Letters that are not neighbours exchanged are two slips.
      {"elacp", {"place"}, std::nullopt},
      {"abdc", {"abcd"}, "abcd"},
      {"acbx", {"abcd"}, std::nullopt},
      // The first of equally close words; a closer later word beats it.
      {"pent", {"pint", "pant"}, "pint"},
      {"pent", {"pant", "pint"}, "pant"},
      {"pant", {"pint", "pant"}, "pant"},
      {"nortwest", {"north", "northwest", "northeast"}, "northwest"},
      // The known word comes back as it is spelt, whatever the letter case typed.
      {"NORT", {"North"}, "North"},
      {"north", {"NORTH", "north"}, "NORTH"},
      {"Place", {"plase", "PLACE"}, "PLACE"},
      // Nothing typed, nothing known, and words past forty letters are not looked at.
      {"", {"place", ""}, std::nullopt},
      {"place", {}, std::nullopt},
      {forty_slipped, {forty}, forty},
      {forty, {forty}, forty},
      {forty_one, {forty_one}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ClosestWord(c.typed, c.known), c.meant);
  }
}

}  // namespace
}  // namespace fablemoor::authoring
