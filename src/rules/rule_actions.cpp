#include "rules/rule_actions.h"

#include <string>

#include "console/console.h"
#include "model/conversions.h"
#include "model/rule_places.h"

namespace fablemoor {

namespace {

// The rule fields and effects of one action; the first and the second action
// differ only in these.
struct ActionFields {
  int required_first;   // 0 = nothing required
  int required_second;  // consulted only when the first is not 0
  int result;           // -1 used up, above 0 used up and that object handed over
  int success_texts[2];
  int refusal_texts[2];
  std::int16_t refusing_flag;  // the flag value that refuses the action outright
  const char* refusal_message;
  std::int16_t flag_after;
  double score_change;
  LinkSense sense;
};

constexpr ActionFields kFirstAction = {
    10, 11, 12, {13, 14}, {15, 16}, 1, "You have already done that!", 1, 10.0, LinkSense::kForward};
constexpr ActionFields kSecondAction = {
    19, 20, 21, {22, 23}, {24, 25}, 0, "You can't do that yet.", 0, -9.0, LinkSense::kBackward};

// The place of the object a rule field names, or nullptr when the number names
// no object (0, or outside the object table).
std::int16_t* NamedObject(Game& game, const std::string& field) {
  return SlotOrNull(game.state.ObjectPlace, IntegerValue(field));
}

bool Carries(Game& game, const std::string& field) {
  const std::int16_t* place = NamedObject(game, field);
  return place != nullptr && *place == Carried;
}

bool RequiredObjectsCarried(Game& game, const RuleRecord& rule, const ActionFields& action) {
  if (NumericValue(rule[action.required_first]) == 0) return true;
  if (!Carries(game, rule[action.required_first])) return false;
  const std::string& second = rule[action.required_second];
  return NumericValue(second) == 0 || Carries(game, second);
}

void PrintTexts(Console& console, const RuleRecord& rule, const int (&fields)[2]) {
  for (const int k : fields)
    if (!rule[k].empty()) console.WriteLine(rule[k]);
}

// Uses up the required objects and hands over the result object. The second
// required object is used up even when the first field is 0.
void HandOverResult(Game& game, const RuleRecord& rule, const ActionFields& action) {
  const double result = NumericValue(rule[action.result]);
  if (result != -1 && !(result > 0)) return;
  for (const int k : {action.required_first, action.required_second})
    if (std::int16_t* place = NamedObject(game, rule[k])) *place = Nowhere;
  if (result > 0)
    if (std::int16_t* place = SlotOrNull(game.state.ObjectPlace, ToInteger(result))) *place = Carried;
}

void PerformAction(Game& game, int r, const ActionFields& action) {
  const RuleRecord* rule = SlotOrNull(game.adventure.RuleField, r);
  std::int16_t* flag = SlotOrNull(game.state.RuleFlag, r);
  if (rule == nullptr || flag == nullptr) return;
  Console& console = game.console;
  if (*flag == action.refusing_flag) {
    console.WriteLine(action.refusal_message);
    return;
  }
  if (!RequiredObjectsCarried(game, *rule, action)) {
    PrintTexts(console, *rule, action.refusal_texts);
    return;
  }
  PrintTexts(console, *rule, action.success_texts);
  *flag = action.flag_after;
  game.state.Score = ToInteger(game.state.Score + action.score_change);
  HandOverResult(game, *rule, action);
  PlaceLinkedObjects(game, r, action.sense);
}

}  // namespace

void PerformFirstAction(Game& game, int r) { PerformAction(game, r, kFirstAction); }

void PerformSecondAction(Game& game, int r) { PerformAction(game, r, kSecondAction); }

void PlaceLinkedObjects(Game& game, int r, LinkSense sense) {
  // The field 9 value whose link puts the object at field 7 in this sense; the
  // other of 0 and 1 takes it out of play, and any other value does nothing.
  const double to_field_7 = sense == LinkSense::kForward ? 1 : 0;
  const double out_of_play = 1 - to_field_7;
  for (int o = 1; o <= ObjectCount; ++o) {
    const auto& field = game.adventure.ObjectField[o];
    std::int16_t& place = game.state.ObjectPlace[o];
    if (sense == LinkSense::kForward && NumericValue(field[6]) == r && place == Nowhere)
      place = IntegerValue(field[5]);
    if (NumericValue(field[8]) != r) continue;
    const double link = NumericValue(field[9]);
    if (link == to_field_7) {
      place = IntegerValue(field[7]);
    } else if (link == out_of_play) {
      place = Nowhere;
    }
  }
}

}  // namespace fablemoor
