#include "solver/solver.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>

#include "commands/finale_check.h"
#include "commands/turn_start.h"
#include "console/console.h"
#include "console/silent_console.h"
#include "display/place_display.h"
#include "lookup/place_index.h"
#include "model/conversions.h"
#include "model/failure.h"
#include "model/game.h"
#include "play/main_flow.h"
#include "play/new_game.h"
#include "rules/rule_matcher.h"
#include "verbs/examine_eat.h"
#include "verbs/movement.h"
#include "verbs/take_drop.h"

namespace fablemoor::authoring {

namespace {

enum class Outcome {
  kTurn,        // the game waits at the next turn start
  kWon,         // the finale was shown
  kDied,        // the death sequence begins
  kGone,        // a death without resurrection ended the game
  kEnded,       // the program ends without a win
  kDraw,        // the outcome rests on a draw that the script does not give
  kFailed,      // a failure stopped the game
  kWantsInput,  // the command asked for more input than its line
};

// One game played by the engine itself; its draws come from a script.
class EngineRunner {
 public:
  explicit EngineRunner(const Adventure& adventure) : game_(adventure, console_, GameOptions{0}) {
    game_.random.Script(&no_draws_);
  }

  Game& GameOf() { return game_; }
  // The draws the last command or death asked for, within its script or past it.
  std::size_t DrawsTaken() const { return game_.random.ScriptTaken(); }
  GameState& State() { return game_.state; }

  // A new game up to its first turn start.
  Outcome StartNewGame() {
    console_.GiveNothing();
    game_.state = GameState{};
    return Guarded(nullptr, [&] { return Follow(EnterStage(game_, Stage::kNewGame), false); });
  }

  // The checks at the head of the turn: whether the state is won, deadly, or
  // waits for a command.
  Outcome CheckTurnStart() {
    console_.GiveNothing();
    // The turn start's own checks, before it reads: the light, the finale, a deadly place.
    return Guarded(nullptr, [&] {
      LightCheck(game_);
      FinaleCheck(game_);
      if (game_.state.GameWon == 1) return Outcome::kWon;
      if (game_.adventure.PlaceDeadly[PlaceIndex(game_.state.Here)]) return Outcome::kDied;
      return Outcome::kTurn;
    });
  }

  // One command typed at the turn start, played until the next turn start,
  // through a death and its resurrection; the draws are the script's.
  Outcome Command(std::string_view line, const std::vector<bool>* script) {
    console_.Give(line);
    return Guarded(script, [&] {
      const Stage stage = TurnStart(game_);
      if (console_.Reads() == 0) return Outcome::kEnded;  // the checks ended the turn
      return Follow(stage, true);
    });
  }

  // The death sequence of a state in a deadly place, resurrection asked for.
  Outcome Death(const std::vector<bool>* script) {
    console_.GiveNothing();
    return Guarded(script, [&] { return Follow(Stage::kDeath, true); });
  }

 private:
  template <typename Body>
  Outcome Guarded(const std::vector<bool>* script, Body body) {
    game_.random.Script(script != nullptr ? script : &no_draws_);
    try {
      return body();
    } catch (const MoreInputWanted&) {
      return Outcome::kWantsInput;
    } catch (const DrawRefused&) {
      return Outcome::kDraw;
    } catch (const Failure&) {
      return Outcome::kFailed;
    }
  }

  // Enters stages until the next turn start or the end; a death is followed
  // into its sequence only when `through_death`.
  Outcome Follow(Stage stage, bool through_death) {
    bool died = false;
    for (;;) {
      switch (EnterStagesUpToInput(game_, stage)) {
        case Stage::kTurnStart:
          return Outcome::kTurn;
        case Stage::kDeath:
          if (!through_death) return Outcome::kDied;
          died = true;
          stage = EnterStage(game_, Stage::kDeath);
          continue;
        case Stage::kEnd:
          return died ? Outcome::kGone : Outcome::kEnded;
        case Stage::kNewGame:
        case Stage::kFullDisplay:  // not returned: both read nothing
        case Stage::kListing:
          return Outcome::kEnded;
      }
      return Outcome::kEnded;
    }
  }

  const std::vector<bool> no_draws_;
  SilentConsole console_{/*answers_death=*/true};
  Game game_;
};

bool Used(std::string_view text) {
  return !text.empty();
}

bool RecordUsed(const auto& field) {
  return std::any_of(field.lines.begin() + 1, field.lines.end(), Used);
}

// A number line that names slot n of a table 1..count, as the engine reads it.
bool NamesSlot(double value, int n) {
  const auto number = ToIntegerInRange(value);
  return number && *number == n;
}

// What the search knows about the adventure before it plays: which values of
// a state can matter, and the reductions that keep every verdict.
struct Statics {
  std::array<bool, ObjectCount + 1> tracked{};  // the object's place can change
  std::array<bool, ObjectCount + 1> inert{};    // it matters only while carried
  // Fixed and moved by nothing but its link rule: its place follows from that
  // rule's flag (`still_rule`, 0 for none: it never moves).
  std::array<bool, ObjectCount + 1> still{};
  std::array<std::int16_t, ObjectCount + 1> still_rule{};
  std::array<bool, RuleCount + 1> rule_used{};   // the rule slot holds something
  std::array<bool, RuleCount + 1> idle_flag{};   // only its own rule reads its flag
  bool previous_place = false;                   // some death can read the place moved from
  std::array<bool, ObjectCount + 1> portable{};  // not fixed: it can be taken where it lies
  // The first place of the part of the map around each place that the
  // player walks freely: exits without a gate, both ways, between places
  // neither dark nor deadly. 0 for a place in no such part.
  std::array<std::int16_t, PlaceCount + 1> zone{};
  int zoned_places = 0;
};

// A place the player walks into and on from without a draw, a death or a
// win: it is neither dark nor deadly, nor the finale's place.
bool Walkable(const Adventure& adventure, int p) {
  return p >= 1 && p <= PlaceCount && !adventure.Place(p, PlaceLine::kShort).empty() &&
         !adventure.PlaceDark[p] && !adventure.PlaceDeadly[p] &&
         adventure.FinaleNumber(FinaleField::kPlace) != p;
}

// The parts of the map the player walks freely: walkable places each
// reachable from the other through exits without a gate, so no walk between
// them draws, dies or waits for a flag.
void FindZones(const Adventure& adventure, Statics& statics) {
  const auto safe = [&](int p) { return Walkable(adventure, p); };
  std::array<std::bitset<PlaceCount + 1>, PlaceCount + 1> reach{};
  for (int p = 1; p <= PlaceCount; ++p) {
    if (!safe(p)) continue;
    std::vector<int> queue = {p};
    reach[p][p] = true;
    while (!queue.empty()) {
      const int q = queue.back();
      queue.pop_back();
      for (int d = 1; d <= DirectionCount; ++d) {
        const int to = adventure.ExitTo[q][d];
        if (!safe(to) || adventure.ExitRule[q][d] != 0 || reach[p][to]) continue;
        reach[p][to] = true;
        queue.push_back(to);
      }
    }
  }
  for (int p = 1; p <= PlaceCount; ++p) {
    if (!safe(p)) continue;
    for (int q = 1; q <= p && statics.zone[p] == 0; ++q)
      if (reach[p][q] && reach[q][p]) statics.zone[p] = static_cast<std::int16_t>(q);
  }
  for (int p = 1; p <= PlaceCount; ++p) {
    if (statics.zone[p] == 0) continue;
    bool alone = true;
    for (int q = 1; q <= PlaceCount && alone; ++q)
      alone = q == p || statics.zone[q] != statics.zone[p];
    if (alone) statics.zone[p] = 0;
  }
  for (int p = 1; p <= PlaceCount; ++p)
    if (statics.zone[p] != 0 && statics.zone[p] != p) ++statics.zoned_places;
}

// An inert object: nothing but the carried count reads its place. It is not
// the finale's object, not a light, needed, used up or handed over by no rule,
// moved by no rule's link or appearance, and no other object bears its noun.
// A state where it is not carried has the verdict and the shortest routes of
// the same state with it out of play: taking it back never helps, as it only
// fills a hand.
bool Inert(const Adventure& adventure, int o) {
  if (NamesSlot(adventure.FinaleNumber(FinaleField::kObject), o)) return false;
  for (int k = 0; k < adventure.LightSourceCount; ++k)
    if (adventure.LightSources[static_cast<std::size_t>(k)] == o) return false;
  const ObjectRecord& object = adventure.ObjectField[o];
  for (const ObjectLine line : {ObjectLine::kAppearRule, ObjectLine::kLinkRule}) {
    const double rule = Number(object, line);
    for (int r = 1; r <= RuleCount; ++r)
      if (rule == r) return false;
  }
  if (Number(object, ObjectLine::kPlace) == 0) return false;  // fixed: it never moves anyway
  for (int r = 1; r <= RuleCount; ++r)
    for (const RuleAction* action : {&FirstAction, &SecondAction})
      for (const RuleLine line : {action->needs, action->needs2, action->result})
        if (NamesSlot(Number(adventure.RuleField[r], line), o)) return false;
  const std::string noun = UpperCase(Field(object, ObjectLine::kNoun));
  for (int other = 1; other <= ObjectCount; ++other)
    if (other != o && UpperCase(adventure.Object(other, ObjectLine::kNoun)) == noun) return false;
  return true;
}

// An idle flag: no exit gate and not the finale read it, and its rule's
// actions change nothing but the flag and the score (they use up and hand
// over no object, and move none by a link or an appearance). Its value then
// only decides whether that rule's actions are refused, which changes nothing
// else either, so every value of it has the same verdicts and routes.
bool IdleFlag(const Adventure& adventure, int r) {
  if (NamesSlot(adventure.FinaleNumber(FinaleField::kRule), r)) return false;
  for (int p = 0; p <= PlaceCount; ++p)
    for (int d = 1; d <= DirectionCount; ++d)
      if (adventure.ExitRule[p][d] == r) return false;
  const RuleRecord& rule = adventure.RuleField[r];
  for (const RuleAction* action : {&FirstAction, &SecondAction}) {
    const double result = Number(rule, action->result);
    if (result == -1 || result > 0) return false;
  }
  for (int o = 1; o <= ObjectCount; ++o) {
    const ObjectRecord& object = adventure.ObjectField[o];
    if (Number(object, ObjectLine::kAppearRule) == r || Number(object, ObjectLine::kLinkRule) == r)
      return false;
  }
  return true;
}

// The place a still object has with its link rule's flag at `flag`, as the
// new game and the rule's actions put it.
std::int16_t StillPlace(const Adventure& adventure, int o, int flag) {
  const ObjectRecord& object = adventure.ObjectField[o];
  return flag == Number(object, ObjectLine::kLinkSense)
             ? ToInteger(Number(object, ObjectLine::kLinkPlace))
             : Nowhere;
}

// A still object: fixed (its place line is 0) at a link place that is a
// place, so TAKE always refuses it where it lies; no rule brings it, uses it
// up or hands it over, and it is not the finale's object. Nothing but its
// link rule moves it then, and that rule's actions put it where the flag
// they set says: its place need not be stored, as the flag gives it.
void FindStill(const Adventure& adventure, const GameState& start, int o, Statics& statics) {
  const ObjectRecord& object = adventure.ObjectField[o];
  if (Number(object, ObjectLine::kPlace) != 0) return;
  const auto link_place = ToIntegerInRange(Number(object, ObjectLine::kLinkPlace));
  if (!link_place || *link_place < 1 || *link_place > PlaceCount ||
      *link_place != Number(object, ObjectLine::kLinkPlace))
    return;
  if (NamesSlot(adventure.FinaleNumber(FinaleField::kObject), o)) return;
  for (int r = 1; r <= RuleCount; ++r) {
    if (Number(object, ObjectLine::kAppearRule) == r) return;
    for (const RuleAction* action : {&FirstAction, &SecondAction})
      for (const RuleLine line : {action->needs, action->needs2, action->result})
        if (NamesSlot(Number(adventure.RuleField[r], line), o)) return;
  }
  const double link = Number(object, ObjectLine::kLinkRule);
  int rule = 0;
  for (int r = 1; r <= RuleCount; ++r)
    if (link == r) rule = r;
  if (rule != 0) {
    const double sense = Number(object, ObjectLine::kLinkSense);
    if (sense != 0 && sense != 1) return;
    if (!statics.rule_used[rule] ||
        start.ObjectPlace[o] != StillPlace(adventure, o, start.RuleFlag[rule]))
      return;
  } else if (start.ObjectPlace[o] != *link_place) {
    return;
  }
  statics.still[o] = true;
  statics.still_rule[o] = static_cast<std::int16_t>(rule);
}

Statics MakeStatics(const Adventure& adventure, const GameState& start) {
  Statics statics;
  for (int o = 1; o <= ObjectCount; ++o)
    statics.tracked[o] = RecordUsed(adventure.ObjectField[o]) || start.ObjectPlace[o] != Nowhere;
  for (int r = 1; r <= RuleCount; ++r) {
    statics.rule_used[r] = RecordUsed(adventure.RuleField[r]);
    if (!statics.rule_used[r]) continue;
    // Objects that a rule uses up or hands over are tracked, whatever their slot holds.
    for (const RuleAction* action : {&FirstAction, &SecondAction})
      for (const RuleLine k : {action->needs, action->needs2, action->result}) {
        const auto number = ToIntegerInRange(Number(adventure.RuleField[r], k));
        if (number && *number >= 1 && *number <= ObjectCount) statics.tracked[*number] = true;
      }
    statics.idle_flag[r] = IdleFlag(adventure, r);
  }
  for (int o = 1; o <= ObjectCount; ++o) {
    statics.inert[o] = statics.tracked[o] && Inert(adventure, o);
    if (statics.tracked[o]) FindStill(adventure, start, o, statics);
  }
  for (int p = 1; p <= PlaceCount; ++p)
    if (adventure.PlaceDark[p] || adventure.PlaceDeadly[p]) statics.previous_place = true;
  for (int o = 1; o <= ObjectCount; ++o)
    statics.portable[o] =
        statics.tracked[o] && Number(adventure.ObjectField[o], ObjectLine::kPlace) != 0;
  FindZones(adventure, statics);
  return statics;
}

// Where the player walks as the gates stand: the walkable places each
// reachable from the other through exits open in the state. The player can
// walk from any of them to any other and back without a draw, a death or a
// win, changing nothing else, so every one of those places has the same
// verdict: a state counts as the same state with the player at the first
// place of the part. Only the gates of up to kGates rules are followed (the
// first ones met, place by place); an exit behind another gate counts as shut,
// which only makes the parts smaller.
class WalkZones {
 public:
  static constexpr int kGates = 8;

