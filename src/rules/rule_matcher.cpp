#include "rules/rule_matcher.h"

#include <string>
#include <string_view>

#include "commands/noun_lookup.h"
#include "console/console.h"
#include "model/conversions.h"
#include "rules/rule_actions.h"

namespace fablemoor {

namespace {

// The typed verb prefix (four characters, blank-padded) and the typed noun cut
// to four characters, against a rule's verb and noun fields upper-cased and cut
// to four characters. A field shorter than four characters is not padded, so a
// three-letter verb field never matches, and an empty field never does.
bool ActionNamed(const Game& game, const std::string& verb_field, const std::string& noun_field) {
  const std::string_view noun = std::string_view(game.state.Noun).substr(0, 4);
  return !noun_field.empty() && game.state.VerbPrefix == UpperCase(verb_field.substr(0, 4)) &&
         noun == UpperCase(noun_field.substr(0, 4));
}

// The replies when no rule took the command, by what the noun names.
void AnswerFromNoun(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  const int found = NounLookup(game);
  if (found == NounNotFound) {
    console.WriteItem("I don't know how to ");
    console.WriteItem(LowerCase(state.Verb + " " + state.Noun));
    console.WriteItem(".");
  } else if (found == NounElsewhere) {
    console.WriteItem("I can't see it here.");
  } else if (found == NounFixtureHere) {
    console.WriteItem("You can't do that with the ");
    console.WriteItem(LowerCase(state.Noun));
  } else {
    const auto& object = game.adventure.ObjectField[found];
    if (state.ObjectPlace[found] != Carried) {
      console.WriteItem("You don't have the ");
      console.WriteItem(object[2]);
      console.WriteItem(".");
    } else if (!EqualsUpperCased(object[11], state.Verb)) {
      console.WriteItem("You can't do that with the ");
      console.WriteItem(object[2]);
      console.WriteItem("!");
    } else {
      // The object's own verb: its two reply lines, and nothing else changes.
      for (const int k : {12, 13})
        if (!object[k].empty()) console.WriteLine(object[k]);
      return;
    }
  }
  console.EndLine();
}

}  // namespace

bool RuleAppliesHere(const Game& game, int r) {
  const auto* rule = SlotOrNull(game.adventure.RuleField, r);
  if (rule == nullptr) return false;
  const double first_place = NumericValue((*rule)[2]);
  return first_place == 0 || first_place == game.state.Here ||
         NumericValue((*rule)[3]) == game.state.Here;
}

// The lowest-numbered rule that applies here and names the command takes it,
// even when its action is then refused; within a rule the first action is
// tried before the second.
Stage MatchActionRules(Game& game) {
  for (int r = 1; r <= RuleCount; ++r) {
    if (!RuleAppliesHere(game, r)) continue;
    const auto& rule = game.adventure.RuleField[r];
    if (ActionNamed(game, rule[8], rule[9])) {
      PerformFirstAction(game, r);
      return Stage::kTurnStart;
    }
    if (ActionNamed(game, rule[17], rule[18])) {
      PerformSecondAction(game, r);
      return Stage::kTurnStart;
    }
  }
  AnswerFromNoun(game);
  return Stage::kTurnStart;
}

}  // namespace fablemoor
