#include "rules/rule_actions.h"

#include <string>

#include "console/console.h"
#include "model/conversions.h"
#include "model/rule_places.h"

namespace fablemoor {

namespace {

// The rule lines and effects of one action; the first and the second action
// differ only in these.
struct ActionFields {
  RuleAction lines;
  std::int16_t refusing_flag;  // the flag value that refuses the action outright
  const char* refusal_message;
  std::int16_t flag_after;
  double score_change;
  LinkSense sense;
};

constexpr ActionFields kFirstAction = {FirstAction, 1,    "You have already done that!",
                                       1,           10.0, LinkSense::kForward};
constexpr ActionFields kSecondAction = {SecondAction,        0, "You can't do that yet.", 0, -9.0,
                                        LinkSense::kBackward};

// The place of the object a rule field names, or nullptr when the number names
// no object (0, or outside the object table).
std::int16_t* NamedObject(Game& game, double number) {
  return SlotOrNull(game.state.ObjectPlace, ToInteger(number));
}

bool Carries(Game& game, double number) {
  const std::int16_t* place = NamedObject(game, number);
  return place != nullptr && *place == Carried;
}

bool RequiredObjectsCarried(Game& game, const RuleRecord& rule, const ActionFields& action) {
  const double first = Number(rule, action.lines.needs);
  if (first == 0) return true;
  if (!Carries(game, first)) return false;
  const double second = Number(rule, action.lines.needs2);
  return second == 0 || Carries(game, second);
}

void PrintTexts(Console& console, const RuleRecord& rule, const RuleLine (&lines)[2]) {
  for (const RuleLine line : lines)
    if (!Field(rule, line).empty()) console.WriteLine(Field(rule, line));
}

// Uses up the required objects and hands over the result object. The second
// required object is used up even when the first field is 0.
void HandOverResult(Game& game, const RuleRecord& rule, const ActionFields& action) {
  const double result = Number(rule, action.lines.result);
  if (result != -1 && !(result > 0)) return;
  for (const RuleLine line : {action.lines.needs, action.lines.needs2})
    if (std::int16_t* place = NamedObject(game, Number(rule, line))) *place = Nowhere;
  if (std::int16_t* place = SlotOrNull(game.state.ObjectPlace, ResultObject(rule, action.lines)))
    *place = Carried;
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
    PrintTexts(console, *rule, action.lines.refusals);
    return;
  }
  PrintTexts(console, *rule, action.lines.replies);
  *flag = action.flag_after;
  game.state.Score = ToInteger(game.state.Score + action.score_change);
  HandOverResult(game, *rule, action);
  PlaceLinkedObjects(game, r, action.sense);
}

}  // namespace

int ResultObject(const RuleRecord& rule, const RuleAction& action) {
  const double result = Number(rule, action.result);
  return result > 0 ? ToInteger(result) : 0;
}

void PerformFirstAction(Game& game, int r) {
  PerformAction(game, r, kFirstAction);
}

void PerformSecondAction(Game& game, int r) {
  PerformAction(game, r, kSecondAction);
}

void PlaceLinkedObjects(Game& game, int r, LinkSense sense) {
  // The link sense whose link puts the object at its link place in this sense;
  // the other of 0 and 1 takes it out of play, and any other value does nothing.
  const double to_link_place = sense == LinkSense::kForward ? 1 : 0;
  const double out_of_play = 1 - to_link_place;
  for (int o = 1; o <= ObjectCount; ++o) {
    const ObjectRecord& object = game.adventure.ObjectField[o];
    std::int16_t& place = game.state.ObjectPlace[o];
    if (sense == LinkSense::kForward && Number(object, ObjectLine::kAppearRule) == r &&
        place == Nowhere)
      place = ToInteger(Number(object, ObjectLine::kPlace));
    if (Number(object, ObjectLine::kLinkRule) != r) continue;
    const double link = Number(object, ObjectLine::kLinkSense);
    if (link == to_link_place) {
      place = ToInteger(Number(object, ObjectLine::kLinkPlace));
    } else if (link == out_of_play) {
      place = Nowhere;
    }
  }
}

}  // namespace fablemoor