  WalkZones(const Adventure& adventure, const Statics& statics) : adventure_(adventure) {
    for (int p = 1; p <= PlaceCount; ++p) walkable_[p] = Walkable(adventure, p);
    for (int p = 1; p <= PlaceCount; ++p)
      for (int d = 1; d <= DirectionCount; ++d) {
        const int to = adventure.ExitTo[p][d];
        const int rule = adventure.ExitRule[p][d];
        if (!walkable_[p] || to < 1 || to > PlaceCount || !walkable_[to] || rule == 0) continue;
        if (rule < 1 || rule > RuleCount || !statics.rule_used[rule] || statics.idle_flag[rule])
          continue;
        if (std::find(gates_.begin(), gates_.end(), rule) == gates_.end() &&
            gates_.size() < static_cast<std::size_t>(kGates))
          gates_.push_back(rule);
      }
    std::sort(gates_.begin(), gates_.end());
    parts_.resize(std::size_t{1} << gates_.size());
    for (std::uint32_t mask = 0; mask < parts_.size(); ++mask) Find(mask, parts_[mask]);
    for (const Parts& parts : parts_) {
      int walked = 0;
      for (int p = 1; p <= PlaceCount; ++p) walked += parts.first[p] != p && parts.first[p] != 0;
      walked_places_ = std::max(walked_places_, walked);
    }
  }

  // The first place of the part the place lies in as the state's gates stand:
  // the place itself when it is alone or not walkable.
  int First(const PlayState& state, int place) const {
    if (place < 1 || place > PlaceCount || !walkable_[place]) return place;
    return Of(state).first[place];
  }
  // The places of the part whose first place is `first`, first place first.
  std::span<const std::int16_t> Members(const PlayState& state, int first) const {
    const Parts& parts = Of(state);
    if (first < 1 || first > PlaceCount || parts.first[first] != first) return {};
    return std::span(parts.members)
        .subspan(parts.start[first], parts.start[first + 1] - parts.start[first]);
  }
  // The most places that count as another's, over every setting of the gates.
  int WalkedPlaces() const { return walked_places_; }

 private:
  struct Parts {
    std::array<std::int16_t, PlaceCount + 1> first{};
    std::array<std::uint16_t, PlaceCount + 2> start{};  // into members, by first place
    std::vector<std::int16_t> members;
  };

  const Parts& Of(const PlayState& state) const {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < gates_.size(); ++k)
      if (state.RuleFlag[gates_[k]] == 1) mask |= 1u << k;
    return parts_[mask];
  }

  bool Open(int p, int d, std::uint32_t mask) const {
    const int to = adventure_.ExitTo[p][d];
    if (to < 1 || to > PlaceCount || !walkable_[to]) return false;
    const int rule = adventure_.ExitRule[p][d];
    if (rule == 0) return true;
    const auto gate = std::find(gates_.begin(), gates_.end(), rule);
    if (gate == gates_.end()) return false;
    const int flag = (mask >> (gate - gates_.begin())) & 1;
    return adventure_.ExitRuleValue[p][d] == flag;
  }

  // The parts for one setting of the gates: a place's part is the places it
  // reaches that reach it back.
  void Find(std::uint32_t mask, Parts& parts) const {
    std::array<std::vector<std::int16_t>, PlaceCount + 1> into{};
    for (int p = 1; p <= PlaceCount; ++p)
      if (walkable_[p])
        for (int d = 1; d <= DirectionCount; ++d)
          if (Open(p, d, mask))
            into[adventure_.ExitTo[p][d]].push_back(static_cast<std::int16_t>(p));
    std::vector<int> queue;
    for (int p = 1; p <= PlaceCount; ++p) {
      if (!walkable_[p] || parts.first[p] != 0) continue;
      std::bitset<PlaceCount + 1> ahead, behind;
      for (const bool forward : {true, false}) {
        std::bitset<PlaceCount + 1>* const reach = forward ? &ahead : &behind;
        queue.assign(1, p);
        (*reach)[p] = true;
        while (!queue.empty()) {
          const int q = queue.back();
          queue.pop_back();
          const auto visit = [&](int next) {
            if (!(*reach)[next] && parts.first[next] == 0) {
              (*reach)[next] = true;
              queue.push_back(next);
            }
          };
          if (forward) {
            for (int d = 1; d <= DirectionCount; ++d)
              if (Open(q, d, mask)) visit(adventure_.ExitTo[q][d]);
          } else {
            for (const std::int16_t from : into[q]) visit(from);
          }
        }
      }
      const std::bitset<PlaceCount + 1> part = ahead & behind;
      for (int q = p; q <= PlaceCount; ++q)
        if (part[q]) parts.first[q] = static_cast<std::int16_t>(p);
    }
    for (int p = 0; p <= PlaceCount; ++p)
      if (parts.first[p] == 0) parts.first[p] = static_cast<std::int16_t>(p);
    for (int p = 1; p <= PlaceCount + 1; ++p) {
      parts.start[p] = static_cast<std::uint16_t>(parts.members.size());
      if (p > PlaceCount || parts.first[p] != p) continue;
      for (int q = p; q <= PlaceCount; ++q)
        if (parts.first[q] == p) parts.members.push_back(static_cast<std::int16_t>(q));
    }
  }

  const Adventure& adventure_;
  std::array<bool, PlaceCount + 1> walkable_{};
  std::vector<int> gates_;
  std::vector<Parts> parts_;
  int walked_places_ = 0;
};

// The place values a state can hold, each with a small code.
class PlaceCodes {
 public:
  PlaceCodes(const Adventure& adventure, const GameState& start) {
    code_of_.assign(65536, -1);
    Add(Carried);
    Add(Nowhere);
    Add(1);
    Add(start.Here);
    for (int p = 0; p <= PlaceCount; ++p)
      for (int d = 1; d <= DirectionCount; ++d) {
        const int to = adventure.ExitTo[p][d];
        if (to >= 1 && to <= PlaceCount) Add(to);
      }
    for (int o = 1; o <= ObjectCount; ++o) {
      Add(start.ObjectPlace[o]);
      for (const ObjectLine line : {ObjectLine::kPlace, ObjectLine::kLinkPlace})
        if (const auto value = ToIntegerInRange(Number(adventure.ObjectField[o], line)))
          Add(*value);
    }
    while ((1u << bits_) < value_of_.size()) ++bits_;
  }
  int Bits() const { return bits_; }
  std::uint32_t Code(std::int16_t value) const {
    const int code = code_of_[static_cast<std::uint16_t>(value)];
    if (code < 0)
      throw std::runtime_error("a state holds the place value " + std::to_string(value) +
                               ", which the solver did not expect");
    return static_cast<std::uint32_t>(code);
  }
  std::int16_t Value(std::uint32_t code) const { return value_of_[code]; }

 private:
  void Add(std::int16_t value) {
    int& code = code_of_[static_cast<std::uint16_t>(value)];
    if (code >= 0) return;
    code = static_cast<int>(value_of_.size());
    value_of_.push_back(value);
  }
  std::vector<int> code_of_;
  std::vector<std::int16_t> value_of_;
  int bits_ = 0;
};

// The values of a state that can change a later outcome, packed into bits:
// the player's place, the place moved from where a death can read it, every
// tracked object's place (one bit, carried or not, for an inert object), and
// every flag that is not idle. A state is made canonical first: inert objects
// not carried are out of play, idle flags hold their new-game value, objects
// lying in a part of the map walked freely lie at its first place, and the
// place moved from is 0 unless the player stands in a dark place, or in a
// deadly one carrying something.
class StateCodec {
 public:
  StateCodec(const Adventure& adventure, const GameState& start, const Statics& statics)
      : adventure_(adventure),
        start_(start),
        statics_(statics),
        places_(adventure, start),
        walks_(adventure, statics) {
    const int place_bits = places_.Bits();
    bits_ = place_bits;  // the player's place
    if (statics.previous_place) bits_ += place_bits;
    for (int o = 1; o <= ObjectCount; ++o) {
      if (!statics.tracked[o]) continue;
      all_objects_.push_back(o);
      if (statics.still[o]) {
        still_.push_back(o);
        continue;
      }
      objects_.push_back(o);
      if (statics.inert[o]) inert_.push_back(o);
      bits_ += statics.inert[o] ? 1 : place_bits;
    }
    for (int r = 1; r <= RuleCount; ++r) {
      if (statics.rule_used[r]) (statics.idle_flag[r] ? idle_rules_ : rules_).push_back(r);
      unused_rules_[r] = statics.rule_used[r] ? 0 : -1;
    }
    for (int o = 1; o <= ObjectCount; ++o) untracked_objects_[o] = statics.tracked[o] ? 0 : -1;
    used_rules_ = rules_;
    used_rules_.insert(used_rules_.end(), idle_rules_.begin(), idle_rules_.end());
    bits_ += static_cast<int>(rules_.size());
    size_ = static_cast<std::size_t>((bits_ + 7) / 8);
  }

