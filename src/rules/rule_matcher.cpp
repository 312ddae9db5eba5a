#include "rules/rule_matcher.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "lookup/noun_lookup.h"
#include "lookup/reply.h"
#include "model/conversions.h"
#include "model/rule_places.h"
#include "rules/rule_actions.h"

namespace fablemoor {

namespace {

// The replies when no rule took the command, by what the noun names.
void AnswerFromNoun(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  const NounFound found = NounLookup(game);
  switch (found.kind) {
    case NounKind::kMissing:  // the dispatcher sends only commands with a noun
    case NounKind::kUnknown:
      WriteReply(console, {"I don't know how to ", LowerCase(state.Verb + " " + state.Noun), "."});
      return;
    case NounKind::kElsewhere:
      console.WriteLine("I can't see it here.");
      return;
    case NounKind::kFixtureHere:
      WriteReply(console, {"You can't do that with the ", LowerCase(state.Noun)});
      return;
    case NounKind::kObject:
      break;
  }
  const ObjectRecord& object = game.adventure.ObjectField[found.object];
  if (state.ObjectPlace[found.object] != Carried) {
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

bool ActionNamed(const RuleRecord& rule, const RuleAction& action, std::string_view verb_prefix,
                 std::string_view noun) {
  const std::string_view noun_field = Field(rule, action.noun);
  return !noun_field.empty() &&
         EqualsUpperCased(Field(rule, action.verb).substr(0, 4), verb_prefix) &&
         EqualsUpperCased(noun_field.substr(0, 4), noun.substr(0, 4));
}

bool RuleAppliesHere(const Game& game, int r) {
  const auto* rule = SlotOrNull(game.adventure.RuleField, r);
  if (rule == nullptr) return false;
  return Number(*rule, RuleLine::kPlace) == 0 || RuleNamesPlace(*rule, game.state.Here);
}

// The lowest-numbered rule that applies here and names the command takes it,
// even when its action is then refused; within a rule the first action is
// tried before the second.
Stage MatchActionRules(Game& game) {
  for (int r = 1; r <= RuleCount; ++r) {
    if (!RuleAppliesHere(game, r)) continue;
    const RuleRecord& rule = game.adventure.RuleField[r];
    if (ActionNamed(rule, FirstAction, game.state.VerbPrefix, game.state.Noun)) {
      PerformFirstAction(game, r);
      return Stage::kTurnStart;
    }
    if (ActionNamed(rule, SecondAction, game.state.VerbPrefix, game.state.Noun)) {
      PerformSecondAction(game, r);
      return Stage::kTurnStart;
    }
  }
  AnswerFromNoun(game);
  return Stage::kTurnStart;
}

}  // namespace fablemoor
