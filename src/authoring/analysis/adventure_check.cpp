#include "authoring/analysis/adventure_check.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "authoring/analysis/playable_adventure.h"
#include "commands/dispatch.h"
#include "commands/turn_start.h"
#include "model/conversions.h"
#include "model/failure.h"
#include "rules/rule_actions.h"

namespace fablemoor::authoring {

namespace {

// The slot number a field holds as the player converts it, or nothing when
// the conversion fails (outside the 16-bit range).
std::optional<int> SlotNumber(std::string_view text) {
  return ToIntegerInRange(NumericValue(text));
}

bool IsWhole(double value) {
  return std::floor(value) == value;
}

std::string Shown(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The player's built-in word that takes the typed verb (upper case, no blanks),
// or an empty view when the verb reaches the adventure.
std::string_view TakenBy(std::string_view verb) {
  const BuiltinWord* entry = BuiltinWordFor(verb, FourCharacterPrefix(verb));
  return entry ? entry->word : std::string_view();
}

// Whether a built-in prefix word takes every verb that begins with `stem`.
bool TakenAsPrefix(std::string_view stem) {
  for (const BuiltinWord& entry : BuiltinWords())
    if (entry.test == WordTest::kPrefix && entry.word == stem) return true;
  return false;
}

// Why the verb field of a rule action can never be matched by a typed verb,
// or nothing when some typed verb reaches it.
std::optional<std::string> VerbNeverMatches(std::string_view field) {
  const std::string key = UpperCase(field.substr(0, 4));
  if (key.size() < 4)
    return "the verb " + Shown(field) +
           " is shorter than four characters without a trailing blank, so no typed verb "
           "matches it (write it with a trailing blank, in quotes)";
  std::string stem = key;
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem.find(' ') != std::string::npos)
    return "the verb " + Shown(field) +
           " has a blank inside its first four characters, and a "
           "typed verb never has";
  if (stem.size() == 4) {
    if (TakenAsPrefix(stem))
      return "every verb beginning with " + stem + " is taken by the built-in command " + stem;
    return std::nullopt;
  }
  if (stem.empty()) return std::nullopt;  // only a command typed with a leading blank
  if (const std::string_view word = TakenBy(stem); !word.empty())
    return "the verb " + stem + " is taken by the built-in command " + std::string(word);
  return std::nullopt;
}

// The built-in whole word that a four-character rule verb loses, if any: the
// rule still fires for longer words.
std::optional<std::string> VerbPartlyTaken(std::string_view field) {
  const std::string key = UpperCase(field.substr(0, 4));
  if (key.size() < 4 || key.back() == ' ') return std::nullopt;
  for (const BuiltinWord& entry : BuiltinWords())
    if (const std::string_view word = entry.word;
        entry.test == WordTest::kWholeWord && word.size() >= 4 && word.substr(0, 4) == key)
      return "typing " + std::string(word) +
             " gives the built-in command, not this rule; only "
             "other verbs beginning with " +
             key + " reach it";
  return std::nullopt;
}

class Checker {
 public:
  explicit Checker(const DatabaseImage& image)
      : image_(image), adventure_(LoadImage(image)), played_(*adventure_) {}

  std::vector<Diagnostic> Run(bool errors_only) {
    CheckExitNumbers();
    if (errors_only) return std::move(diagnostics_);
    FindFiringActions();
    FindStartingPlaces();
    FindBroughtObjects();
    CheckPlaces();
    CheckObjects();
    CheckRules();
    CheckNumbers();
    CheckReachability();
    CheckObjectsComeIntoPlay();
    CheckSharedNouns();
    CheckFinale();
    RunPlayabilityChecks();
    std::stable_sort(
        diagnostics_.begin(), diagnostics_.end(),
        [](const Diagnostic& a, const Diagnostic& b) { return a.source_line < b.source_line; });
    return std::move(diagnostics_);
  }