  std::size_t Size() const { return size_; }
  const WalkZones& Walks() const { return walks_; }
  // Whether the object, lying where the floor of a part of the map counts as
  // one place, counts as lying at the part's first place. A fixed one does
  // not: handed over by a rule and dropped at its link place, it is fixed
  // there again, so its place is kept as it is.
  bool Floored(int o) const { return statics_.portable[o]; }
  // Where an object that lies at the place counts as lying.
  int Floor(int place) const {
    return place >= 1 && place <= PlaceCount && statics_.zone[place] != 0 ? statics_.zone[place]
                                                                          : place;
  }
  const std::vector<int>& Objects() const { return objects_; }
  // The stored objects and the still ones, whose place the flags give.
  const std::vector<int>& AllObjects() const { return all_objects_; }
  const std::vector<int>& Rules() const { return rules_; }
  // The flags a command can change: the stored ones and the idle ones.
  const std::vector<int>& UsedRules() const { return used_rules_; }

  void Canonical(PlayState& state) const {
    bool carrying = false;
    int inert_carried = 0;
    for (const int o : objects_) {
      std::int16_t& place = state.ObjectPlace[o];
      if (place == Carried) carrying = true;
      if (statics_.inert[o]) {
        inert_carried += place == Carried;
        continue;
      }
      if (Floored(o)) place = static_cast<std::int16_t>(Floor(place));
    }
    // Inert objects differ only in their texts: what counts is how many are
    // carried, so the first ones are.
    for (const int o : inert_) state.ObjectPlace[o] = inert_carried-- > 0 ? Carried : Nowhere;
    for (const int r : idle_rules_) state.RuleFlag[r] = start_.RuleFlag[r];
    // A death leaves what is carried where the player came from: in a dark
    // place a draw can kill after something was taken there, in a deadly one
    // the turn start kills at once.
    const int here = PlaceIndex(state.Here);
    if (!statics_.previous_place ||
        !(adventure_.PlaceDark[here] || (carrying && adventure_.PlaceDeadly[here])))
      state.PreviousPlace = 0;
    state.Here = static_cast<std::int16_t>(walks_.First(state, state.Here));
  }

  // Only the objects that a command names or a rule moves, and the rules that
  // a command can name, can change; a new state found is checked for that.
  void CheckUntracked(const PlayState& state) const {
    // Without a branch a value, so that the compiler compares many at once.
    int changed = 0;
    for (int o = 0; o <= ObjectCount; ++o)
      changed |= (state.ObjectPlace[o] ^ start_.ObjectPlace[o]) & untracked_objects_[o];
    for (int r = 0; r <= RuleCount; ++r)
      changed |= (state.RuleFlag[r] ^ start_.RuleFlag[r]) & unused_rules_[r];
    for (const int o : still_) changed |= state.ObjectPlace[o] != StillPlaceIn(state, o);
    if (changed != 0) throw std::logic_error("solver: a value outside the stored state changed");
  }

  // Encodes a canonical state.
  void Encode(const PlayState& state, std::uint8_t* out) const {
    std::uint8_t* byte = out;
    std::uint64_t held = 0;
    int fill = 0;
    const auto put = [&](std::uint32_t value, int width) {
      held |= static_cast<std::uint64_t>(value) << fill;
      fill += width;
      while (fill >= 8) {
        *byte++ = static_cast<std::uint8_t>(held);
        held >>= 8;
        fill -= 8;
      }
    };
    const int place_bits = places_.Bits();
    put(places_.Code(state.Here), place_bits);
    if (statics_.previous_place) put(places_.Code(state.PreviousPlace), place_bits);
    for (const int o : objects_) {
      if (statics_.inert[o]) {
        put(state.ObjectPlace[o] == Carried ? 1 : 0, 1);
      } else {
        put(places_.Code(state.ObjectPlace[o]), place_bits);
      }
    }
    for (const int r : rules_) {
      const std::int16_t flag = state.RuleFlag[r];
      if (flag != 0 && flag != 1)
        throw std::runtime_error("rule " + std::to_string(r) + " holds the flag " +
                                 std::to_string(flag) + ", which the solver cannot store");
      put(static_cast<std::uint32_t>(flag), 1);
    }
    if (fill > 0) *byte++ = static_cast<std::uint8_t>(held);
    std::fill(byte, out + size_, 0);
  }

  void Decode(const std::uint8_t* in, PlayState& state) const {
    state = start_;
    const std::uint8_t* byte = in;
    const std::uint8_t* end = in + size_;
    std::uint64_t held = 0;
    int fill = 0;
    const auto get = [&](int width) {
      while (fill < width) {
        held |= static_cast<std::uint64_t>(byte < end ? *byte++ : 0) << fill;
        fill += 8;
      }
      const auto value = static_cast<std::uint32_t>(held & ((1ull << width) - 1));
      held >>= width;
      fill -= width;
      return value;
    };
    const int place_bits = places_.Bits();
    state.Here = places_.Value(get(place_bits));
    state.PreviousPlace = statics_.previous_place ? places_.Value(get(place_bits)) : 0;
    for (const int o : objects_)
      state.ObjectPlace[o] = statics_.inert[o]
                                 ? static_cast<std::int16_t>(get(1) ? Carried : Nowhere)
                                 : places_.Value(get(place_bits));
    for (const int r : rules_) state.RuleFlag[r] = static_cast<std::int16_t>(get(1));
    for (const int o : still_) state.ObjectPlace[o] = StillPlaceIn(state, o);
  }

 private:
  const Adventure& adventure_;
  PlayState start_;
  const Statics& statics_;
  PlaceCodes places_;
  WalkZones walks_;
  std::int16_t StillPlaceIn(const PlayState& state, int o) const {
    const int rule = statics_.still_rule[o];
    return rule == 0 ? start_.ObjectPlace[o] : StillPlace(adventure_, o, state.RuleFlag[rule]);
  }

  std::vector<int> objects_, all_objects_, still_, inert_, rules_, idle_rules_, used_rules_;
  // -1 for a value no command changes, 0 for one the state keeps.
  std::array<std::int16_t, ObjectCount + 1> untracked_objects_{};
  std::array<std::int16_t, RuleCount + 1> unused_rules_{};
  int bits_ = 0;
  std::size_t size_ = 0;
};

// The hash of a packed state, a word at a time.
std::uint64_t KeyHash(const std::uint8_t* key, std::size_t size) {
  std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, key + i, 8);
    hash = (hash ^ word) * 0xff51afd7ed558ccdull;
    hash ^= hash >> 32;
  }
  std::uint64_t tail = 0;
  for (int k = 0; i < size; ++i, ++k) tail |= static_cast<std::uint64_t>(key[i]) << (8 * k);
  hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 29;
  return hash;
}

// A zeroed array that the search fills at random: on Linux it asks for huge
// pages, so that a look-up in a large one seldom misses the address caches.
template <typename T>
class ZeroedArray {
 public:
  ZeroedArray() = default;
  explicit ZeroedArray(std::size_t size) : size_(size) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const std::size_t bytes = size * sizeof(T);
    if (bytes >= kHugePage) {
      void* memory =
          mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) throw std::bad_alloc();
      madvise(memory, bytes, MADV_HUGEPAGE);  // a hint: without it the pages are small
      data_ = static_cast<T*>(memory);
      mapped_ = true;
      return;
    }
#endif
    data_ = static_cast<T*>(std::calloc(size == 0 ? 1 : size, sizeof(T)));
    if (data_ == nullptr) throw std::bad_alloc();
  }
  ZeroedArray(ZeroedArray&& other) noexcept {
    *this = std::move(other);
  }
  ZeroedArray& operator=(ZeroedArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    return *this;
  }
  ~ZeroedArray() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (mapped_) {
      munmap(data_, size_ * sizeof(T));
      return;
    }
#endif
    std::free(data_);
  }
  std::size_t size() const {
    return size_;
  }
  T* data() const {
    return data_;
  }
  T& operator[](std::size_t i) {
    return data_[i];
  }
  const T& operator[](std::size_t i) const {
    return data_[i];
  }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  T* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

// The packed states found, in the order found, with a hash table over them.
class StateStore {
 public:
  // Up to `max_states` keys: the bits of a table entry the index leaves free
  // hold bits of the key's hash, so that most other keys are passed over
  // without reading them.
  StateStore(std::size_t key_size, std::uint64_t max_states)
      : key_size_(key_size),
        index_bits_(std::min(32, static_cast<int>(std::bit_width(max_states + 1)))),
        table_(1024) {
    while ((std::uint64_t{1} << chunk_shift_) * key_size_ < (std::uint64_t{2} << 20))
      ++chunk_shift_;
  }

  std::uint64_t Count() const { return count_; }
  const std::uint8_t* Key(std::uint64_t index) const {
    return chunks_[index >> chunk_shift_].data() + (index & (ChunkStates() - 1)) * key_size_;
  }

  // The index of the state with this key, or nothing.
  std::optional<std::uint64_t> Find(const std::uint8_t* key) const { return Find(key, Hash(key)); }
  // The same with the key's hash worked out before.
  std::optional<std::uint64_t> Find(const std::uint8_t* key, std::uint64_t hash) const {
    const std::uint32_t tag = Tag(hash);
    for (std::size_t slot = hash & (table_.size() - 1);; slot = (slot + 1) & (table_.size() - 1)) {
      const std::uint32_t entry = table_[slot];
      if (entry == 0) return std::nullopt;
      if ((entry & ~IndexMask()) != tag) continue;
      const std::uint64_t index = (entry & IndexMask()) - 1;
      if (Same(key, Key(index))) return index;
    }
  }

  // Adds a key not stored yet and returns its index.
  std::uint64_t Add(const std::uint8_t* key) { return Add(key, Hash(key)); }
  std::uint64_t Add(const std::uint8_t* key, std::uint64_t hash) {
    if ((count_ & (ChunkStates() - 1)) == 0) chunks_.emplace_back(ChunkStates() * key_size_);
    const std::uint64_t index = count_++;
    std::copy(key, key + key_size_,
              chunks_.back().data() + (index & (ChunkStates() - 1)) * key_size_);
    if (count_ * 10 > table_.size() * 7)
      Grow();
    else
      Insert(index, hash);
    return index;
  }

  // Lets the look-up table go once no key is looked up any more.
  void DropIndex() { table_ = ZeroedArray<std::uint32_t>(); }

  std::size_t Bytes() const {
    return chunks_.size() * ChunkStates() * key_size_ + table_.size() * sizeof(std::uint32_t);
  }

  // Asks the processor to fetch the table entry where a key with this hash
  // is looked for first, ahead of the look.
  void Prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&table_[hash & (table_.size() - 1)]);
#else
    (void)hash;
