#include "lookup/noun_lookup.h"

#include "lookup/reply.h"
#include "model/conversions.h"
#include "model/rule_places.h"

namespace fablemoor {

namespace {

// Among the objects bearing the word, the lowest-numbered one in play wins;
// only when none is in play does the highest-numbered one out of play win.
int FindObject(const Game& game) {
  int fallback = 0;
  for (int o = 1; o <= ObjectCount; ++o) {
    if (!EqualsUpperCased(game.adventure.Object(o, ObjectLine::kNoun), game.state.Noun)) continue;
    if (game.state.ObjectPlace[o] != Nowhere) return o;
    fallback = o;
  }
  return fallback;
}

// Whether a rule names the word as the noun of its first or second action, and
// whether such a rule belongs to the current place.
NounKind FindRuleNoun(const Game& game) {
  NounKind result = NounKind::kUnknown;
  for (int r = 1; r <= RuleCount && result != NounKind::kFixtureHere; ++r) {
    const RuleRecord& rule = game.adventure.RuleField[r];
    if (!EqualsUpperCased(Field(rule, FirstAction.noun), game.state.Noun) &&
        !EqualsUpperCased(Field(rule, SecondAction.noun), game.state.Noun))
      continue;
    result = RuleNamesPlace(rule, game.state.Here) ? NounKind::kFixtureHere : NounKind::kElsewhere;
  }
  return result;
}

}  // namespace

bool NounMissing(const GameState& state) {
  return state.Noun.find_first_not_of(' ') == std::string::npos;
}

NounFound NounLookup(Game& game) {
  if (NounMissing(game.state)) {
    WriteReply(game.console, {LowerCase(game.state.Verb), " what?"});
    return {NounKind::kMissing, 0};
  }
  if (const int object = FindObject(game); object > 0) return {NounKind::kObject, object};
  return {FindRuleNoun(game), 0};
}

void SayNounUnknown(Game& game) {
  WriteReply(game.console, {"I don't know what a ", LowerCase(game.state.Noun), " is."});
}

}  // namespace fablemoor
