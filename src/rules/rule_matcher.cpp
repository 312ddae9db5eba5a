#include "rules/rule_matcher.h"

#include <string>
#include <string_view>

#include "lookup/noun_lookup.h"
#include "console/console.h"
#include "lookup/reply.h"
#include "model/conversions.h"
#include "model/rule_places.h"
#include "rules/rule_actions.h"

namespace fablemoor {

namespace {

// The typed verb prefix (four characters, blank-padded) and the typed noun cut
// to four characters, against a rule's verb and noun fields upper-cased and cut
// to four characters. A field shorter than four characters is not padded, so a
// three-letter verb field never matches, and an empty field never does.
bool ActionNamed(const Game& game, const RuleRecord& rule, const RuleAction& action) {
  const std::string& verb_field = Field(rule, action.verb);
  const std::string& noun_field = Field(rule, action.noun);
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
    WriteReply(console, {"I don't know how to ", LowerCase(state.Verb + " " + state.Noun), "."});
  } else if (found == NounElsewhere) {
    console.WriteLine("I can't see it here.");
  } else if (found == NounFixtureHere) {
    WriteReply(console, {"You can't do that with the ", LowerCase(state.Noun)});
  } else if (const ObjectRecord& object = game.adventure.ObjectField[found];
             state.ObjectPlace[found] != Carried) {
    WriteReply(console, {"You don't have the ", Field(object, ObjectLine::kNoun), "."});
  } else if (!EqualsUpperCased(Field(object, ObjectLine::kVerb), state.Verb)) {
    WriteReply(console, {"You can't do that with the ", Field(object, ObjectLine::kNoun), "!"});
  } else {
    // The object's own verb: its two reply lines, and nothing else changes.
    for (const ObjectLine line : {ObjectLine::kVerbReply1, ObjectLine::kVerbReply2})
      if (!Field(object, line).empty()) console.WriteLine(Field(object, line));
  }
}

}  // namespace

bool RuleAppliesHere(const Game& game, int r) {
  const auto* rule = SlotOrNull(game.adventure.RuleField, r);
  if (rule == nullptr) return false;
  return NumericValue(Field(*rule, RuleLine::kPlace)) == 0 || RuleNamesPlace(*rule, game.state.Here);
}

// The lowest-numbered rule that applies here and names the command takes it,
// even when its action is then refused; within a rule the first action is
// tried before the second.
Stage MatchActionRules(Game& game) {
  for (int r = 1; r <= RuleCount; ++r) {
    if (!RuleAppliesHere(game, r)) continue;
    const RuleRecord& rule = game.adventure.RuleField[r];
    if (ActionNamed(game, rule, FirstAction)) {
      PerformFirstAction(game, r);
      return Stage::kTurnStart;
    }
    if (ActionNamed(game, rule, SecondAction)) {
      PerformSecondAction(game, r);
      return Stage::kTurnStart;
    }
  }
  AnswerFromNoun(game);
  return Stage::kTurnStart;
}

}  // namespace fablemoor