#endif
  }

  std::uint64_t Hash(const std::uint8_t* key) const {
    return KeyHash(key, key_size_);
  }

 private:
  // Keys compared eight bytes at a time: most are a word or two long.
  bool Same(const std::uint8_t* a, const std::uint8_t* b) const {
    std::size_t i = 0;
    for (; i + 8 <= key_size_; i += 8) {
      std::uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    for (; i < key_size_; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  // The keys are kept in chunks of at least a huge page.
  std::uint64_t ChunkStates() const {
    return std::uint64_t{1} << chunk_shift_;
  }

  std::uint32_t IndexMask() const {
    return index_bits_ >= 32 ? 0xffffffffu : (1u << index_bits_) - 1;
  }
  std::uint32_t Tag(std::uint64_t hash) const {
    return index_bits_ >= 32 ? 0 : static_cast<std::uint32_t>(hash >> 32) & ~IndexMask();
  }
  void Insert(std::uint64_t index, std::uint64_t hash) {
    std::size_t slot = hash & (table_.size() - 1);
    while (table_[slot] != 0) slot = (slot + 1) & (table_.size() - 1);
    table_[slot] = Tag(hash) | static_cast<std::uint32_t>(index + 1);
  }
  void Grow() {
    table_ = ZeroedArray<std::uint32_t>(table_.size() * 2);
    // The keys are read in order; the entries they go to are fetched ahead.
    constexpr std::uint64_t kAhead = 16;
    std::array<std::uint64_t, kAhead> hashes{};
    for (std::uint64_t i = 0; i < count_ + kAhead; ++i) {
      if (i >= kAhead) Insert(i - kAhead, hashes[i % kAhead]);
      if (i < count_) {
        hashes[i % kAhead] = Hash(Key(i));
        Prefetch(hashes[i % kAhead]);
      }
    }
  }

  std::size_t key_size_;
  int index_bits_;
  int chunk_shift_ = 16;
  std::vector<ZeroedArray<std::uint8_t>> chunks_;
  ZeroedArray<std::uint32_t> table_;
  std::uint64_t count_ = 0;
};

enum class Kind : std::uint8_t { kTurn, kWon, kDied, kUnexpanded };

// What a vocabulary command is, for the test of whether it can change a state.
struct CommandInfo {
  enum class Type { kAlways, kNever, kMove, kTake, kCarriedNoun, kRule } type = Type::kAlways;
  int direction = 0;
  std::vector<int> objects;                 // kTake, kCarriedNoun: the objects bearing the noun
  std::vector<std::pair<int, bool>> rules;  // kRule: the rules naming it, first action or not
  std::vector<std::int16_t> rule_here;  // kRule, by place: index into `rules`, -1 none, -2 unknown
};

// Sorts out what each command of the vocabulary does, from the dispatch table
// and the rules, once.
std::vector<CommandInfo> MakeCommandInfo(const Adventure& adventure,
                                         const std::vector<std::string>& vocabulary) {
  std::vector<CommandInfo> infos;
  for (const std::string& line : vocabulary) {
    CommandInfo info;
    GameState words;
    std::string upper = UpperCase(line);
    upper.erase(upper.find_last_not_of(' ') + 1);
    SplitCommand(words, upper);
    if (words.Noun.find(' ') != std::string::npos) {
      info.type = CommandInfo::Type::kNever;  // "Stick to simple one or two word commands"
      infos.push_back(std::move(info));
      continue;
    }
    const auto bearing = [&] {
      std::vector<int> objects;
      for (int o = 1; o <= ObjectCount; ++o)
        if (!words.Noun.empty() &&
            EqualsUpperCased(adventure.Object(o, ObjectLine::kNoun), words.Noun))
          objects.push_back(o);
      return objects;
    };
    if (const BuiltinWord* entry = BuiltinWordFor(words.Verb, words.VerbPrefix)) {
      if (entry->effect == Effect::kMoves && words.Noun.empty()) {
        for (int d = 1; d <= DirectionCount; ++d)
          if (UpperCase(DirectionName[d]) == words.Verb) info.direction = d;
        if (info.direction > 0) info.type = CommandInfo::Type::kMove;
      } else if (entry->handler == &Take) {
        info.type = CommandInfo::Type::kTake;
        info.objects = bearing();
      } else if (entry->handler == &Drop || entry->handler == &Eat) {
        info.type = CommandInfo::Type::kCarriedNoun;
        info.objects = bearing();
      }
    } else if (!words.Noun.empty()) {
      info.type = CommandInfo::Type::kRule;
      for (int r = 1; r <= RuleCount; ++r) {
        const RuleRecord& rule = adventure.RuleField[r];
        if (ActionNamed(rule, FirstAction, words.VerbPrefix, words.Noun))
          info.rules.emplace_back(r, true);
        else if (ActionNamed(rule, SecondAction, words.VerbPrefix, words.Noun))
          info.rules.emplace_back(r, false);
      }
      info.rule_here.assign(PlaceCount + 1, -2);
    }
    infos.push_back(std::move(info));
  }
  return infos;
}

// Of the rules naming a rule command, the one that takes it at `here` (the
// game standing there), as an index into `info.rules`; -1 for none. Worked
// out once a place.
int RuleTaker(CommandInfo& info, const Game& game, int here) {
  std::int16_t& taker = info.rule_here[static_cast<std::size_t>(here)];
  if (taker == -2) {
    taker = -1;
    for (std::size_t k = 0; k < info.rules.size() && taker == -1; ++k)
      if (RuleAppliesHere(game, info.rules[k].first)) taker = static_cast<std::int16_t>(k);
  }
  return taker;
}

// Whether the command can change anything in the state (at its turn start,
// its light worked out): a command that cannot is not played there. Each test
// follows what its handler does: only the noted cases write the state.
// A move within the player's part of the map changes nothing the state keeps,
// and dropping or eating an object that counts as lying at the first place
// of its part of the map (see StateCodec::Floored) gives the same state from
// every place of a part where the floor counts as one place: `drops` says
// whether they are tried at this place.
bool CanChange(CommandInfo& info, Game& game, const StateCodec& codec, bool drops,
               bool& dark_stay_taken) {
  const GameState& state = game.state;
  const WalkZones& walks = codec.Walks();
  switch (info.type) {
    case CommandInfo::Type::kAlways:
      return true;
    case CommandInfo::Type::kNever:
      return false;
    case CommandInfo::Type::kMove: {
      const int here = PlaceIndex(state.Here);
      const int to = game.adventure.ExitTo[here][info.direction];
      const bool leads = to >= 1 && to <= PlaceCount &&
                         ExitGateOpen(state, game.adventure.ExitRule[here][info.direction],
                                      game.adventure.ExitRuleValue[here][info.direction]);
      if (!DarkWithoutLight(game))
        return leads && walks.First(state, to) != walks.First(state, here);
      // In the dark it draws; every move that leads nowhere then does the same.
      if (leads) return true;
      if (dark_stay_taken) return false;
      dark_stay_taken = true;
      return true;
    }
    case CommandInfo::Type::kTake:  // only an object lying here is taken
      return std::any_of(info.objects.begin(), info.objects.end(),
                         [&](int o) { return state.ObjectPlace[o] == state.Here; });
    case CommandInfo::Type::kCarriedNoun:  // only a carried object is dropped or eaten
      return std::any_of(info.objects.begin(), info.objects.end(), [&](int o) {
        return state.ObjectPlace[o] == Carried && (drops || !codec.Floored(o));
      });
    case CommandInfo::Type::kRule: {
      const int here = PlaceIndex(state.Here);
      if (here != state.Here) return true;
      const int taker = RuleTaker(info, game, here);
      if (taker < 0) return false;  // no rule takes it here: only a reply
      const auto [r, first] = info.rules[static_cast<std::size_t>(taker)];
      return state.RuleFlag[r] != (first ? 1 : 0);  // else "already done" or "can't do that yet"
    }
  }
  return true;
}

// One outcome of a command: the canonical state it leads to (its key), or the
// end of the game; with the draws it rests on.
struct PendingOutcome {
  bool gone = false;
  std::uint8_t draws = 0;
  std::uint32_t key_offset = 0;
  std::uint32_t found = 0xffffffff;  // the stored state, when it was stored before the batch
  std::uint64_t hash = 0;            // the store's hash of the key
  bool won = false;  // the state is won (looked at only by a search that stops there)
};
struct PendingMove {
  std::uint16_t command = 0;
  std::uint32_t first_outcome = 0;
  std::uint8_t outcomes = 0;
};
struct PendingState {
  Kind kind = Kind::kTurn;
  std::uint32_t first_move = 0;
  std::uint32_t moves = 0;
};

// What a worker finds from a run of states, merged in their order.
struct WorkerBatch {
  std::vector<PendingState> states;
  std::vector<PendingMove> moves;
  std::vector<PendingOutcome> outcomes;
  std::vector<std::uint8_t> keys;
  std::uint64_t chance_steps = 0, random_steps = 0, failures = 0, game_overs = 0, idle = 0;
  void Clear() {
    states.clear();
    moves.clear();
    outcomes.clear();
    keys.clear();
    chance_steps = random_steps = failures = game_overs = idle = 0;
  }
};

inline constexpr std::uint16_t kDeathCommand = 0xffff;
inline constexpr std::uint32_t kNoParent = 0xffffffff;
inline constexpr std::uint32_t kGone = 0x7fffffff;
inline constexpr std::uint32_t kChance = 0x80000000;
// A step to one outcome of a command whose draws can also end the game: it
// can lead to a win, never surely.
inline constexpr std::uint32_t kDrawn = 0x40000000;
inline constexpr std::uint32_t kMaxStates = 0x3ffffff0;

// Plays a command (the death sequence for nullptr) from `base` with every
// sequence of draw outcomes it asks for: visit(outcome, draws taken) after
// each run, the runner holding the state it left; a visit that returns false
// ends the runs. Draws past a run's script come out false: that run is the
// script so extended, and each of those draws coming out true is still to play.
template <typename Visit>
void PlayEveryDraw(EngineRunner& runner, const PlayState& base, const std::string* command,
                   std::vector<std::vector<bool>>& scripts, Visit&& visit) {
  scripts.clear();
  scripts.emplace_back();
  while (!scripts.empty()) {
    std::vector<bool> script = std::move(scripts.back());
    scripts.pop_back();
    static_cast<PlayState&>(runner.State()) = base;
    const Outcome outcome =
        command == nullptr ? runner.Death(&script) : runner.Command(*command, &script);
    const std::size_t taken = runner.DrawsTaken();
    if (taken > 16) throw std::runtime_error("a command draws more than 16 times");
    for (std::size_t k = script.size(); k < taken; ++k) {
      std::vector<bool> other = script;
      other.resize(k, false);
      other.push_back(true);
      scripts.push_back(std::move(other));
    }
    if (!visit(outcome, taken)) return;
  }
}

// Plays the commands from decoded states on its own engine.
class Expander {
 public:
  Expander(const Adventure& adventure, const StateCodec& codec,
           const std::vector<std::string>& vocabulary, std::vector<CommandInfo> infos,
           bool follow_draws, bool skip_idle, bool mark_wins)
      : codec_(codec),
        vocabulary_(vocabulary),
        infos_(std::move(infos)),
        follow_draws_(follow_draws),
        skip_idle_(skip_idle),
        mark_wins_(mark_wins),
        runner_(adventure),
        checker_(adventure) {
    place_reached.assign(PlaceCount + 1, false);
    object_met.assign(ObjectCount + 1, false);
    rule_done.assign(RuleCount + 1, false);
  }

  void Expand(const std::uint8_t* key, const PlayState& start, WorkerBatch& out) {
    PendingState pending;
    pending.first_move = static_cast<std::uint32_t>(out.moves.size());
    codec_.Decode(key, decoded_);
    start_ = &start;
    Mark(decoded_);
    static_cast<PlayState&>(runner_.State()) = decoded_;
    switch (runner_.CheckTurnStart()) {
      case Outcome::kWon:
        pending.kind = Kind::kWon;
        break;
      case Outcome::kDied:
        pending.kind = Kind::kDied;
        base_ = decoded_;
        if (follow_draws_) AddMove(kDeathCommand, out);
        break;
      default: {
        pending.kind = Kind::kTurn;
        // Every place of the player's part of the map, each with its light worked out.
        const std::span<const std::int16_t> members =
            codec_.Walks().Members(decoded_, decoded_.Here);
        const std::int16_t alone = decoded_.Here;
        const std::span<const std::int16_t> places =
            members.empty() ? std::span<const std::int16_t>(&alone, 1) : members;
        floors_.clear();
        for (const std::int16_t place : places) {
          base_ = decoded_;
          base_.Here = place;
          if (place != decoded_.Here) Mark(base_);
          const int floor = codec_.Floor(place);
          const bool drops = std::find(floors_.begin(), floors_.end(), floor) == floors_.end();
          if (drops) floors_.push_back(floor);
          static_cast<PlayState&>(runner_.State()) = base_;
          LightCheck(runner_.GameOf());
          if (!skip_idle_) {
            for (std::size_t c = 0; c < vocabulary_.size(); ++c)
              AddMove(static_cast<std::uint16_t>(c), out);
            continue;
          }
          const std::vector<std::uint16_t>& candidates = CandidatesAt(place);
          out.idle += vocabulary_.size() - candidates.size();
          bool dark_stay_taken = false;
          playing_.clear();
          for (const std::uint16_t c : candidates) {
            if (CanChange(infos_[c], runner_.GameOf(), codec_, drops, dark_stay_taken))
              playing_.push_back(c);
            else
              ++out.idle;
          }
          for (const std::uint16_t c : playing_) AddMove(c, out);
        }
        break;
      }
    }
    DropSameMoves(key, pending.first_move, out);
    pending.moves = static_cast<std::uint32_t>(out.moves.size()) - pending.first_move;
    out.states.push_back(pending);
  }

  std::vector<bool> place_reached, object_met, rule_done;

 private:
  // Of the moves from one state with a single outcome, drops those that lead
  // back to the state, end the game, or lead where an earlier one leads:
  // only the first command into each state found counts.
  void DropSameMoves(const std::uint8_t* key, std::uint32_t first_move, WorkerBatch& out) {
    const std::size_t size = codec_.Size();
    const auto key_of = [&](const PendingMove& move) {
      return out.keys.data() + out.outcomes[move.first_outcome].key_offset;
    };
    singles_.clear();
    for (std::uint32_t m = first_move; m < out.moves.size(); ++m) {
      const PendingMove& move = out.moves[m];
      if (move.outcomes != 1) continue;
      const bool gone = out.outcomes[move.first_outcome].gone;
      singles_.emplace_back(gone ? 0 : KeyHash(key_of(move), size), m);
    }
    std::sort(singles_.begin(), singles_.end());
    drop_.assign(out.moves.size() - first_move, 0);
    for (std::size_t k = 0; k < singles_.size(); ++k) {
      const auto [hash, m] = singles_[k];
      const PendingMove& move = out.moves[m];
      char& dropped = drop_[m - first_move];
      if (out.outcomes[move.first_outcome].gone || std::equal(key, key + size, key_of(move))) {
        dropped = true;
        continue;
      }
      // An earlier move with the same key lies among those with the same hash.
      for (std::size_t j = k; j-- > 0 && singles_[j].first == hash && !dropped;)
        dropped =
            !drop_[singles_[j].second - first_move] &&
            std::equal(key_of(move), key_of(move) + size, key_of(out.moves[singles_[j].second]));
    }
    std::uint32_t kept = first_move;
    for (std::uint32_t m = first_move; m < out.moves.size(); ++m)
      if (!drop_[m - first_move]) out.moves[kept++] = out.moves[m];
    out.moves.resize(kept);
  }

  // The commands that can change something at the place in some state: not a
  // move without a way where the place is lit, nor a rule that no rule takes
  // there. Worked out at the first visit.
  const std::vector<std::uint16_t>& CandidatesAt(int place) {
    const int index = PlaceIndex(place);
    if (candidates_.empty()) candidates_.resize(PlaceCount + 1);
    std::optional<std::vector<std::uint16_t>>& list = candidates_[static_cast<std::size_t>(index)];
    if (list) return *list;
    list.emplace();
    const Adventure& adventure = runner_.GameOf().adventure;
    for (std::size_t c = 0; c < infos_.size(); ++c) {
      CommandInfo& info = infos_[c];
      bool candidate = info.type != CommandInfo::Type::kNever;
      if (info.type == CommandInfo::Type::kMove && !adventure.PlaceDark[index]) {
        const int to = adventure.ExitTo[index][info.direction];
        candidate = to >= 1 && to <= PlaceCount;
      }
      if (info.type == CommandInfo::Type::kRule && index == place) {
        candidate = RuleTaker(info, runner_.GameOf(), index) >= 0;
      }
      if (candidate) list->push_back(static_cast<std::uint16_t>(c));
    }
    return *list;
  }

  // What a state the game reaches holds, before it is made canonical.
  void Mark(const PlayState& state) {
    const PlayState& start = *start_;
    const int here = state.Here;
    if (here >= 1 && here <= PlaceCount) place_reached[here] = true;
    for (const int o : codec_.AllObjects())
      if (state.ObjectPlace[o] == Carried || state.ObjectPlace[o] == here) object_met[o] = true;
    for (const int r : codec_.UsedRules())
      if (state.RuleFlag[r] != start.RuleFlag[r]) rule_done[r] = true;
  }

  // Plays one command (or the death) with every sequence of draw outcomes it
  // asks for, and records the outcomes that lead somewhere.
  void AddMove(std::uint16_t command, WorkerBatch& out) {
    const std::size_t first_outcome = out.outcomes.size();
    const std::size_t first_key = out.keys.size();
    bool chance = false, dropped = false;
    PlayEveryDraw(runner_, base_, command == kDeathCommand ? nullptr : &vocabulary_[command],
                  scripts_, [&](Outcome outcome, std::size_t taken) {
                    if (taken > 0 && !follow_draws_) {
                      ++out.random_steps;
                      dropped = true;
                      return false;
                    }
                    if (taken > 0) chance = true;
                    const auto draws = static_cast<std::uint8_t>(taken);
                    switch (outcome) {
                      case Outcome::kTurn: {
                        PlayState next = runner_.State();
                        Mark(next);
                        codec_.Canonical(next);
                        codec_.CheckUntracked(next);
                        PendingOutcome pending;
                        pending.draws = draws;
                        if (mark_wins_) {
                          static_cast<PlayState&>(checker_.State()) = next;
                          pending.won = checker_.CheckTurnStart() == Outcome::kWon;
                        }
                        pending.key_offset = static_cast<std::uint32_t>(out.keys.size());
                        out.keys.resize(out.keys.size() + codec_.Size());
                        codec_.Encode(next, out.keys.data() + pending.key_offset);
                        out.outcomes.push_back(pending);
                        return true;
                      }
                      case Outcome::kGone:
                      case Outcome::kEnded:
                        ++out.game_overs;
                        out.outcomes.push_back({true, draws, 0});
                        return true;
                      case Outcome::kFailed:
                        ++out.failures;
                        break;
                      case Outcome::kDraw:
                      case Outcome::kWon:
                      case Outcome::kDied:
                      case Outcome::kWantsInput:
                        break;
                    }
                    dropped = true;
                    return false;
                  });
    if (dropped || out.outcomes.size() == first_outcome ||
        out.outcomes.size() - first_outcome > 255) {
      out.outcomes.resize(first_outcome);
      out.keys.resize(first_key);
      return;
    }
    if (chance) ++out.chance_steps;
    PendingMove move;
    move.command = command;
    move.first_outcome = static_cast<std::uint32_t>(first_outcome);
    move.outcomes = static_cast<std::uint8_t>(out.outcomes.size() - first_outcome);
    out.moves.push_back(move);
  }

  const StateCodec& codec_;
  const std::vector<std::string>& vocabulary_;
  std::vector<CommandInfo> infos_;
  bool follow_draws_;
  bool skip_idle_;
  bool mark_wins_;
  EngineRunner runner_;
  EngineRunner checker_;
  PlayState decoded_, base_;
  std::vector<int> floors_;
  const PlayState* start_ = nullptr;
  std::vector<std::vector<bool>> scripts_;
  std::vector<std::optional<std::vector<std::uint16_t>>> candidates_;  // by place
  std::vector<std::uint16_t> playing_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> singles_;
  std::vector<char> drop_;
};

// Runs a job on every worker at once and waits for all of them.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned count) : count_(count) {
    for (unsigned k = 1; k < count_; ++k) threads_.emplace_back([this, k] { Loop(k); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      ++generation_;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  unsigned Count() const { return count_; }

  // job(k) for k = 0..Count()-1, k = 0 on this thread; the first exception is rethrown.
  void Run(const std::function<void(unsigned)>& job) {
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      pending_ = count_ - 1;
      error_ = nullptr;
      ++generation_;
    }
    wake_.notify_all();
    try {
      job(0);
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
    if (error_) std::rethrow_exception(error_);
  }

 private:
  void Loop(unsigned k) {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(unsigned)>* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        if (stop_) return;
        job = job_;
      }
      try {
        (*job)(k);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        --pending_;
      }
      done_.notify_one();
    }
  }

  unsigned count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned pending_ = 0;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  std::exception_ptr error_;
};

unsigned ThreadCount(unsigned asked) {
  if (asked > 0) return std::min(asked, 64u);
  return std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
}

struct SearchSetup {
  bool allow_drop = true;
  bool follow_draws = true;
  bool stop_at_win = false;
  std::uint64_t max_states = DefaultMaxStates;
};

// A search for a sure route: no draws followed, stopping at the first win.
SearchSetup SureRouteSetup(std::uint64_t max_states) {
  SearchSetup setup;
  setup.follow_draws = false;
  setup.stop_at_win = true;
  setup.max_states = max_states;
  return setup;
}

class Search {
 public:
  Search(const Adventure& adventure, const SolveOptions& options, const SearchSetup& setup,
         std::optional<PlayState> from = std::nullopt)
      : adventure_(adventure),
        options_(options),
        setup_(setup),
        from_(from),
        vocabulary_(SolverVocabulary(adventure)) {
    if (!setup.allow_drop) {
      for (std::size_t c = 0; c < vocabulary_.size(); ++c) {
        const std::string verb = UpperCase(vocabulary_[c].substr(0, vocabulary_[c].find(' ')));
        const BuiltinWord* entry = BuiltinWordFor(verb, FourCharacterPrefix(verb));
        if (entry == nullptr || entry->handler != &Drop) kept_.push_back(c);
      }
      std::vector<std::string> kept;
      for (const std::size_t c : kept_) kept.push_back(vocabulary_[c]);
      vocabulary_ = std::move(kept);
    }
  }

  SolveResult Run() {
    if (adventure_.Place(1, PlaceLine::kShort).empty())
      throw std::runtime_error("the adventure has no place 1, so no game starts");
    EngineRunner runner(adventure_);
    if (runner.StartNewGame() != Outcome::kTurn)
      throw std::runtime_error("a new game does not reach its first command");
    start_ = runner.State();
    statics_ = MakeStatics(adventure_, runner.State());
    codec_.emplace(adventure_, start_, statics_);
    store_.emplace(codec_->Size(), setup_.max_states);
    result_.vocabulary = vocabulary_.size();
    if (vocabulary_.size() >= kEdgeDeath)
      throw std::runtime_error("the adventure has more commands than the solver can store");
    for (int o = 1; o <= ObjectCount; ++o) {
      result_.reductions.inert_objects += statics_.inert[o];
      result_.reductions.still_objects += statics_.still[o];
    }
    for (int r = 1; r <= RuleCount; ++r) result_.reductions.idle_flags += statics_.idle_flag[r];
    result_.reductions.previous_place = statics_.previous_place;
    result_.reductions.zoned_places = statics_.zoned_places;
    result_.reductions.walked_places = codec_->Walks().WalkedPlaces();
    result_.reductions.state_bytes = codec_->Size();

    PlayState first = from_ ? *from_ : static_cast<PlayState>(start_);
    codec_->Canonical(first);
    std::vector<std::uint8_t> key(codec_->Size());
    codec_->Encode(first, key.data());
    AddState(key.data(), store_->Hash(key.data()), kNoParent, 0, 0, 0);

    const unsigned threads = ThreadCount(options_.threads);
    WorkerPool pool(threads);
    const std::vector<CommandInfo> infos = MakeCommandInfo(adventure_, vocabulary_);
    move_word_.fill(-1);
    for (std::size_t c = 0; c < infos.size(); ++c)
      if (infos[c].type == CommandInfo::Type::kMove && move_word_[infos[c].direction] < 0)
        move_word_[infos[c].direction] = static_cast<int>(c);
    std::vector<std::unique_ptr<Expander>> expanders;
    std::vector<WorkerBatch> batches(threads);
    for (unsigned k = 0; k < threads; ++k)
      expanders.push_back(
          std::make_unique<Expander>(adventure_, *codec_, vocabulary_, infos, setup_.follow_draws,
                                     options_.skip_idle_commands, setup_.stop_at_win));

    const auto began = std::chrono::steady_clock::now();
    auto next_report = began + std::chrono::seconds(1);
    bool budget_left = true;
    std::uint64_t index = 0;
    while (index < store_->Count() && budget_left && !won_index_) {
      const std::uint64_t available = store_->Count() - index;
      const std::uint64_t per_worker = std::clamp<std::uint64_t>(available / threads, 1, 2048);
      const std::uint64_t end = index + std::min<std::uint64_t>(available, per_worker * threads);
      pool.Run([&](unsigned k) {
        WorkerBatch& batch = batches[k];
        batch.Clear();
        const std::uint64_t share = (end - index + threads - 1) / threads;
        const std::uint64_t a = std::min(end, index + share * k);
        const std::uint64_t b = std::min(end, a + share);
        for (std::uint64_t i = a; i < b; ++i) expanders[k]->Expand(store_->Key(i), start_, batch);
        // The store does not change while the workers run: each looks up its own outcomes.
        for (PendingOutcome& outcome : batch.outcomes) {
          if (outcome.gone) continue;
          const std::uint8_t* bytes = batch.keys.data() + outcome.key_offset;
          outcome.hash = store_->Hash(bytes);
          if (const auto found = store_->Find(bytes, outcome.hash))
            outcome.found = static_cast<std::uint32_t>(*found);
        }
      });
      for (unsigned k = 0; k < threads && budget_left; ++k) {
        const std::uint64_t share = (end - index + threads - 1) / threads;
        const std::uint64_t a = std::min(end, index + share * k);
        budget_left = Merge(batches[k], a);
        if (!budget_left) index = std::max(index, a + expanded_in_merge_);
      }
      if (budget_left) index = end;
      if (options_.progress) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next_report) {
          options_.progress({!setup_.allow_drop, store_->Count(), index,
                             static_cast<int>(DepthOf(std::min(index, store_->Count() - 1))),
                             std::chrono::duration<double>(now - began).count()});
          next_report = now + std::chrono::seconds(1);
        }
      }
    }
    for (const auto& expander : expanders) {
      for (int p = 0; p <= PlaceCount; ++p)
        if (expander->place_reached[p]) result_.place_reached[p] = true;
      for (int o = 0; o <= ObjectCount; ++o)
        if (expander->object_met[o]) result_.object_met[o] = true;
      for (int r = 0; r <= RuleCount; ++r)
        if (expander->rule_done[r]) result_.rule_done[r] = true;
    }
    // An inert object lies where it starts until it is taken: it is met
    // where the player reaches that place.
    for (int o = 1; o <= ObjectCount; ++o) {
      const int place = start_.ObjectPlace[o];
      if (statics_.inert[o] && place >= 1 && place <= PlaceCount && result_.place_reached[place])
        result_.object_met[o] = true;
    }
    result_.states = store_->Count();
    result_.complete = budget_left && index == store_->Count();
    expanded_ = index;
    // Every state up to the depth of the one being expanded was found and checked.
    if (!result_.complete && index > 0) result_.no_win_within = DepthOf(index - 1);
    if (result_.complete && !setup_.stop_at_win) {
      store_->DropIndex();
      Analyse();
    } else if (const auto won = setup_.stop_at_win ? won_index_ : best_won_) {
      result_.won = true;
      result_.route = RouteTo(*won);
      result_.route_draws = path_draws_[*won];
      result_.route_sure = result_.route_draws == 0;
      if (result_.route_sure) result_.start = Verdict::kSure;
    }
    return std::move(result_);
  }

 private:
  void AddState(const std::uint8_t* key, std::uint64_t hash, std::uint32_t parent,
                std::uint16_t command, std::uint32_t depth, std::uint8_t draws) {
    store_->Add(key, hash);
    parent_.push_back(parent);
    command_.push_back(command);
    // Breadth first, a state is never shallower than the one found before it.
    if (depth >= layer_end_.size())
      layer_end_.resize(depth + 1, layer_end_.empty() ? 0 : layer_end_.back());
    layer_end_[depth] = store_->Count();
    path_draws_.push_back(draws);
    kind_.push_back(Kind::kUnexpanded);
  }

  // The commands from the first state to the stored state `index`.
  std::uint32_t DepthOf(std::uint64_t index) const {
    return static_cast<std::uint32_t>(
        std::upper_bound(layer_end_.begin(), layer_end_.end(), index) - layer_end_.begin());
  }

  // Takes a worker's states in order; false when the budget ran out (after
  // `expanded_in_merge_` of them).
  bool Merge(const WorkerBatch& batch, std::uint64_t first_index) {
    result_.chance_steps += batch.chance_steps;
    result_.random_steps += batch.random_steps;
    result_.failures += batch.failures;
    result_.game_overs += batch.game_overs;
    result_.reductions.idle_commands_skipped += batch.idle;
    expanded_in_merge_ = 0;
    std::size_t prefetched = 0;
    for (std::size_t s = 0; s < batch.states.size(); ++s) {
      const std::uint64_t index = first_index + s;
      const PendingState& pending = batch.states[s];
      kind_[index] = pending.kind;
      if (pending.kind == Kind::kWon && setup_.stop_at_win && !won_index_) won_index_ = index;
      if (pending.kind == Kind::kWon) {
        if (!best_won_ || path_draws_[index] < path_draws_[*best_won_]) best_won_ = index;
      }
      if (pending.kind == Kind::kDied) ++result_.death_states;
      const std::size_t moves_before = move_target_.size();
      move_begin_.push_back(static_cast<std::uint32_t>(moves_before));
      for (std::uint32_t m = 0; m < pending.moves; ++m) {
        const PendingMove& move = batch.moves[pending.first_move + m];
        targets_.clear();
        for (std::uint8_t k = 0; k < move.outcomes; ++k) {
          // The look-ups to come miss the caches: their entries are fetched ahead.
          for (const std::size_t ahead = move.first_outcome + k + 32;
               prefetched < std::min(ahead, batch.outcomes.size()); ++prefetched) {
            const PendingOutcome& later = batch.outcomes[prefetched];
            if (!later.gone && later.found == 0xffffffff) store_->Prefetch(later.hash);
          }
          const PendingOutcome& outcome = batch.outcomes[move.first_outcome + k];
          std::uint32_t target = kGone;
          if (!outcome.gone) {
            const std::uint8_t* key = batch.keys.data() + outcome.key_offset;
            std::optional<std::uint64_t> found;
            if (outcome.found != 0xffffffff)
              found = outcome.found;
            else
              found = store_->Find(key, outcome.hash);
            if (!found) {
              if (store_->Count() >= setup_.max_states) {
                move_target_.resize(moves_before);
                move_command_.resize(moves_before);
                move_begin_.pop_back();
                kind_[index] = Kind::kUnexpanded;
                expanded_in_merge_ = s;
                return false;
              }
              found = store_->Count();
              AddState(
                  key, outcome.hash, static_cast<std::uint32_t>(index), move.command,
                  DepthOf(index) + 1,
                  static_cast<std::uint8_t>(std::min(255, path_draws_[index] + outcome.draws)));
              if (outcome.won && setup_.stop_at_win) {
                // The search stops at its first win: nothing after it counts.
                won_index_ = *found;
                expanded_in_merge_ = s;
                return false;
              }
            }
            target = static_cast<std::uint32_t>(*found);
          }
          // The same state by several draws counts once, with the fewest.
          auto same = std::find_if(targets_.begin(), targets_.end(),
                                   [&](const auto& t) { return t.first == target; });
          if (same == targets_.end())
            targets_.emplace_back(target, outcome.draws);
          else
            same->second = std::min(same->second, outcome.draws);
        }
        if (targets_.size() == 1 && targets_[0].first == index) continue;  // changes nothing
        if (targets_.size() == 1) {
          // The worker kept one move per successor, the first command that reaches it.
          if (targets_[0].first == kGone) continue;
          move_target_.push_back(targets_[0].first);
        } else if (std::any_of(targets_.begin(), targets_.end(),
                               [](const auto& t) { return t.first == kGone; })) {
          // Some draw ends the game: a step to each other outcome, none of them sure.
          for (const auto& [target, draws] : targets_) {
            if (target == kGone || target == index) continue;
            move_target_.push_back(kDrawn | target);
            move_command_.push_back(EdgeWord(move.command, draws));
          }
          continue;
        } else {
          std::sort(targets_.begin(), targets_.end());
          bool seen = false;
          for (std::size_t e = moves_before; e < move_target_.size() && !seen; ++e) {
            if ((move_target_[e] & kChance) == 0) continue;
            const std::uint32_t c = move_target_[e] & ~kChance;
            seen = chance_count_[c] == targets_.size() &&
                   std::equal(targets_.begin(), targets_.end(),
                              chance_target_.begin() + chance_first_[c],
                              [](const auto& t, std::uint32_t u) { return t.first == u; });
          }
          if (seen) continue;
          if (chance_first_.size() >= kDrawn)
            throw std::runtime_error("more steps than the solver can store");
          move_target_.push_back(kChance | static_cast<std::uint32_t>(chance_first_.size()));
          chance_first_.push_back(static_cast<std::uint32_t>(chance_target_.size()));
          chance_count_.push_back(static_cast<std::uint8_t>(targets_.size()));
          for (const auto& [target, draws] : targets_) {
            chance_target_.push_back(target);
            chance_draws_.push_back(draws);
          }
        }
        move_command_.push_back(EdgeWord(move.command, 0));
      }
      if (move_target_.size() > 0xfffffff0ull)
        throw std::runtime_error("more steps than the solver can store");
    }
    expanded_in_merge_ = batch.states.size();
    return true;
  }

  // One step of a route through the stored states: the state it leads to and
  // the command (or the death) that led there from the step before.
  struct Step {
    std::uint32_t state;
    std::uint16_t command;
  };

  // The steps from the first state to `index` along the states' first finders.
  std::vector<Step> StepsTo(std::uint64_t index) const {
    std::vector<Step> steps;
    for (std::uint64_t i = index; parent_[i] != kNoParent; i = parent_[i])
      steps.push_back({static_cast<std::uint32_t>(i), command_[i]});
    std::reverse(steps.begin(), steps.end());
    return steps;
  }

  std::vector<std::string> RouteTo(std::uint64_t index) const { return Replay(StepsTo(index)); }

  // The commands a player types for the steps, found by playing them from the
  // first state: a stored state stands for every place of the player's part
  // of the map, and for every floor of a part where objects count as lying at
  // its first place, so each step is played from the place nearest to the
  // player, walking there first, where it leads to the state the step names.
  // `last` gets the states before and after the last command.
  std::vector<std::string> Replay(const std::vector<Step>& steps,
                                  std::pair<PlayState, PlayState>* last = nullptr) const {
    EngineRunner runner(adventure_);
    PlayState here = from_ ? *from_ : static_cast<PlayState>(start_);
    std::vector<std::string> route;
    std::vector<std::uint8_t> key(codec_->Size());
    std::vector<std::vector<bool>> scripts;
    struct Walk {
      PlayState state;
      int back;  // the walk this one goes on from, -1 for none
      std::uint16_t word;
    };
    std::vector<Walk> walks;
    for (const Step& step : steps) {
      const std::uint8_t* wanted = store_->Key(step.state);
      walks.assign(1, {here, -1, 0});
      const int part = codec_->Walks().First(here, here.Here);
      std::optional<PlayState> reached;
      // Plays the command at a walk's end: true when it leads to the wanted state.
      const auto leads = [&](std::size_t w, const std::string* command) {
        PlayEveryDraw(runner, walks[w].state, command, scripts, [&](Outcome outcome, std::size_t) {
          if (outcome != Outcome::kTurn) return true;
          PlayState next = runner.State();
          codec_->Canonical(next);
          codec_->Encode(next, key.data());
          if (!std::equal(key.begin(), key.end(), wanted)) return true;
          reached = runner.State();
          return false;
        });
        return reached.has_value();
      };
      const std::string* command =
          step.command == kDeathCommand ? nullptr : &vocabulary_[step.command];
      std::optional<std::size_t> found_at;
      for (std::size_t w = 0; w < walks.size(); ++w) {
        if (leads(w, command)) {
          found_at = w;
          break;
        }
        // The places one step further within the part, nearest first.
        const PlayState from = walks[w].state;  // a copy: the walks grow below
        const int at = from.Here;
        if (part != codec_->Walks().First(from, at) || at < 1 || at > PlaceCount) continue;
        for (int d = 1; d <= DirectionCount; ++d) {
          const int to = adventure_.ExitTo[at][d];
          if (move_word_[d] < 0 || to == at || codec_->Walks().First(from, to) != part) continue;
          if (std::any_of(walks.begin(), walks.end(),
                          [&](const Walk& seen) { return seen.state.Here == to; }))
            continue;
          static_cast<PlayState&>(runner.State()) = from;
          if (runner.Command(vocabulary_[static_cast<std::size_t>(move_word_[d])], nullptr) !=
                  Outcome::kTurn ||
              runner.State().Here != to)
            continue;
          walks.push_back(
              {runner.State(), static_cast<int>(w), static_cast<std::uint16_t>(move_word_[d])});
        }
      }
      // A stored state stands for others where the objects differ only in
      // their texts (inert ones carried): another command may be the one the
      // player needs there.
      for (std::size_t w = 0; !found_at && w < walks.size(); ++w)
        for (std::size_t c = 0; c < vocabulary_.size() && !found_at; ++c)
          if (&vocabulary_[c] != command && leads(w, &vocabulary_[c])) {
            command = &vocabulary_[c];
            found_at = w;
          }
      if (!found_at)
        throw std::logic_error("solver: a route through the stored states does not replay");
      const std::size_t from_walk = *found_at;
      std::vector<std::uint16_t> words;
      for (int k = static_cast<int>(from_walk); walks[static_cast<std::size_t>(k)].back >= 0;
           k = walks[static_cast<std::size_t>(k)].back)
        words.push_back(walks[static_cast<std::size_t>(k)].word);
      for (auto word = words.rbegin(); word != words.rend(); ++word)
        route.push_back(vocabulary_[*word]);
      if (command != nullptr) route.push_back(*command);
      if (last) *last = {walks[from_walk].state, *reached};
      here = *reached;
    }
    return route;
  }

  // The verdicts: which states can reach a win at all (walking the steps
  // backwards from the won states through any outcome), and which can win
  // whatever the draws (a state is sure when one of its moves has only sure
  // outcomes), each sure state with the fewest commands of such a strategy.
  void Analyse() {
    const std::uint64_t count = store_->Count();
    while (move_begin_.size() <= count)
      move_begin_.push_back(static_cast<std::uint32_t>(move_target_.size()));
    const std::vector<std::uint32_t>& move_begin = move_begin_;
    const auto for_each_target = [&](std::uint64_t m, auto&& visit) {
      const std::uint32_t target = move_target_[m];
      if ((target & kChance) == 0) {
        visit(target & ~kDrawn, target & kDrawn ? EdgeDraws(m) : std::uint8_t{0});
        return;
      }
      const std::uint32_t c = target & ~kChance;
      for (std::uint32_t k = 0; k < chance_count_[c]; ++k)
        visit(chance_target_[chance_first_[c] + k], chance_draws_[chance_first_[c] + k]);
    };
    std::vector<std::uint32_t> chance_source(chance_first_.size());
    for (std::uint64_t i = 0; i < count; ++i)
      for (std::uint64_t m = move_begin[i]; m < move_begin[i + 1]; ++m)
        if (move_target_[m] & kChance)
          chance_source[move_target_[m] & ~kChance] = static_cast<std::uint32_t>(i);
    // The ways into each state, t's in ways[into[t]..into[t + 1]): the state
    // a move comes from, or kChance and the chance move's number.
    std::vector<std::uint32_t> into(count + 2, 0);
    for (std::uint64_t m = 0; m < move_target_.size(); ++m)
      for_each_target(m, [&](std::uint32_t t, std::uint8_t) {
        if (t != kGone) ++into[t + 2];
      });
    for (std::uint64_t i = 1; i < count + 2; ++i) {
      if (into[i] + static_cast<std::uint64_t>(into[i - 1]) > 0xffffffffull)
        throw std::runtime_error("more steps than the solver can store");
      into[i] += into[i - 1];
    }
    std::vector<std::uint32_t> ways(into[count + 1]);
    for (std::uint64_t i = 0; i < count; ++i)
      for (std::uint64_t m = move_begin[i]; m < move_begin[i + 1]; ++m) {
        const std::uint32_t target = move_target_[m];
        const std::uint32_t way = target & kChance  ? target
                                  : target & kDrawn ? kDrawn | static_cast<std::uint32_t>(i)
                                                    : static_cast<std::uint32_t>(i);
        for_each_target(m, [&](std::uint32_t t, std::uint8_t) {
          if (t != kGone) ways[into[t + 1]++] = way;
        });
      }
    const auto source = [&](std::uint32_t way) {
      return way & kChance ? chance_source[way & ~kChance] : way & ~kDrawn;
    };

    // A queue of states, each pushed once a pass.
    std::vector<std::uint32_t> queue;
    queue.reserve(1024);
    std::vector<bool> winnable(count, false);
    for (std::uint64_t i = 0; i < count; ++i)
      if (kind_[i] == Kind::kWon) {
        winnable[i] = true;
        queue.push_back(static_cast<std::uint32_t>(i));
      }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::uint32_t t = queue[head];
      for (std::uint64_t e = into[t]; e < into[t + 1]; ++e) {
        const std::uint32_t s = source(ways[e]);
        if (!winnable[s]) {
          winnable[s] = true;
          queue.push_back(s);
        }
      }
    }

    // A state is sure when one of its moves has only sure outcomes; `sure` is
    // the fewest commands of such a strategy, `sure_via` the move: its one
    // target, or kChance and the chance move's number.
    constexpr std::uint32_t kUnsure = 0xffffffff;
    std::vector<std::uint32_t> sure(count, kUnsure);
    std::vector<std::uint32_t> sure_via(count, kUnsure);
    std::vector<std::uint8_t> left(chance_count_.begin(), chance_count_.end());
    queue.clear();
    for (std::uint64_t i = 0; i < count; ++i)
      if (kind_[i] == Kind::kWon) {
        sure[i] = 0;
        queue.push_back(static_cast<std::uint32_t>(i));
      }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::uint32_t t = queue[head];
      for (std::uint64_t e = into[t]; e < into[t + 1]; ++e) {
        const std::uint32_t way = ways[e];
        const std::uint32_t s = source(way);
        if (sure[s] != kUnsure || (way & kDrawn)) continue;
        if ((way & kChance) && --left[way & ~kChance] != 0) continue;
        sure[s] = sure[t] + 1;  // the outcomes come sure in order: t is the farthest
        sure_via[s] = way & kChance ? way : t;
        queue.push_back(s);
      }
    }
    std::vector<std::uint32_t>().swap(queue);
    std::vector<std::uint32_t>().swap(ways);
    std::vector<std::uint32_t>().swap(into);
    std::vector<std::uint32_t>().swap(chance_source);

    result_.lucky_at.assign(PlaceCount + 1, 0);
    result_.dead_ends_at.assign(PlaceCount + 1, 0);
    // A state counts at every place of the player's part of the map.
    PlayState decoded;
    const auto count_at = [&](std::uint64_t i, std::vector<std::uint64_t>& at) {
      codec_->Decode(store_->Key(i), decoded);
      const std::span<const std::int16_t> members = codec_->Walks().Members(decoded, decoded.Here);
      if (members.empty()) {
        ++at[decoded.Here >= 1 && decoded.Here <= PlaceCount ? decoded.Here : 0];
        return;
      }
      for (const std::int16_t place : members) ++at[static_cast<std::size_t>(place)];
    };
    for (std::uint64_t i = 0; i < count; ++i) {
      if (kind_[i] == Kind::kWon) continue;
      if (sure[i] != kUnsure) {
        ++result_.sure_states;
      } else if (winnable[i]) {
        ++result_.lucky_states;
        count_at(i, result_.lucky_at);
        if (!result_.lucky_found) {
          result_.lucky_found = true;
          std::pair<PlayState, PlayState> last;
          result_.lucky_route = Replay(StepsTo(i), &last);
          if (parent_[i] != kNoParent)
            result_.lucky_change = ChangesBetween(last.first, last.second);
        }
      } else if (kind_[i] == Kind::kTurn) {
        ++result_.dead_end_states;
        count_at(i, result_.dead_ends_at);
      }
    }
    result_.start = sure[0] != kUnsure ? Verdict::kSure
                    : winnable[0]      ? Verdict::kLucky
                                       : Verdict::kLost;

    if (result_.start == Verdict::kSure) {
      result_.won = true;
      result_.route_sure = true;
      std::uint32_t s = 0;
      std::vector<Step> steps;
      while (kind_[s] != Kind::kWon) {
        // The move whose target sure_via names.
        std::uint64_t m = move_begin[s];
        while (move_target_[m] != sure_via[s]) ++m;
        std::uint32_t next = kUnsure;
        for_each_target(m, [&](std::uint32_t t, std::uint8_t draws) {
          if (t != kGone && (next == kUnsure || sure[t] < sure[next])) next = t;
          if (draws > 0) result_.route_sure = false;  // one outcome of a draw, all of them sure
        });
        steps.push_back({next, EdgeCommand(m)});
        s = next;
      }
      result_.route = Replay(steps);
    } else if (result_.start == Verdict::kLucky) {
      FewestDrawsRoute(move_begin, winnable, for_each_target);
    }
    FindDeadEnds(move_begin, winnable, for_each_target);
  }

  // The route into a won state whose steps rest on the fewest draws, and of
  // those the shortest.
  template <typename ForEachTarget>
  void FewestDrawsRoute(const std::vector<std::uint32_t>& move_begin,
                        const std::vector<bool>& winnable, ForEachTarget&& for_each_target) {
    const std::uint64_t count = store_->Count();
    constexpr std::uint64_t kFar = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> cost(count, kFar);
    std::vector<std::uint32_t> via(count, kNoParent);
    std::vector<std::uint16_t> via_command(count, 0);
    using Entry = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    cost[0] = 0;
    queue.emplace(0, 0);
    std::optional<std::uint32_t> reached;
    while (!queue.empty()) {
      const std::uint64_t c = queue.top().first;
      const std::uint32_t s = queue.top().second;
      queue.pop();
      if (c != cost[s]) continue;
      if (kind_[s] == Kind::kWon) {
        reached = s;
        break;
      }
      for (std::uint64_t m = move_begin[s]; m < move_begin[s + 1]; ++m)
        for_each_target(m, [&](std::uint32_t t, std::uint8_t draws) {
          if (t == kGone || !winnable[t]) return;
          const std::uint64_t next =
              c + (static_cast<std::uint64_t>(draws) << 32) + (EdgeCommand(m) != kDeathCommand);
          if (next < cost[t]) {
            cost[t] = next;
            via[t] = s;
            via_command[t] = EdgeCommand(m);
            queue.emplace(next, t);
          }
        });
    }
    if (!reached) return;
    result_.won = true;
    result_.route_draws = static_cast<std::size_t>(cost[*reached] >> 32);
    std::vector<Step> steps;
    for (std::uint32_t s = *reached; via[s] != kNoParent; s = via[s])
      steps.push_back({s, via_command[s]});
    std::reverse(steps.begin(), steps.end());
    result_.route = Replay(steps);
  }

  // The ways into the dead ends, by command and change, each with its shortest route.
  template <typename ForEachTarget>
  void FindDeadEnds(const std::vector<std::uint32_t>& move_begin, const std::vector<bool>& winnable,
                    ForEachTarget&& for_each_target) {
    const std::uint64_t count = store_->Count();
    std::map<std::pair<std::uint16_t, std::vector<std::tuple<int, int, int, int>>>, std::size_t>
        groups;
    for (std::uint64_t s = 0; s < count; ++s) {
      if (!winnable[s]) continue;
      for (std::uint64_t m = move_begin[s]; m < move_begin[s + 1]; ++m)
        for_each_target(m, [&](std::uint32_t t, std::uint8_t) {
          if (t == kGone || winnable[t] || kind_[t] != Kind::kTurn) return;
          std::vector<StateChange> lost = ChangesBetween(s, t);
          std::vector<std::tuple<int, int, int, int>> signature;
          for (const StateChange& change : lost)
            signature.emplace_back(static_cast<int>(change.what), change.slot, change.before,
                                   change.after);
          const auto [group, inserted] =
              groups.try_emplace({EdgeCommand(m), signature}, result_.dead_ends.size());
          if (inserted) {
            DeadEnd dead_end;
            std::vector<Step> steps = StepsTo(s);
            steps.push_back({t, EdgeCommand(m)});
            std::pair<PlayState, PlayState> last;
            dead_end.route = Replay(steps, &last);
            dead_end.lost = ChangesBetween(last.first, last.second);
            result_.dead_ends.push_back(std::move(dead_end));
          }
          ++result_.dead_ends[group->second].steps;
        });
    }
    std::stable_sort(
        result_.dead_ends.begin(), result_.dead_ends.end(),
        [](const DeadEnd& a, const DeadEnd& b) { return a.route.size() < b.route.size(); });
  }

  std::vector<StateChange> ChangesBetween(std::uint64_t s, std::uint64_t t) const {
    PlayState before, after;
    codec_->Decode(store_->Key(s), before);
    codec_->Decode(store_->Key(t), after);
    return ChangesBetween(before, after);
  }
  std::vector<StateChange> ChangesBetween(const PlayState& before, const PlayState& after) const {
    std::vector<StateChange> changes;
    if (before.Here != after.Here)
      changes.push_back({StateChange::What::kPlace, 0, before.Here, after.Here});
    for (const int o : codec_->AllObjects())
      if (before.ObjectPlace[o] != after.ObjectPlace[o])
        changes.push_back(
            {StateChange::What::kObject, o, before.ObjectPlace[o], after.ObjectPlace[o]});
    for (const int r : codec_->Rules())
      if (before.RuleFlag[r] != after.RuleFlag[r])
        changes.push_back({StateChange::What::kRule, r, before.RuleFlag[r], after.RuleFlag[r]});
    return changes;
  }

  const Adventure& adventure_;
  const SolveOptions& options_;
  SearchSetup setup_;
  std::optional<PlayState> from_;
  std::vector<std::string> vocabulary_;
  std::vector<std::size_t> kept_;
  GameState start_;
  Statics statics_;
  std::optional<StateCodec> codec_;
  std::optional<StateStore> store_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> command_;
  std::vector<std::uint64_t> layer_end_;  // by depth: the states found up to it
  std::vector<std::uint8_t> path_draws_;
  std::vector<Kind> kind_;
  std::vector<std::uint32_t> move_begin_;  // by state: its first move, once expanded
  std::vector<std::uint32_t> move_target_;
  // By step: the command (kEdgeDeath for the death) and, above it, the draws
  // of a drawn step.
  std::vector<std::uint16_t> move_command_;
  static constexpr std::uint16_t kEdgeDeath = 0x7ff;
  static std::uint16_t EdgeWord(std::uint16_t command, std::uint8_t draws) {
    return static_cast<std::uint16_t>((command == kDeathCommand ? kEdgeDeath : command) |
                                      (std::min<int>(draws, 31) << 11));
  }
  std::uint16_t EdgeCommand(std::uint64_t m) const {
    const std::uint16_t command = move_command_[m] & kEdgeDeath;
    return command == kEdgeDeath ? kDeathCommand : command;
  }
  std::uint8_t EdgeDraws(std::uint64_t m) const {
    return static_cast<std::uint8_t>(move_command_[m] >> 11);
  }
  std::vector<std::uint32_t> chance_first_;
  std::vector<std::uint8_t> chance_count_;
  std::vector<std::uint32_t> chance_target_;
  std::vector<std::uint8_t> chance_draws_;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> targets_;
  std::optional<std::uint64_t> won_index_, best_won_;
  std::array<int, DirectionCount + 1> move_word_{};  // the vocabulary's word for each direction
  std::uint64_t expanded_ = 0;
  std::uint64_t expanded_in_merge_ = 0;
  SolveResult result_ = [] {
    SolveResult result;
    result.place_reached.assign(PlaceCount + 1, false);
    result.object_met.assign(ObjectCount + 1, false);
    result.rule_done.assign(RuleCount + 1, false);
    return result;
  }();
};

}  // namespace

