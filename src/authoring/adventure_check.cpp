/*
 * Checks an adventure database image for faults that stop it from loading or leave parts of it
 * dead in play, and returns them as diagnostics tied to source lines. A Checker walks the image
 * without changing it. It first finds numbers that block loading, and LoadErrors stops there. A
 * full check then works out which rule actions a typed command can trigger, and which places can
 * be reached from place 1 through exits that those actions can open. Later checks on objects, the
 * finale and ways out build on these two results, so the order of the steps in Run matters.
 */
#include "authoring/adventure_check.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

#include "commands/dispatch.h"
#include "commands/turn_start.h"
#include "model/conversions.h"

namespace fablemoor::authoring {

namespace {

// The slot number a field holds as the player converts it, or nothing when
// the conversion fails (outside the 16-bit range).
std::optional<int> SlotNumber(std::string_view text) {
  return ToIntegerInRange(NumericValue(text));
}

bool IsWhole(double value) { return std::floor(value) == value; }

std::string Shown(std::string_view text) { return "'" + std::string(text) + "'"; }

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
  // Only the first four characters count, in upper case: Opening becomes OPEN, and GET without a
  // trailing blank stays three long and is refused just below.
  const std::string key = UpperCase(field.substr(0, 4));
  if (key.size() < 4)
    return "the verb " + Shown(field) +
           " is shorter than four characters without a trailing blank, so no typed verb "
           "matches it (write it with a trailing blank, in quotes)";
  // Trailing blanks only pad a short verb, so they go before the search for an inner blank: GO
  // with two blanks gives GO, while A BC keeps its blank and is reported.
  std::string stem = key;
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem.find(' ') != std::string::npos)
    return "the verb " + Shown(field) + " has a blank inside its first four characters, and a "
           "typed verb never has";
  // A full four-character stem stands for longer verbs too, so only a prefix built-in can take it
  // entirely. A shorter stem stands for one exact word, which the built-in lookup can judge
  // directly.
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
  // The test is on the built-in word's own first four characters: were INVENTORY a whole-word
  // command, a rule verb INVE would lose that word but still answer INVENT.
  for (const BuiltinWord& entry : BuiltinWords())
    if (const std::string_view word = entry.word; entry.test == WordTest::kWholeWord &&
                                                  word.size() >= 4 && word.substr(0, 4) == key)
      return "typing " + std::string(word) + " gives the built-in command, not this rule; only "
             "other verbs beginning with " + key + " reach it";
  return std::nullopt;
}

// Holds the image by reference, so the image must outlive the checker. Run moves the collected
// diagnostics out, so a checker serves one run.
class Checker {
 public:
  explicit Checker(const DatabaseImage& image) : image_(image) {}

