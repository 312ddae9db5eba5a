#include "commands/noun_lookup.h"

#include "console/console.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// Among the objects bearing the word, the lowest-numbered one in play wins;
// only when none is in play does the highest-numbered one out of play win.
int FindObject(const Game& game) {
  int fallback = 0;
  for (int o = 1; o <= ObjectCount; ++o) {
    if (!EqualsUpperCased(game.adventure.ObjectField[o][2], game.state.Noun)) continue;
    if (game.state.ObjectPlace[o] != Nowhere) return o;
    fallback = o;
  }
  return fallback;
}

// Rules only count as present when a place field names the current place; a
// field of 0 does not mean every place here.
int FindRuleNoun(const Game& game) {
  int result = NounNotFound;
  for (int r = 1; r <= RuleCount && result != NounFixtureHere; ++r) {
    const auto& rule = game.adventure.RuleField[r];
    if (!EqualsUpperCased(rule[9], game.state.Noun) && !EqualsUpperCased(rule[18], game.state.Noun))
      continue;
    const bool here = NumericValue(rule[2]) == game.state.Here || NumericValue(rule[3]) == game.state.Here;
    result = here ? NounFixtureHere : NounElsewhere;
  }
  return result;
}

}  // namespace

int NounLookup(Game& game) {
  if (game.state.Noun.find_first_not_of(' ') == std::string::npos) {
    game.console.WriteLine(LowerCase(game.state.Verb) + " what?");
    return NounNotFound;
  }
  if (const int object = FindObject(game); object > 0) return object;
  return FindRuleNoun(game);
}

}  // namespace fablemoor