std::vector<std::string> SolverVocabulary(const Adventure& adventure,
                                          std::span<const BuiltinWord> table) {
  std::vector<std::string> lines;
  std::vector<std::string> seen;
  const auto add = [&](std::string line) {
    std::string upper = UpperCase(line);
    if (std::find(seen.begin(), seen.end(), upper) != seen.end()) return;
    seen.push_back(std::move(upper));
    lines.push_back(std::move(line));
  };
  std::vector<std::string> nouns;
  for (int o = 1; o <= ObjectCount; ++o) {
    const std::string_view noun = adventure.Object(o, ObjectLine::kNoun);
    if (Used(noun) && std::find(nouns.begin(), nouns.end(), LowerCase(noun)) == nouns.end())
      nouns.push_back(LowerCase(noun));
  }
  // One typed word for each handler that can change the game: the first
  // entry's. The moves come first, then the verbs of the objects.
  std::vector<Stage (*)(Game&)> handlers;
  std::vector<std::string> moves, object_verbs;
  for (const BuiltinWord& entry : table) {
    if (std::find(handlers.begin(), handlers.end(), entry.handler) != handlers.end()) continue;
    handlers.push_back(entry.handler);
    const std::string word = LowerCase(TypedWord(entry));
    switch (entry.effect) {
      case Effect::kMoves:
      case Effect::kChangesObjects:
        break;
      case Effect::kShowsOnly:        // nothing a later turn depends on
      case Effect::kChangesSettings:  // only how text is shown
      case Effect::kGameStateFile:    // the search stays inside one game
      case Effect::kEndsGame:         // never on the way to a win
      case Effect::kDispatchesAgain:  // the same as its second word typed alone
        continue;
    }
    switch (entry.noun) {
      case NounUse::kNone:
        moves.push_back(word);
        break;
      case NounUse::kObject:
        object_verbs.push_back(word);
        break;
      case NounUse::kCommand:
      case NounUse::kNumber:
      case NounUse::kFileName:
        throw std::logic_error("solver: no commands to try for the verb " + word);
    }
  }
  for (const std::string& move : moves) add(move);
  for (const std::string& verb : object_verbs)
    for (const std::string& noun : nouns) add(verb + " " + noun);
  for (int r = 1; r <= RuleCount; ++r) {
    const auto& field = adventure.RuleField[r];
    for (const RuleAction* action : {&FirstAction, &SecondAction}) {
      std::string verb(Field(field, action->verb));
      const std::string_view noun = Field(field, action->noun);
      verb.erase(verb.find_last_not_of(' ') + 1);
      if (Used(verb) && Used(noun)) add(LowerCase(verb + " " + std::string(noun)));
    }
  }
  return lines;
}