 private:
  void Report(Diagnostic::Severity severity, const LineAddress& address, std::string message) {
    diagnostics_.push_back(Diagnostic{severity, LineOf(address).source_line,
                                      DescribeLine(image_, address), std::move(message)});
  }
  void Warn(const LineAddress& address, std::string message) {
    Report(Diagnostic::Severity::kWarning, address, std::move(message));
  }
  // A warning about a whole slot, pointing at its declaration.
  void WarnSlot(Section section, int slot, std::string message) {
    diagnostics_.push_back(Diagnostic{Diagnostic::Severity::kWarning,
                                      FindSlot(image_, section, slot)->source_line,
                                      DescribeSlot(image_, section, slot), std::move(message)});
  }

  const ImageLine& LineOf(const LineAddress& address) const { return LineAt(image_, address); }
  const std::string& Text(const LineAddress& address) const { return LineOf(address).text; }

  bool PlaceUsed(int p) const { return p >= 1 && p <= PlaceCount && image_.places[p].used; }
  bool ObjectUsed(int o) const { return o >= 1 && o <= ObjectCount && image_.objects[o].used; }
  bool RuleUsed(int r) const { return r >= 1 && r <= RuleCount && image_.rules[r].used; }

  // A field that names a slot of `section`; `allowed` are the other values it may hold.
  void CheckReference(const LineAddress& address, Section section,
                      std::initializer_list<int> allowed) {
    const std::string& text = Text(address);
    const double value = NumericValue(text);
    for (int ok : allowed)
      if (value == ok) return;
    const std::optional<int> slot = SlotNumber(text);
    if (!slot) return;  // reported as a number outside the 16-bit range
    const std::string kind(SectionWord(section));
    if (!IsWhole(value)) {
      Warn(address, Shown(text) + " is not a whole number, so it names no " + kind + " exactly");
      return;
    }
    const int count = section == Section::kPlace    ? PlaceCount
                      : section == Section::kObject ? ObjectCount
                                                    : RuleCount;
    if (*slot < 1 || *slot > count)
      Warn(address, Shown(text) + " lies outside the " + kind + "s 1.." + std::to_string(count));
    else if (!FindSlot(image_, section, *slot)->used)
      Warn(address,
           Shown(text) + " names " + kind + " " + std::to_string(*slot) + ", an empty slot");
  }

  void CheckExitNumbers() {
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!image_.places[p].used) continue;
      for (int k = Line(PlaceLine::kFirstExit); k <= PlaceLines; ++k) {
        const LineAddress address{Section::kPlace, p, k};
        if (!SlotNumber(Text(address)))
          Report(Diagnostic::Severity::kError, address,
                 Shown(Text(address)) +
                     " lies outside -32768..32767: the player refuses to load "
                     "the database");
      }
    }
  }