  std::vector<Diagnostic> Run(bool errors_only) {
    CheckExitNumbers();
    if (errors_only) return std::move(diagnostics_);
    // Must come before reachability and the object, finale and needed-object checks, which read
    // its two tables; until it runs, the tables say that no action can fire.
    FindFiringActions();
    CheckPlaces();
    CheckObjects();
    CheckRules();
    CheckNumbers();
    // Needs the firing actions, because gated exits depend on them, and must precede CheckFinale
    // and RunPlayabilityChecks, which read reached_.
    CheckReachability();
    CheckObjectsComeIntoPlay();
    CheckSharedNouns();
    CheckFinale();
    RunPlayabilityChecks();
    std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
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

  const ImageLine& LineOf(const LineAddress& address) const {
    switch (address.section) {
      case Section::kHeader: return image_.header;
      case Section::kFinale: return image_.finale[static_cast<std::size_t>(address.line)];
      case Section::kIntro: return image_.intro[static_cast<std::size_t>(address.line)];
      default: {
        const ImageSlot& slot = *FindSlot(image_, address.section, address.slot);
        // An empty slot is represented by its marker line, whichever line was asked for;
        // CheckPlaces relies on this to report an empty place 1.
        return slot.used ? slot.fields[static_cast<std::size_t>(address.line)] : slot.marker;
      }
    }
  }
  const std::string& Text(const LineAddress& address) const { return LineOf(address).text; }

  bool PlaceUsed(int p) const { return p >= 1 && p <= PlaceCount && image_.places[p].used; }
  bool ObjectUsed(int o) const { return o >= 1 && o <= ObjectCount && image_.objects[o].used; }
  bool RuleUsed(int r) const { return r >= 1 && r <= RuleCount && image_.rules[r].used; }

  // A field that names a slot of `section`; `allowed` are the other values it may hold.
  void CheckReference(const LineAddress& address, Section section, std::initializer_list<int> allowed) {
    const std::string& text = Text(address);
    // The allowed values are compared with the number before it becomes an integer, so 0.4 does
    // not pass for an allowed 0 and goes on to be reported as not whole.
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
    const int count = section == Section::kPlace ? PlaceCount
                      : section == Section::kObject ? ObjectCount
                                                    : RuleCount;
    if (*slot < 1 || *slot > count)
      Warn(address, Shown(text) + " lies outside the " + kind + "s 1.." + std::to_string(count));
    else if (!FindSlot(image_, section, *slot)->used)
      Warn(address, Shown(text) + " names " + kind + " " + std::to_string(*slot) +
                        ", an empty slot");
  }

  // Runs for both entry points, as it is the one check that reports errors rather than warnings;
  // the lines from 11 on, where the exits lie, must convert to 16 bits.
  void CheckExitNumbers() {
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!image_.places[p].used) continue;
      for (int k = 11; k <= PlaceLines; ++k) {
        const LineAddress address{Section::kPlace, p, k};
        if (!SlotNumber(Text(address)))
          Report(Diagnostic::Severity::kError, address,
                 Shown(Text(address)) + " lies outside -32768..32767: the player refuses to load "
                 "the database");
      }
    }
  }

  void CheckPlaces() {
    if (!PlaceUsed(1) || image_.places[1].fields[1].text.empty())
      Warn({Section::kPlace, 1, 1}, "place 1 has no short description: the player ends at once without a word");
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!image_.places[p].used) continue;
      for (int d = 1; d <= DirectionCount; ++d) {
        const int first = 11 + 3 * (d - 1);
        const LineAddress to{Section::kPlace, p, first};
        const LineAddress rule{Section::kPlace, p, first + 1};
        const LineAddress value{Section::kPlace, p, first + 2};
        if (const auto destination = SlotNumber(Text(to)); destination && *destination != 0) {
          if (*destination < 0 || *destination > PlaceCount)
            Warn(to, Shown(Text(to)) + " lies outside the places 1..200: the way shows as "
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
      CheckReference({Section::kObject, o, 5}, Section::kPlace, {0, -1});
      CheckReference({Section::kObject, o, 6}, Section::kRule, {0});
      CheckReference({Section::kObject, o, 7}, Section::kPlace, {0, -1});
      CheckReference({Section::kObject, o, 8}, Section::kRule, {0});
      const std::string verb = UpperCase(image_.ObjectLine(o, 11));
      if (verb.empty()) continue;
      const LineAddress address{Section::kObject, o, 11};
      if (verb.find(' ') != std::string::npos)
        Warn(address, "the object verb " + Shown(image_.ObjectLine(o, 11)) +
                          " holds a blank, and a typed verb never does");
      else if (const std::string_view word = TakenBy(verb); !word.empty())
        Warn(address, "the object verb " + verb + " is taken by the built-in command " +
                          std::string(word));
    }
  }

  // The second action repeats the layout of the first nine lines further on: verb 8 and 17, noun 9
  // and 18, needed objects 10, 11 and 19, 20, result 12 and 21. A result may be 0 or -1 as well as
  // an object.
  void CheckRules() {
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      CheckReference({Section::kRule, r, 2}, Section::kPlace, {0});
      CheckReference({Section::kRule, r, 3}, Section::kPlace, {0});
      for (int k : {10, 11, 19, 20}) CheckReference({Section::kRule, r, k}, Section::kObject, {0});
      for (int k : {12, 21}) CheckReference({Section::kRule, r, k}, Section::kObject, {0, -1});
      CheckAction(r, 8, "first");
      CheckAction(r, 17, "second");
      const std::string first = ActionKey(r, 8);
      if (!first.empty() && first == ActionKey(r, 17))
        Warn({Section::kRule, r, 17}, "the second action has the verb and noun of the first, "
                                      "which always answers first: it can never be reached");
    }
  }

  // The verb and noun as the matching compares them, or empty for no action.
  std::string ActionKey(int r, int verb_line) const {
    const std::string& verb = image_.RuleLine(r, verb_line);
    const std::string& noun = image_.RuleLine(r, verb_line + 1);
    if (verb.empty() || noun.empty()) return "";
    // The bar keeps verb and noun apart, so OP with ENX and OPE with NX differ; OPENS DOORWAY and
    // OPEN DOOR both give OPEN|DOOR.
    return UpperCase(verb.substr(0, 4)) + "|" + UpperCase(noun.substr(0, 4));
  }

  // Why an action can never fire, or nothing.
  std::optional<std::string> ActionProblem(int r, int verb_line) const {
    const std::string& verb = image_.RuleLine(r, verb_line);
    const std::string& noun = image_.RuleLine(r, verb_line + 1);
    if (verb.empty()) return "it has no verb";
    if (auto problem = VerbNeverMatches(verb)) return problem;
    if (noun.empty()) return "it has no noun";
    // A noun needs no padding, unlike a verb: KEY is accepted as written, while KEY with a
    // trailing blank is reported here.
    if (noun.substr(0, 4).find(' ') != std::string::npos)
      return "the noun " + Shown(noun) + " has a blank inside its first four characters, and a "
             "typed noun never has";
    return std::nullopt;
  }

  void CheckAction(int r, int verb_line, std::string_view which) {
    const std::string& verb = image_.RuleLine(r, verb_line);
    const std::string& noun = image_.RuleLine(r, verb_line + 1);
    if (verb.empty() && noun.empty()) return;  // the rule has no such action
    const LineAddress address{Section::kRule, r, verb.empty() ? verb_line + 1 : verb_line};
    if (auto problem = ActionProblem(r, verb_line))
      Warn(address, "the " + std::string(which) + " action can never fire: " + *problem);
    else if (auto partly = VerbPartlyTaken(verb))
      Warn(address, *partly);
  }

  void FindFiringActions() {
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      // Judged by the words alone: the places and objects an action needs are not weighed, so true
      // means that it may fire, not that it will. The second action also needs a first that can
      // fire.
      first_fires_[r] = !ActionProblem(r, 8);
      second_fires_[r] = first_fires_[r] && !ActionProblem(r, 17);
    }
  }
  // A failed conversion or an unused rule gives false before the table is indexed, so callers can
  // hand over a field's number unchecked.
  bool FirstFires(std::optional<int> r) const { return r && RuleUsed(*r) && first_fires_[*r]; }
  bool SecondFires(std::optional<int> r) const { return r && RuleUsed(*r) && second_fires_[*r]; }

  void CheckNumbers() {
    // CheckReference and CheckFieldValues pass over a number that does not convert; for the fields
    // of objects and rules it is reported here instead.
    const auto check = [&](const LineAddress& address) {
      if (!SlotNumber(Text(address)))
        Warn(address, Shown(Text(address)) + " lies outside -32768..32767: the player stops on "
                      "a failure when it uses the number");
    };
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used)
        for (int k = 5; k <= 9; ++k) check({Section::kObject, o, k});
    for (int r = 1; r <= RuleCount; ++r)
      if (image_.rules[r].used)
        for (int k : {2, 3, 10, 11, 12, 19, 20, 21}) check({Section::kRule, r, k});
    for (int k = 1; k <= 3; ++k) check({Section::kFinale, 0, k});
  }

  // A breadth-first walk over the exits that can open. A place is marked when it is queued, not
  // when it is taken out, so it is queued at most once and loops in the map cannot keep the walk
  // going.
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
        const int first = 11 + 3 * (d - 1);
        const auto to = SlotNumber(image_.PlaceLine(p, first));
        // PlaceUsed must come before reached_, since it keeps a destination outside the table from
        // being used as an index.
        if (!to || !PlaceUsed(*to) || reached_[*to] || !ExitCanOpen(p, first)) continue;
        reached_[*to] = true;
        pending.push_back(*to);
      }
    }
    for (int p = 2; p <= PlaceCount; ++p)
      if (image_.places[p].used && !reached_[p])
        WarnSlot(Section::kPlace, p, "cannot be reached from place 1" + NoExitLeadsHere(p));
  }

  // Expects the destination line of the exit as `first`. A new game clears the flags, so a gate
  // that wants 0 starts open, while one that wants 1 waits for its rule: with rule 12 and value 1,
  // the exit can open only if rule 12 is used and its first action can fire. Another value never
  // matches.
  bool ExitCanOpen(int p, int first) const {
    const auto gate = SlotNumber(image_.PlaceLine(p, first + 1));
    if (gate && *gate == 0) return true;
    const double wanted = NumericValue(image_.PlaceLine(p, first + 2));
    if (wanted == 0) return gate.has_value();  // open until the rule's first action
    return wanted == 1 && FirstFires(gate);
  }

  // The starting place as a new game sets it.
  int StartingPlace(int o) const {
    const auto field = [&](int k) { return NumericValue(image_.ObjectLine(o, k)); };
    const auto integer = [&](int k) { return SlotNumber(image_.ObjectLine(o, k)).value_or(0); };
    int place = 0;
    if (field(6) == 0) place = integer(5);
    // The link overrides a place of 0 or less. The flags start at 0, so a link with sense 0
    // already holds: place 0, link rule 5, sense 0 and link place 12 start the object at 12, while
    // with sense 1 it starts nowhere.
    if (field(5) <= 0 && (field(8) == 0 || field(9) == 0)) place = integer(7);
    return place;
  }

  bool CanComeIntoPlay(int o) const {
    if (StartingPlace(o) != 0) return true;
    const auto field = [&](int k) { return NumericValue(image_.ObjectLine(o, k)); };
    const auto slot = [&](int k) { return SlotNumber(image_.ObjectLine(o, k)); };
    if (slot(5).value_or(0) != 0 && FirstFires(slot(6))) return true;
    // The first action sets the rule's flag to 1 and the second brings it back to 0, so a link
    // with sense 1 waits for the first and one with sense 0 for the second.
    if (slot(7).value_or(0) != 0) {
      if (field(9) == 1 && FirstFires(slot(8))) return true;
      if (field(9) == 0 && SecondFires(slot(8))) return true;
    }
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      if (NumericValue(image_.RuleLine(r, 12)) == o && first_fires_[r]) return true;
      if (NumericValue(image_.RuleLine(r, 21)) == o && second_fires_[r]) return true;
    }
    return false;
  }

  void CheckObjectsComeIntoPlay() {
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used && !CanComeIntoPlay(o))
        WarnSlot(Section::kObject, o,
                 "can never come into play: it starts nowhere and no rule that can fire brings "
                 "it" + CarriedAloneHint(o));
  }

  void CheckSharedNouns() {
    std::map<std::string, std::vector<int>> objects_with;
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used || image_.ObjectLine(o, 2).empty()) continue;
      const std::string noun = UpperCase(image_.ObjectLine(o, 2));
      std::vector<int>& earlier = objects_with[noun];
      for (int other : earlier) {
        if (NeverInPlayTogether(other, o)) continue;
        Warn({Section::kObject, o, 2}, "the noun " + noun + " is shared with object " +
                                           std::to_string(other) +
                                           ": the player finds only one of them by it");
        // One warning for each later object is enough: if 2, 5 and 9 share a noun and may meet, 5
        // and 9 are each reported against 2.
        break;
      }
      earlier.push_back(o);
    }
  }

  void CheckFinale() {
    const LineAddress place{Section::kFinale, 0, 1};
    const LineAddress object{Section::kFinale, 0, 2};
    const LineAddress rule{Section::kFinale, 0, 3};
    const double goal = NumericValue(Text(place));
    const auto goal_slot = SlotNumber(Text(place));
    // Without a usable place the rest is skipped: the finale is already out of reach, and the
    // number could not index reached_.
    if (!IsWhole(goal) || !goal_slot || !PlaceUsed(*goal_slot)) {
      Warn(place, "the finale can never be met: its place " + Shown(Text(place)) +
                      " is no used place");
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
    const auto field = [&](int k) { return NumericValue(image_.ObjectLine(o, k)); };
    const auto object_in = [&](int r, int k) { return SlotNumber(image_.RuleLine(r, k)).value_or(0); };
    const auto gives = [&](int r, int k) {
      return NumericValue(image_.RuleLine(r, k)) > 0 && object_in(r, k) == o;
    };
    const auto uses_up = [&](int r) {
      const double result = NumericValue(image_.RuleLine(r, 12));
      return (object_in(r, 10) == o || object_in(r, 11) == o) &&
             (result == -1 || (result > 0 && !gives(r, 12)));
    };
    std::vector<int> givers;  // rules whose second action hands the object over
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      // An object handed over by a first action fits neither known form, so no claim is made and a
      // shared noun stays reported.
      if (gives(r, 12)) return std::nullopt;
      if (gives(r, 21)) givers.push_back(r);
    }
    if (field(6) != 0 && field(5) != 0) return std::nullopt;  // a rule makes it appear
    if (field(8) != 0) {
      const int r = SlotNumber(image_.ObjectLine(o, 8)).value_or(0);
      const double sense = field(9);
      if (!RuleUsed(r) || (sense != 0 && sense != 1) || !givers.empty()) return std::nullopt;
      // With sense 1 the object must start nowhere, or it would be in play while the flag is still
      // 0.
      if (sense == 1 && StartingPlace(o) != 0) return std::nullopt;
      return std::pair{r, static_cast<int>(sense)};
    }
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used || !uses_up(r)) continue;
      // The test also holds for an empty list, so an object that nothing brings back passes. One
      // that rule 4 uses up passes if rule 4 alone returns it, but not if rule 6 can.
      if (std::all_of(givers.begin(), givers.end(), [&](int q) { return q == r; }))
        return std::pair{r, 0};
    }
    return std::nullopt;
  }

  bool NeverInPlayTogether(int a, int b) const {
    const auto when_a = InPlayOnlyWhile(a);
    const auto when_b = InPlayOnlyWhile(b);
    // Both must hang on the same rule with opposite senses: object 7 linked to rule 4 with sense 0
    // and object 8 with sense 1 give (4, 0) and (4, 1), so they may share a noun. An object
    // without a proven condition keeps the warning.
    return when_a && when_b && when_a->first == when_b->first && when_a->second != when_b->second;
  }

  // What to write for an object meant to start in the player's hands: with
  // no link, its start is the link place, not its place.
  std::string CarriedAloneHint(int o) const {
    const auto field = [&](int k) { return NumericValue(image_.ObjectLine(o, k)); };
    // In StartingPlace the place -1 is set first, but as it is not above 0 and there is no link
    // rule, the link place 0 replaces it and the object starts nowhere.
    if (field(5) == -1 && field(6) == 0 && field(7) == 0 && field(8) == 0)
      return " (an object that starts carried needs link-place carried as well as place carried)";
    return "";
  }

  // ", and no exit leads here" for a place no exit of any place names.
  std::string NoExitLeadsHere(int p) const {
    // Looks at destinations alone, not at gates, and passes over the place's own exits. An empty
    // answer means that some other place names this one, but that exit may never open or may start
    // from an unreached place.
    for (int q = 1; q <= PlaceCount; ++q) {
      if (!image_.places[q].used || q == p) continue;
      for (int d = 1; d <= DirectionCount; ++d)
        if (SlotNumber(image_.PlaceLine(q, 11 + 3 * (d - 1))) == p) return "";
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
      yes_or_no({Section::kPlace, p, 9}, "dark");
      yes_or_no({Section::kPlace, p, 10}, "deadly");
    }
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!image_.objects[o].used) continue;
      const LineAddress kind{Section::kObject, o, 10};
      const std::string letter = UpperCase(Text(kind));
      if (!letter.empty() && letter != "A" && letter != "B")
        Warn(kind, "the kind " + Shown(Text(kind)) + " is neither A (can be eaten) nor B (gives "
                   "light): it has no effect");
      const LineAddress sense{Section::kObject, o, 9};
      const std::string& text = Text(sense);
      // Numbers out of range are left to CheckNumbers. The text is compared before its value, so 2
      // is reported as moving nothing, while a longer way of writing 1 is reported as counting as
      // 1.
      if (text.empty() || text == "0" || text == "1" || !SlotNumber(text)) continue;
      const double value = NumericValue(text);
      Warn(sense, "the link sense " + Shown(text) + " is not 0 or 1" +
                      (value == 0 || value == 1 ? ": it counts as " + std::to_string(int(value))
                                                : ": the link moves nothing"));
    }
  }

  void CheckObjectNouns() {
    for (int o = 1; o <= ObjectCount; ++o)
      if (image_.objects[o].used && image_.ObjectLine(o, 2).empty())
        Warn({Section::kObject, o, 2}, "the object has no noun: the player can never name it");
  }

  bool IsDeadly(int p) const { return UpperCase(image_.PlaceLine(p, 10)) == "YES"; }

  // Whether arriving at the place always wins: the finale asks for it alone.
  bool AlwaysWins(int p) const {
    return NumericValue(image_.finale[1].text) == p && NumericValue(image_.finale[2].text) <= 0 &&
           NumericValue(image_.finale[3].text) <= 0;
  }

  bool HasWayOut(int p) const {
    for (int d = 1; d <= DirectionCount; ++d) {
      const int first = 11 + 3 * (d - 1);
      const auto to = SlotNumber(image_.PlaceLine(p, first));
      if (to && *to != p && PlaceUsed(*to) && ExitCanOpen(p, first)) return true;
    }
    return false;
  }

  void CheckWaysOut() {
    // Deadly places and those that win on arrival need no way out. Each place is judged alone, so
    // two places that lead only to each other are not reported.
    for (int p = 2; p <= PlaceCount; ++p)
      if (image_.places[p].used && reached_[p] && !IsDeadly(p) && !AlwaysWins(p) && !HasWayOut(p))
        WarnSlot(Section::kPlace, p,
                 "can be entered but never left: no exit out of it can open, so the player is "
                 "stuck there");
  }

  // Why the player can never carry a needed object that does come into play,
  // or nothing when some way to it is open.
  std::optional<std::string> NeverCarried(int o) const {
    // Meant for an object that CanComeIntoPlay accepts, as the caller ensures. A rule that can
    // fire and hands it over settles the matter, wherever else the object lies.
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image_.rules[r].used) continue;
      if (NumericValue(image_.RuleLine(r, 12)) == o && first_fires_[r]) return std::nullopt;
      if (NumericValue(image_.RuleLine(r, 21)) == o && second_fires_[r]) return std::nullopt;
    }
    const auto field = [&](int k) { return NumericValue(image_.ObjectLine(o, k)); };
    const auto slot = [&](int k) { return SlotNumber(image_.ObjectLine(o, k)).value_or(0); };
    // An object fixed in its place cannot be taken even where the player can go, so this test must
    // come before the places are tried.
    if (field(5) == 0 && slot(7) > 0)
      return "can never be carried: it is fixed at place " + std::to_string(slot(7));
    // Collects where the object's own fields can put it: with appear rule 3, place 40 and no link,
    // the list is 0 and 40. One entry that is -1 or reached is enough to carry it; otherwise the
    // first unreached place goes into the message.
    std::vector<int> places{StartingPlace(o)};
    if (field(6) != 0) places.push_back(slot(5));
    if (field(8) != 0) places.push_back(slot(7));
    std::optional<int> unreached;
    for (int p : places) {
      if (p == -1 || (p > 0 && PlaceUsed(p) && reached_[p])) return std::nullopt;
      if (p > 0 && !unreached) unreached = p;
    }
    if (!unreached) return std::nullopt;  // it never comes into play, reported already
    return "lies at place " + std::to_string(*unreached) +
           ", which cannot be reached from place 1";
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
      for (int first : {10, 19}) {
        if (!(first == 10 ? first_fires_[r] : second_fires_[r])) continue;
        if (NumericValue(image_.RuleLine(r, first)) == 0) continue;
        check({Section::kRule, r, first});
        if (NumericValue(image_.RuleLine(r, first + 1)) != 0) check({Section::kRule, r, first + 1});
      }
    }
    if (NumericValue(image_.finale[2].text) > 0) check({Section::kFinale, 0, 2});
  }

  const DatabaseImage& image_;
  std::vector<Diagnostic> diagnostics_;
  std::array<bool, RuleCount + 1> first_fires_{};
  std::array<bool, RuleCount + 1> second_fires_{};
  std::array<bool, PlaceCount + 1> reached_{};
};

}  // namespace

std::vector<Diagnostic> CheckAdventure(const DatabaseImage& image) { return Checker(image).Run(false); }

// An empty result means that the exit numbers of the used places convert, not that the adventure
// can be played to its end.
std::vector<Diagnostic> LoadErrors(const DatabaseImage& image) { return Checker(image).Run(true); }

}  // namespace fablemoor::authoring