SolveResult Solve(const Adventure& adventure, const SolveOptions& options) {
  SearchSetup full_setup;
  full_setup.max_states =
      std::min({options.full_states, options.max_states, static_cast<std::uint64_t>(kMaxStates)});
  SolveResult full = Search(adventure, options, full_setup).Run();
  full.full_states = full.states;
  // The route was played back step by step, so it replays; it is checked all
  // the same before it is given, and the searches below stand in for one that
  // does not.
  const bool replays = full.won && full.route_sure && ReplayWins(adventure, full.route);
  if (replays || (full.complete && !full.route_sure)) return full;
  if (full.complete) {
    SearchSetup exact =
        SureRouteSetup(std::min(options.max_states, static_cast<std::uint64_t>(kMaxStates)));
    SolveResult route = Search(adventure, options, exact).Run();
    full.without_drop = false;
    if (!route.won) {
      exact.allow_drop = false;
      route = Search(adventure, options, exact).Run();
      full.without_drop = route.won;
    }
    full.route = route.route;
    full.won = route.won;
    return full;
  }
  SearchSetup light_setup =
      SureRouteSetup(std::min(options.max_states, static_cast<std::uint64_t>(kMaxStates)));
  light_setup.allow_drop = false;
  SolveResult light = Search(adventure, options, light_setup).Run();
  if (!light.won && full.won) {  // the first pass's route rests on draws: keep it
    full.second_pass = true;
    full.second_complete = light.complete;
    return full;
  }
  light.without_drop = light.won;
  light.no_win_within = full.no_win_within;
  light.full_states = full.states;
  light.second_pass = true;
  light.second_complete = light.complete;
  light.complete = false;
  light.lucky_at.clear();
  light.dead_ends_at.clear();
  light.start = light.won ? Verdict::kSure : Verdict::kUnknown;
  light.chance_steps = full.chance_steps;
  light.game_overs = full.game_overs;
  light.failures += full.failures;
  light.death_states = std::max(light.death_states, full.death_states);
  // The reductions the report names are the first search's, the one that explores.
  const std::uint64_t idle = light.reductions.idle_commands_skipped;
  light.reductions = full.reductions;
  light.reductions.idle_commands_skipped += idle;
  const auto join = [](std::vector<bool>& into, const std::vector<bool>& from) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = into[i] || from[i];
  };
  join(light.place_reached, full.place_reached);
  join(light.object_met, full.object_met);
  join(light.rule_done, full.rule_done);
  return light;
}