  void CheckPlaces() {
    if (!PlaceUsed(1) || adventure_->Place(1, PlaceLine::kShort).empty())
      Warn(At(Section::kPlace, 1, Line(PlaceLine::kShort)),
           "place 1 has no short description: the player ends at once without a word");
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!image_.places[p].used) continue;
      for (int d = 1; d <= DirectionCount; ++d) {
        const LineAddress to = At(Section::kPlace, p, ExitLine(d, ExitPart::kDestination));
        const LineAddress rule = At(Section::kPlace, p, ExitLine(d, ExitPart::kRule));
        const LineAddress value = At(Section::kPlace, p, ExitLine(d, ExitPart::kValue));
        if (const auto destination = SlotNumber(Text(to)); destination && *destination != 0) {
          if (*destination < 0 || *destination > PlaceCount)
            Warn(to, Shown(Text(to)) +
                         " lies outside the places 1..200: the way shows as "
                         "blocked");
          else if (!PlaceUsed(*destination))
            Warn(to, Shown(Text(to)) + " leads to place " + std::to_string(*destination) +
                         ", an empty slot");
        }
        const auto gate = SlotNumber(Text(rule));
        if (!gate || *gate == 0) continue;
        CheckReference(rule, Section::kRule, {0});
        const double wanted = NumericValue(Text(value));
        if (SlotNumber(Text(value)) && wanted != 0 && wanted != 1)
          Warn(value, "the exit opens only while the rule's flag is " + Shown(Text(value)) +
                          ", which a flag never holds");
      }
    }
  }

  void CheckObjects() {
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used) continue;
      CheckReference(At(o, ObjectLine::kPlace), Section::kPlace, {0, -1});
      CheckReference(At(o, ObjectLine::kAppearRule), Section::kRule, {0});
      CheckReference(At(o, ObjectLine::kLinkPlace), Section::kPlace, {0, -1});
      CheckReference(At(o, ObjectLine::kLinkRule), Section::kRule, {0});
      const std::string_view typed = adventure_->Object(o, ObjectLine::kVerb);
      const std::string verb = UpperCase(typed);
      if (verb.empty()) continue;
      const LineAddress address = At(o, ObjectLine::kVerb);
      if (verb.find(' ') != std::string::npos)
        Warn(address,
             "the object verb " + Shown(typed) + " holds a blank, and a typed verb never does");
      else if (const std::string_view word = TakenBy(verb); !word.empty())
        Warn(address,
             "the object verb " + verb + " is taken by the built-in command " + std::string(word));
    }
  }

  void CheckRules() {
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      CheckReference(At(r, RuleLine::kPlace), Section::kPlace, {0});
      CheckReference(At(r, RuleLine::kPlace2), Section::kPlace, {0});
      for (const RuleAction* action : {&FirstAction, &SecondAction}) {
        for (RuleLine k : {action->needs, action->needs2})
          CheckReference(At(r, k), Section::kObject, {0});
        CheckReference(At(r, action->result), Section::kObject, {0, -1});
      }
      CheckAction(r, FirstAction, "first");
      CheckAction(r, SecondAction, "second");
      if (SecondShadowed(r))
        Warn(At(r, SecondAction.verb),
             "the second action has the verb and noun of the first, "
             "which always answers first: it can never be reached");
    }
  }

  // Every command that names the second action names the first, which the
  // matching tries first. The command is the second action's own verb and
  // noun cut to four characters, as typed.
  bool SecondShadowed(int r) const {
    const RuleRecord& rule = adventure_->RuleField[r];
    const std::string_view verb = Field(rule, SecondAction.verb);
    const std::string_view noun = Field(rule, SecondAction.noun);
    if (verb.empty() || noun.empty()) return false;
    return played_.Names(r, FirstAction, UpperCase(verb.substr(0, 4)),
                         UpperCase(noun.substr(0, 4)));
  }

  // Why an action can never fire, or nothing.
  std::optional<std::string> ActionProblem(int r, const RuleAction& action) const {
    const std::string_view verb = adventure_->Rule(r, action.verb);
    const std::string_view noun = adventure_->Rule(r, action.noun);
    if (verb.empty()) return "it has no verb";
    if (auto problem = VerbNeverMatches(verb)) return problem;
    if (noun.empty()) return "it has no noun";
    if (noun.substr(0, 4).find(' ') != std::string::npos)
      return "the noun " + Shown(noun) +
             " has a blank inside its first four characters, and a "
             "typed noun never has";
    return std::nullopt;
  }

  void CheckAction(int r, const RuleAction& action, std::string_view which) {
    const std::string_view verb = adventure_->Rule(r, action.verb);
    const std::string_view noun = adventure_->Rule(r, action.noun);
    if (verb.empty() && noun.empty()) return;  // the rule has no such action
    const LineAddress address = At(r, verb.empty() ? action.noun : action.verb);
    if (auto problem = ActionProblem(r, action))
      Warn(address, "the " + std::string(which) + " action can never fire: " + *problem);
    else if (auto partly = VerbPartlyTaken(verb))
      Warn(address, *partly);
  }

  void FindFiringActions() {
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      first_fires_[r] = !ActionProblem(r, FirstAction);
      second_fires_[r] = first_fires_[r] && !ActionProblem(r, SecondAction);
    }
  }
  bool FirstFires(std::optional<int> r) const { return r && RuleUsed(*r) && first_fires_[*r]; }

  void CheckNumbers() {
    const auto check = [&](const LineAddress& address) {
      if (!SlotNumber(Text(address)))
        Warn(address, Shown(Text(address)) +
                          " lies outside -32768..32767: the player stops on "
                          "a failure when it uses the number");
    };
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used)
        for (ObjectLine k : {ObjectLine::kPlace, ObjectLine::kAppearRule, ObjectLine::kLinkPlace,
                             ObjectLine::kLinkRule, ObjectLine::kLinkSense})
          check(At(o, k));
    for (int r = 1; r <= RuleCount; ++r)
      if (image_.rules[r].used)
        for (RuleLine k : {RuleLine::kPlace, RuleLine::kPlace2, RuleLine::kNeeds, RuleLine::kNeeds2,
                           RuleLine::kResult, RuleLine::kUndoNeeds, RuleLine::kUndoNeeds2,
                           RuleLine::kUndoResult})
          check(At(r, k));
    for (FinaleField k : {FinaleField::kPlace, FinaleField::kObject, FinaleField::kRule})
      check(At(k));
  }

  void CheckReachability() {
    reached_.fill(false);
    std::deque<int> pending;
    if (PlaceUsed(1)) {
      reached_[1] = true;
      pending.push_back(1);
    }
    while (!pending.empty()) {
      const int p = pending.front();
      pending.pop_front();
      for (int d = 1; d <= DirectionCount; ++d) {
        const int to = adventure_->ExitTo[p][d];
        if (!PlaceUsed(to) || reached_[to] || !ExitCanOpen(p, d)) continue;
        reached_[to] = true;
        pending.push_back(to);
      }
    }
    for (int p = 2; p <= PlaceCount; ++p)
      if (image_.places[p].used && !reached_[p])
        WarnSlot(Section::kPlace, p, "cannot be reached from place 1" + NoExitLeadsHere(p));
  }

  // The movement's gate test, with the rule flags of a new game and, when
  // the gating rule's first action can fire, with its flag set.
  bool ExitCanOpen(int p, int d) const {
    GameState flags;
    if (played_.ExitOpen(p, d, flags)) return true;
    const int rule = adventure_->ExitRule[p][d];
    if (!FirstFires(rule)) return false;
    flags.RuleFlag[static_cast<std::size_t>(rule)] = 1;
    return played_.ExitOpen(p, d, flags);
  }

  // Where each object starts a new game, by the new game's own placement.
  // An object whose numbers stop the player is counted as starting nowhere.
  void FindStartingPlaces() {
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used) continue;
      // A number outside 16 bits is reported as such.
      start_[o] = static_cast<std::int16_t>(played_.StartingPlace(o).value_or(Nowhere));
    }
  }

  // The objects that an action which can fire brings into play, as the
  // engine's actions move them: by their links to the rule, or as its result.
  void FindBroughtObjects() {
    GameState out_of_play;
    out_of_play.ObjectPlace.fill(Nowhere);
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      const RuleRecord& rule = adventure_->RuleField[r];
      for (const auto& [fires, action, sense] :
           {std::tuple{first_fires_[r], &FirstAction, LinkSense::kForward},
            std::tuple{second_fires_[r], &SecondAction, LinkSense::kBackward}}) {
        if (!fires) continue;
        GameState after = out_of_play;
        try {
          played_.MoveLinkedObjects(after, r, sense);
          if (bool* result = SlotOrNull(brought_, ResultObject(rule, *action))) *result = true;
        } catch (const Failure&) {
          // A number outside 16 bits, reported; the player stops there too.
        }
        for (int o = 1; o <= ObjectCount; ++o)
          if (after.ObjectPlace[o] != Nowhere) brought_[o] = true;
      }
    }
  }

  bool CanComeIntoPlay(int o) const { return start_[o] != Nowhere || brought_[o]; }

  // The starting place as a new game sets it.
  int StartingPlace(int o) const { return start_[o]; }

  void CheckObjectsComeIntoPlay() {
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used && !CanComeIntoPlay(o))
        WarnSlot(Section::kObject, o,
                 "can never come into play: it starts nowhere and no rule that can fire brings "
                 "it" +
                     CarriedAloneHint(o));
  }

  void CheckSharedNouns() {
    std::map<std::string, std::vector<int>> objects_with;
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used || adventure_->Object(o, ObjectLine::kNoun).empty()) continue;
      const std::string noun = UpperCase(adventure_->Object(o, ObjectLine::kNoun));
      std::vector<int>& earlier = objects_with[noun];
      for (int other : earlier) {
        if (NeverInPlayTogether(other, o)) continue;
        Warn(At(o, ObjectLine::kNoun), "the noun " + noun + " is shared with object " +
                                           std::to_string(other) +
                                           ": the player finds only one of them by it");
        break;
      }
      earlier.push_back(o);
    }
  }

  void CheckFinale() {
    const LineAddress place = At(FinaleField::kPlace);
    const LineAddress object = At(FinaleField::kObject);
    const LineAddress rule = At(FinaleField::kRule);
    const double goal = NumericValue(Text(place));
    const auto goal_slot = SlotNumber(Text(place));
    if (!IsWhole(goal) || !goal_slot || !PlaceUsed(*goal_slot)) {
      Warn(place,
           "the finale can never be met: its place " + Shown(Text(place)) + " is no used place");
      return;
    }
    if (!reached_[*goal_slot])
      Warn(place, "the finale can never be met: its place cannot be reached from place 1");
    if (NumericValue(Text(object)) > 0) {
      const auto o = SlotNumber(Text(object));
      if (!o || !ObjectUsed(*o) || !CanComeIntoPlay(*o))
        Warn(object, "the finale can never be met: its object " + Shown(Text(object)) +
                         " can never be carried");
    }
    if (NumericValue(Text(rule)) > 0 && !FirstFires(SlotNumber(Text(rule))))
      Warn(rule, "the finale can never be met: the first action of its rule " + Shown(Text(rule)) +
                     " can never fire");
  }

  // ---- Values the format does not know, objects without a noun, places
  // without a way out, needed objects the player can never get ----

  void RunPlayabilityChecks() {
    CheckFieldValues();
    CheckObjectNouns();
    CheckWaysOut();
    CheckNeededObjects();
  }

  // The rule flag and value that an object can be in play under, and only
  // under, or nothing when that cannot be shown. Two forms are known: an
  // object that only the link of one rule moves (in play while the flag has
  // the link's sense), and one that the rule's first action uses up and that
  // nothing but its second action brings back (in play while the flag is 0).
  std::optional<std::pair<int, int>> InPlayOnlyWhile(int o) const {
    const auto field = [&](ObjectLine k) { return ObjectNumber(o, k); };
    const auto object_in = [&](int r, RuleLine k) { return RuleSlot(r, k); };
    const auto gives = [&](int r, RuleLine k) {
      return RuleNumber(r, k) > 0 && object_in(r, k) == o;
    };
    const auto uses_up = [&](int r) {
      const double result = RuleNumber(r, FirstAction.result);
      return (object_in(r, FirstAction.needs) == o || object_in(r, FirstAction.needs2) == o) &&
             (result == -1 || (result > 0 && !gives(r, FirstAction.result)));
    };
    std::vector<int> givers;  // rules whose second action hands the object over
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      if (gives(r, FirstAction.result)) return std::nullopt;
      if (gives(r, SecondAction.result)) givers.push_back(r);
    }
    if (field(ObjectLine::kAppearRule) != 0 && field(ObjectLine::kPlace) != 0)
      return std::nullopt;  // a rule makes it appear
    if (field(ObjectLine::kLinkRule) != 0) {
      const int r = ObjectSlot(o, ObjectLine::kLinkRule);
      const double sense = field(ObjectLine::kLinkSense);
      if (!RuleUsed(r) || (sense != 0 && sense != 1) || !givers.empty()) return std::nullopt;
      if (sense == 1 && StartingPlace(o) != 0) return std::nullopt;
      return std::pair{r, static_cast<int>(sense)};
    }
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used || !uses_up(r)) continue;
      if (std::all_of(givers.begin(), givers.end(), [&](int q) { return q == r; }))
        return std::pair{r, 0};
    }
    return std::nullopt;
  }

  bool NeverInPlayTogether(int a, int b) const {
    const auto when_a = InPlayOnlyWhile(a);
    const auto when_b = InPlayOnlyWhile(b);
    return when_a && when_b && when_a->first == when_b->first && when_a->second != when_b->second;
  }

  // What to write for an object meant to start in the player's hands: with
  // no link, its start is the link place, not its place.
  std::string CarriedAloneHint(int o) const {
    const auto field = [&](ObjectLine k) { return ObjectNumber(o, k); };
    if (field(ObjectLine::kPlace) == Carried && field(ObjectLine::kAppearRule) == 0 &&
        field(ObjectLine::kLinkPlace) == 0 && field(ObjectLine::kLinkRule) == 0)
      return " (an object that starts carried needs link-place carried as well as place carried)";
    return "";
  }

  // ", and no exit leads here" for a place no exit of any place names.
  std::string NoExitLeadsHere(int p) const {
    for (int q = 1; q <= PlaceCount; ++q) {
      if (!image_.places[q].used || q == p) continue;
      for (int d = 1; d <= DirectionCount; ++d)
        if (adventure_->ExitTo[q][d] == p) return "";
    }
    return ": no exit leads here";
  }

  void CheckFieldValues() {
    const auto yes_or_no = [&](const LineAddress& address, std::string_view meaning) {
      const std::string value = UpperCase(Text(address));
      if (!value.empty() && value != "YES" && value != "NO")
        Warn(address, Shown(Text(address)) + " is neither yes nor no: the place counts as not " +
                          std::string(meaning));
    };
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!image_.places[p].used) continue;
      yes_or_no(At(Section::kPlace, p, Line(PlaceLine::kDark)), "dark");
      yes_or_no(At(Section::kPlace, p, Line(PlaceLine::kDeadly)), "deadly");
    }
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used) continue;
      const LineAddress kind = At(o, ObjectLine::kKind);
      const std::string letter = UpperCase(Text(kind));
      if (!letter.empty() && letter != "A" && letter != "B")
        Warn(kind, "the kind " + Shown(Text(kind)) +
                       " is neither A (can be eaten) nor B (gives "
                       "light): it has no effect");
      const LineAddress sense = At(o, ObjectLine::kLinkSense);
      const std::string& text = Text(sense);
      if (text.empty() || text == "0" || text == "1" || !SlotNumber(text)) continue;
      const double value = NumericValue(text);
      Warn(sense, "the link sense " + Shown(text) + " is not 0 or 1" +
                      (value == 0 || value == 1 ? ": it counts as " + std::to_string(int(value))
                                                : ": the link moves nothing"));
    }
  }

  void CheckObjectNouns() {
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used && Text(At(o, ObjectLine::kNoun)).empty())
        Warn(At(o, ObjectLine::kNoun), "the object has no noun: the player can never name it");
  }

  // Whether arriving at the place always wins: the finale asks for it alone.
  bool AlwaysWins(int p) const {
    return adventure_->FinaleNumber(FinaleField::kObject) <= 0 &&
           adventure_->FinaleNumber(FinaleField::kRule) <= 0 && played_.FinalePlace(p);
  }

  bool HasWayOut(int p) const {
    for (int d = 1; d <= DirectionCount; ++d) {
      const int to = adventure_->ExitTo[p][d];
      if (to != p && PlaceUsed(to) && ExitCanOpen(p, d)) return true;
    }
    return false;
  }

  void CheckWaysOut() {
    for (int p = 2; p <= PlaceCount; ++p)
      if (image_.places[p].used && reached_[p] && !played_.Deadly(p) && !AlwaysWins(p) &&
          !HasWayOut(p))
        WarnSlot(Section::kPlace, p,
                 "can be entered but never left: no exit out of it can open, so the player is "
                 "stuck there");
  }

  // Why the player can never carry a needed object that does come into play,
  // or nothing when some way to it is open.
  std::optional<std::string> NeverCarried(int o) const {
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      if (RuleNumber(r, FirstAction.result) == o && first_fires_[r]) return std::nullopt;
      if (RuleNumber(r, SecondAction.result) == o && second_fires_[r]) return std::nullopt;
    }
    const auto field = [&](ObjectLine k) { return ObjectNumber(o, k); };
    const auto slot = [&](ObjectLine k) { return ObjectSlot(o, k); };
    const int link_place = slot(ObjectLine::kLinkPlace);
    if (field(ObjectLine::kPlace) == 0 && link_place > 0)
      return "can never be carried: it is fixed at place " + std::to_string(link_place);
    std::vector<int> places{StartingPlace(o)};
    if (field(ObjectLine::kAppearRule) != 0) places.push_back(slot(ObjectLine::kPlace));
    if (field(ObjectLine::kLinkRule) != 0) places.push_back(link_place);
    std::optional<int> unreached;
    for (int p : places) {
      if (p == -1 || (p > 0 && PlaceUsed(p) && reached_[p])) return std::nullopt;
      if (p > 0 && !unreached) unreached = p;
    }
    if (!unreached) return std::nullopt;  // it never comes into play, reported already
    return "lies at place " + std::to_string(*unreached) + ", which cannot be reached from place 1";
  }

  void CheckNeededObjects() {
    const auto check = [&](const LineAddress& address) {
      const auto o = SlotNumber(Text(address));
      if (!o || !ObjectUsed(*o) || !CanComeIntoPlay(*o)) return;  // reported already
      if (auto reason = NeverCarried(*o))
        Warn(address, "needs " + DescribeSlot(image_, Section::kObject, *o) + ", which " + *reason);
    };
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      for (const auto& [fires, action] :
           {std::pair{first_fires_[r], &FirstAction}, std::pair{second_fires_[r], &SecondAction}}) {
        if (!fires || RuleNumber(r, action->needs) == 0) continue;
        check(At(r, action->needs));
        if (RuleNumber(r, action->needs2) != 0) check(At(r, action->needs2));
      }
    }
    if (adventure_->FinaleNumber(FinaleField::kObject) > 0) check(At(FinaleField::kObject));
  }

  // A named field of an object or rule: its value as the player reads it,
  // and the slot it names (0 when it lies outside 16 bits).
  double ObjectNumber(int o, ObjectLine k) const { return Number(adventure_->ObjectField[o], k); }
  double RuleNumber(int r, RuleLine k) const { return Number(adventure_->RuleField[r], k); }
  int ObjectSlot(int o, ObjectLine k) const {
    return ToIntegerInRange(ObjectNumber(o, k)).value_or(0);
  }
  int RuleSlot(int r, RuleLine k) const { return ToIntegerInRange(RuleNumber(r, k)).value_or(0); }

  static LineAddress At(Section section, int slot, int line) { return {section, slot, line}; }
  static LineAddress At(int o, ObjectLine line) { return {Section::kObject, o, Line(line)}; }
  static LineAddress At(int r, RuleLine line) { return {Section::kRule, r, Line(line)}; }
  static LineAddress At(FinaleField line) { return {Section::kFinale, 0, Line(line)}; }

  const DatabaseImage& image_;
  std::unique_ptr<const Adventure> adventure_;
  PlayedAdventure played_;
  std::vector<Diagnostic> diagnostics_;
  std::array<std::int16_t, ObjectCount + 1> start_{};
  std::array<bool, ObjectCount + 1> brought_{};
  std::array<bool, RuleCount + 1> first_fires_{};
  std::array<bool, RuleCount + 1> second_fires_{};
  std::array<bool, PlaceCount + 1> reached_{};
};

}  // namespace

std::vector<Diagnostic> CheckAdventure(const DatabaseImage& image) {
  return Checker(image).Run(false);
}

std::vector<Diagnostic> LoadErrors(const DatabaseImage& image) {
  return Checker(image).Run(true);
}

}  // namespace fablemoor::authoring