bool ReplayWins(const Adventure& adventure, const std::vector<std::string>& route) {
  EngineRunner runner(adventure);
  if (runner.StartNewGame() != Outcome::kTurn) return false;
  for (const std::string& command : route) {
    const GameState before = runner.State();
    if (runner.CheckTurnStart() != Outcome::kTurn) return false;
    runner.State() = before;
    if (runner.Command(command, nullptr) != Outcome::kTurn || runner.DrawsTaken() > 0) return false;
  }
  return runner.CheckTurnStart() == Outcome::kWon;
}

std::optional<PlayState> StateAfter(const Adventure& adventure,
                                    const std::vector<std::string>& commands) {
  EngineRunner runner(adventure);
  if (runner.StartNewGame() != Outcome::kTurn) return std::nullopt;
  for (const std::string& command : commands)
    if (runner.Command(command, nullptr) != Outcome::kTurn || runner.DrawsTaken() > 0)
      return std::nullopt;
  return static_cast<PlayState>(runner.State());
}

Hint FindHint(const Adventure& adventure, const PlayState& state, std::uint64_t max_states) {
  SolveOptions options;
  options.threads = 1;
  // A command that draws is never on a sure route: every draw can end in a
  // death without resurrection (moving in the dark kills, and resurrection
  // can fail). So the sure routes are the routes without draws.
  SearchSetup exact = SureRouteSetup(max_states);
  const auto first_command = [](const SolveResult& result) {
    return Hint{Hint::Kind::kCommand, UpperCase(result.route.front())};
  };
  // The routes that drop nothing first: their space is far smaller.
  exact.allow_drop = false;
  SolveResult found = Search(adventure, options, exact, state).Run();
  if (found.won && found.route.empty()) return {Hint::Kind::kWon, {}};
  if (found.won) return first_command(found);
  exact.allow_drop = true;
  found = Search(adventure, options, exact, state).Run();
  if (found.won) return first_command(found);
  if (!found.complete) return {Hint::Kind::kTooLarge, {}};
  // No sure route: whether any draws still win.
  SearchSetup chance;
  chance.stop_at_win = true;
  chance.max_states = max_states;
  found = Search(adventure, options, chance, state).Run();
  if (found.won) return {Hint::Kind::kLuck, {}};
  return {found.complete ? Hint::Kind::kLost : Hint::Kind::kTooLarge, {}};
}

std::string HintText(const Hint& hint) {
  switch (hint.kind) {
    case Hint::Kind::kCommand:
      return "Hint: " + hint.command;
    case Hint::Kind::kWon:
      return "Hint: the game is won.";
    case Hint::Kind::kLuck:
      return "Hint: the way on rests on luck.";
    case Hint::Kind::kLost:
      return "Hint: this game can no longer be won; undo takes back the last command.";
    case Hint::Kind::kTooLarge:
      break;
  }
  return "Hint: none found; the search ran out of room.";
}

}  // namespace fablemoor::authoring
