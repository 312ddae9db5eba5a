#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "commands/dispatch.h"
#include "commands/turn_start.h"
#include "console/console.h"
#include "model/conversions.h"
#include "model/failure.h"
#include "model/game.h"
#include "play/main_flow.h"
#include "play/new_game.h"
#include "verbs/take_drop.h"

namespace fablemoor::authoring {

namespace {

// Raised by the silent console when the game asks for a line it was not given.
class MoreInputWanted : public std::exception {
 public:
  const char* what() const noexcept override { return "the game waits for input"; }
};

// A console that shows nothing, hands over at most one prepared line, and
// answers every wait for a key at once.
class SilentConsole final : public Console {
 public:
  void Give(std::string_view line) {
    line_ = line;
    pending_ = true;
    reads_ = 0;
  }
  void GiveNothing() {
    pending_ = false;
    reads_ = 0;
  }
  int Reads() const { return reads_; }

  void SetColour(int, std::optional<int>, std::optional<int>) override {}
  void ClearScreen() override {}
  void MoveCursor(int, int) override {}
  void WriteItem(std::string_view) override {}
  void EndLine() override {}
  std::string ReadLine() override {
    ++reads_;
    if (!pending_) throw MoreInputWanted();
    pending_ = false;
    return std::string(line_);
  }
  std::optional<int> PollKey() override { return std::nullopt; }
  int WaitKey() override { return ' '; }

 private:
  std::string_view line_;
  bool pending_ = false;
  int reads_ = 0;
};

enum class Outcome {
  kTurn,        // the game waits at the next turn start
  kWon,         // the finale was shown
  kDied,        // the death sequence begins
  kEnded,       // the program ends without a win
  kRandom,      // the outcome rests on a random draw
  kFailed,      // a failure stopped the game
  kWantsInput,  // the command asked for more input than its line
};

// One game played by the engine itself, every draw refused.
class EngineRunner {
 public:
  explicit EngineRunner(const Adventure& adventure) : game_(adventure, console_, GameOptions{0}) {
    game_.random.RefuseDraws();
  }

  GameState& State() { return game_.state; }

  // A new game up to its first turn start.
  Outcome StartNewGame() {
    console_.GiveNothing();
    game_.state = GameState{};
    return Guarded([&] {
      Stage stage = EnterStage(game_, Stage::kNewGame);
      return Follow(stage);
    });
  }

  // The checks at the head of the turn: whether the state is won, deadly, or
  // waits for a command.
  Outcome CheckTurnStart() {
    console_.GiveNothing();
    return Guarded([&] {
      const Stage stage = TurnStart(game_);
      if (stage == Stage::kEnd && game_.state.GameWon == 1) return Outcome::kWon;
      if (stage == Stage::kDeath) return Outcome::kDied;
      return Outcome::kEnded;
    });
  }

  // One command typed at the turn start, played until the next turn start.
  Outcome Command(std::string_view line) {
    console_.Give(line);
    return Guarded([&] {
      const Stage stage = TurnStart(game_);
      if (console_.Reads() == 0) return Outcome::kEnded;  // the checks ended the turn
      return Follow(stage);
    });
  }

 private:
  template <typename Body>
  Outcome Guarded(Body body) {
    try {
      return body();
    } catch (const MoreInputWanted&) {
      return Outcome::kWantsInput;
    } catch (const DrawRefused&) {
      return Outcome::kRandom;
    } catch (const Failure&) {
      return Outcome::kFailed;
    }
  }

  // Enters stages until the next turn start, the death sequence or the end.
  Outcome Follow(Stage stage) {
    switch (EnterStagesUpToInput(game_, stage)) {
      case Stage::kTurnStart:
        return Outcome::kTurn;
      case Stage::kDeath:
        return Outcome::kDied;
      case Stage::kEnd:
      case Stage::kNewGame:
      case Stage::kFullDisplay:  // not returned: both read nothing
      case Stage::kListing:
        return Outcome::kEnded;
    }
    return Outcome::kEnded;
  }

  SilentConsole console_;
  Game game_;
};

// CheckTurnStart's answer for a state at the turn start, without the "waits".
Outcome Classify(EngineRunner& runner) {
  const Outcome outcome = runner.CheckTurnStart();
  return outcome == Outcome::kWantsInput ? Outcome::kTurn : outcome;
}

// The values of a state that can change a later outcome, packed: the player's
// place and the place of every tracked object, one byte each through a table of
// the distinct place values met, then one bit per tracked rule flag.
class StateCodec {
 public:
  StateCodec(const Adventure& adventure, const GameState& start) : start_(start) {
    for (int o = 1; o <= ObjectCount; ++o) {
      const auto& field = adventure.ObjectField[o];
      const bool used = std::any_of(field.lines.begin() + 1, field.lines.end(),
                                    [](std::string_view text) { return !text.empty(); });
      object_tracked_[o] = used || start.ObjectPlace[o] != Nowhere;
    }
    for (int r = 1; r <= RuleCount; ++r) {
      const auto& field = adventure.RuleField[r];
      rule_tracked_[r] = std::any_of(field.lines.begin() + 1, field.lines.end(),
                                     [](std::string_view text) { return !text.empty(); });
      // Objects that a rule uses up or hands over are tracked, whatever their slot holds.
      if (!rule_tracked_[r]) continue;
      for (const RuleAction* action : {&FirstAction, &SecondAction}) {
        for (const RuleLine k : {action->needs, action->needs2, action->result}) {
          const auto number = ToIntegerInRange(NumericValue(Field(field, k)));
          if (number && *number >= 1 && *number <= ObjectCount) object_tracked_[*number] = true;
        }
      }
    }
    for (int o = 1; o <= ObjectCount; ++o)
      if (object_tracked_[o]) objects_.push_back(o);
    for (int r = 1; r <= RuleCount; ++r)
      if (rule_tracked_[r]) rules_.push_back(r);
    code_of_.assign(65536, -1);
    size_ = 1 + objects_.size() + (rules_.size() + 7) / 8;
  }

  std::size_t Size() const { return size_; }
  const std::vector<int>& Objects() const { return objects_; }
  const std::vector<int>& Rules() const { return rules_; }

  // Only the objects that a command names or a rule moves, and the rules that
  // a command can name, can change; a new state found is checked for that.
  void CheckUntracked(const GameState& state) {
    masked_objects_ = state.ObjectPlace;
    for (const int o : objects_) masked_objects_[o] = start_.ObjectPlace[o];
    masked_rules_ = state.RuleFlag;
    for (const int r : rules_) masked_rules_[r] = start_.RuleFlag[r];
    if (masked_objects_ != start_.ObjectPlace || masked_rules_ != start_.RuleFlag)
      throw std::logic_error("solver: a value outside the stored state changed");
  }

  void Encode(const GameState& state, std::uint8_t* out) {
    std::uint8_t* byte = out;
    *byte++ = Code(state.Here);
    for (const int o : objects_) *byte++ = Code(state.ObjectPlace[o]);
    std::fill(byte, out + size_, 0);
    for (std::size_t i = 0; i < rules_.size(); ++i) {
      const std::int16_t flag = state.RuleFlag[rules_[i]];
      if (flag != 0 && flag != 1)
        throw std::runtime_error("rule " + std::to_string(rules_[i]) + " holds the flag " +
                                 std::to_string(flag) + ", which the solver cannot store");
      if (flag == 1) byte[i / 8] = static_cast<std::uint8_t>(byte[i / 8] | (1u << (i % 8)));
    }
  }

  void Decode(const std::uint8_t* in, GameState& state) const {
    state = start_;
    const std::uint8_t* byte = in;
    state.Here = value_of_[*byte++];
    for (const int o : objects_) state.ObjectPlace[o] = value_of_[*byte++];
    for (std::size_t i = 0; i < rules_.size(); ++i)
      state.RuleFlag[rules_[i]] = static_cast<std::int16_t>((byte[i / 8] >> (i % 8)) & 1);
  }

 private:
  std::uint8_t Code(std::int16_t value) {
    int& code = code_of_[static_cast<std::uint16_t>(value)];
    if (code < 0) {
      if (value_of_.size() == 256)
        throw std::runtime_error(
            "the objects and the player stand in more than 256 different "
            "places, more than the solver can store");
      code = static_cast<int>(value_of_.size());
      value_of_.push_back(value);
    }
    return static_cast<std::uint8_t>(code);
  }

  GameState start_;
  std::array<std::int16_t, ObjectCount + 1> masked_objects_{};
  std::array<std::int16_t, RuleCount + 1> masked_rules_{};
  std::array<bool, ObjectCount + 1> object_tracked_{};
  std::array<bool, RuleCount + 1> rule_tracked_{};
  std::vector<int> objects_, rules_;
  std::vector<int> code_of_;
  std::vector<std::int16_t> value_of_;
  std::size_t size_ = 0;
};

// The packed states found, in the order found, with a hash table over them.
class StateStore {
 public:
  explicit StateStore(std::size_t key_size) : key_size_(key_size), table_(1024, 0) {}

  std::uint64_t Count() const { return count_; }
  const std::uint8_t* Key(std::uint64_t index) const {
    return chunks_[index / kChunkStates].get() + (index % kChunkStates) * key_size_;
  }

  // The index of the state with this key, or nothing.
  std::optional<std::uint64_t> Find(const std::uint8_t* key) const {
    for (std::size_t slot = Hash(key) & (table_.size() - 1);;
         slot = (slot + 1) & (table_.size() - 1)) {
      const std::uint32_t entry = table_[slot];
      if (entry == 0) return std::nullopt;
      if (std::equal(key, key + key_size_, Key(entry - 1))) return entry - 1;
    }
  }

  // Adds a key not stored yet and returns its index.
  std::uint64_t Add(const std::uint8_t* key) {
    if (count_ % kChunkStates == 0)
      chunks_.push_back(std::make_unique<std::uint8_t[]>(kChunkStates * key_size_));
    const std::uint64_t index = count_++;
    std::copy(key, key + key_size_, chunks_.back().get() + (index % kChunkStates) * key_size_);
    if (count_ * 2 > table_.size())
      Grow();
    else
      Insert(index);
    return index;
  }

  std::size_t Bytes() const {
    return chunks_.size() * kChunkStates * key_size_ + table_.size() * sizeof(std::uint32_t);
  }

 private:
  static constexpr std::size_t kChunkStates = 1 << 16;

  std::size_t Hash(const std::uint8_t* key) const {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < key_size_; ++i) hash = (hash ^ key[i]) * 0x100000001b3ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
  void Insert(std::uint64_t index) {
    std::size_t slot = Hash(Key(index)) & (table_.size() - 1);
    while (table_[slot] != 0) slot = (slot + 1) & (table_.size() - 1);
    table_[slot] = static_cast<std::uint32_t>(index + 1);
  }
  void Grow() {
    table_.assign(table_.size() * 2, 0);
    for (std::uint64_t i = 0; i < count_; ++i) Insert(i);
  }

  std::size_t key_size_;
  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::vector<std::uint32_t> table_;
  std::uint64_t count_ = 0;
};

enum class Kind : std::uint8_t { kTurn, kWon, kDied };

// Whether the dispatcher hands the command to DROP.
bool Drops(const std::string& line) {
  const std::string verb = UpperCase(line.substr(0, line.find(' ')));
  const BuiltinWord* entry = BuiltinWordFor(verb, FourCharacterPrefix(verb));
  return entry != nullptr && entry->handler == &Drop;
}

class Search {
 public:
  // The search without DROP stops at its first win: nothing more it could find
  // would be reported.
  Search(const Adventure& adventure, const SolveOptions& options, std::uint64_t max_states,
         bool allow_drop)
      : adventure_(adventure),
        options_(options),
        max_states_(max_states),
        stop_at_win_(!allow_drop),
        vocabulary_(SolverVocabulary(adventure)),
        runner_(adventure) {
    if (!allow_drop) std::erase_if(vocabulary_, Drops);
  }

  SolveResult Run() {
    if (adventure_.Place(1, PlaceLine::kShort).empty())
      throw std::runtime_error("the adventure has no place 1, so no game starts");
    if (runner_.StartNewGame() != Outcome::kTurn)
      throw std::runtime_error("a new game does not reach its first command");
    start_ = runner_.State();
    codec_.emplace(adventure_, start_);
    store_.emplace(codec_->Size());
    key_.resize(codec_->Size());
    result_.vocabulary = vocabulary_.size();
    result_.place_reached.assign(PlaceCount + 1, false);
    result_.object_met.assign(ObjectCount + 1, false);
    result_.rule_done.assign(RuleCount + 1, false);

    codec_->Encode(start_, key_.data());
    AddState(key_.data(), start_, kNoParent, 0, 0);
    const auto began = std::chrono::steady_clock::now();
    auto next_report = began + std::chrono::seconds(1);
    bool budget_left = true;
    std::uint64_t index = 0;
    for (; index < store_->Count() && budget_left && !(stop_at_win_ && won_index_); ++index) {
      if (options_.progress && (index & 63) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next_report) {
          options_.progress({stop_at_win_, store_->Count(), index, static_cast<int>(depth_[index]),
                             std::chrono::duration<double>(now - began).count()});
          next_report = now + std::chrono::seconds(1);
        }
      }
      budget_left = Expand(index);
    }
    result_.states = store_->Count();
    result_.complete = budget_left && index == store_->Count();
    // Every state up to the depth of the one being expanded was found and checked.
    if (!result_.complete && index > 0) result_.no_win_within = depth_[index - 1];
    if (won_index_) result_.route = RouteTo(*won_index_);
    result_.won = won_index_.has_value();
    if (result_.complete && result_.won) FindDeadEnds();
    return std::move(result_);
  }

 private:
  static constexpr std::uint32_t kNoParent = 0xffffffff;

  // Records a new state and what it reaches; classifies it with the turn start's checks.
  void AddState(const std::uint8_t* key, const GameState& state, std::uint32_t parent,
                std::uint16_t command, std::uint32_t depth) {
    codec_->CheckUntracked(state);
    const std::uint64_t index = store_->Add(key);
    parent_.push_back(parent);
    command_.push_back(command);
    depth_.push_back(depth);
    const int here = state.Here;
    if (here >= 1 && here <= PlaceCount) result_.place_reached[here] = true;
    for (const int o : codec_->Objects())
      if (state.ObjectPlace[o] == Carried || state.ObjectPlace[o] == here)
        result_.object_met[o] = true;
    for (const int r : codec_->Rules())
      if (state.RuleFlag[r] != start_.RuleFlag[r]) result_.rule_done[r] = true;
    Kind kind = Kind::kTurn;
    switch (Classify(runner_)) {
      case Outcome::kWon:
        kind = Kind::kWon;
        if (!won_index_) won_index_ = index;
        break;
      case Outcome::kDied:
        kind = Kind::kDied;
        ++result_.death_states;
        break;
      default:
        break;
    }
    kind_.push_back(kind);
  }

  // Tries every command from one state; false when the budget ran out.
  bool Expand(std::uint64_t index) {
    edge_begin_.push_back(edge_target_.size());
    if (kind_[index] != Kind::kTurn) return true;
    codec_->Decode(store_->Key(index), decoded_);
    successors_.clear();
    for (std::size_t c = 0; c < vocabulary_.size(); ++c) {
      GameState& state = runner_.State();
      state = decoded_;
      const Outcome outcome = runner_.Command(vocabulary_[c]);
      if (outcome == Outcome::kRandom) ++result_.random_steps;
      if (outcome == Outcome::kFailed) ++result_.failures;
      if (outcome != Outcome::kTurn) continue;
      codec_->Encode(state, key_.data());
      std::optional<std::uint64_t> found = store_->Find(key_.data());
      if (!found) {
        if (store_->Count() >= max_states_) return false;
        found = store_->Count();
        AddState(key_.data(), state, static_cast<std::uint32_t>(index),
                 static_cast<std::uint16_t>(c), depth_[index] + 1);
      }
      if (*found != index) successors_.emplace_back(static_cast<std::uint32_t>(*found), c);
    }
    // One edge per successor, with the first command that reaches it.
    std::stable_sort(successors_.begin(), successors_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < successors_.size(); ++i) {
      if (i > 0 && successors_[i].first == successors_[i - 1].first) continue;
      edge_target_.push_back(successors_[i].first);
      edge_command_.push_back(static_cast<std::uint16_t>(successors_[i].second));
    }
    return true;
  }

  std::vector<std::string> RouteTo(std::uint64_t index) const {
    std::vector<std::string> route;
    for (std::uint64_t i = index; parent_[i] != kNoParent; i = parent_[i])
      route.push_back(vocabulary_[command_[i]]);
    std::reverse(route.begin(), route.end());
    return route;
  }

  // Marks the states from which a win is reachable, walking the edges backwards
  // from the won states, then collects the commands that lead out of them into
  // states from which none is.
  void FindDeadEnds() {
    const std::uint64_t count = store_->Count();
    edge_begin_.push_back(edge_target_.size());
    std::vector<std::uint64_t> reverse_begin(count + 1, 0);
    for (const std::uint32_t target : edge_target_) ++reverse_begin[target + 1];
    for (std::uint64_t i = 0; i < count; ++i) reverse_begin[i + 1] += reverse_begin[i];
    std::vector<std::uint32_t> reverse_source(edge_target_.size());
    std::vector<std::uint64_t> fill(reverse_begin.begin(), reverse_begin.end() - 1);
    for (std::uint64_t s = 0; s < count; ++s)
      for (std::uint64_t e = edge_begin_[s]; e < edge_begin_[s + 1]; ++e)
        reverse_source[fill[edge_target_[e]]++] = static_cast<std::uint32_t>(s);

    std::vector<bool> can_win(count, false);
    std::deque<std::uint64_t> queue;
    for (std::uint64_t i = 0; i < count; ++i)
      if (kind_[i] == Kind::kWon) {
        can_win[i] = true;
        queue.push_back(i);
      }
    while (!queue.empty()) {
      const std::uint64_t t = queue.front();
      queue.pop_front();
      for (std::uint64_t e = reverse_begin[t]; e < reverse_begin[t + 1]; ++e)
        if (!can_win[reverse_source[e]]) {
          can_win[reverse_source[e]] = true;
          queue.push_back(reverse_source[e]);
        }
    }
    for (std::uint64_t i = 0; i < count; ++i)
      if (!can_win[i] && kind_[i] == Kind::kTurn) ++result_.dead_end_states;

    // The ways in, by command and change, each with its shortest route.
    std::map<std::pair<std::uint16_t, std::vector<std::tuple<int, int, int, int>>>, std::size_t>
        groups;
    GameState before, after;
    for (std::uint64_t s = 0; s < count; ++s) {
      if (!can_win[s]) continue;
      for (std::uint64_t e = edge_begin_[s]; e < edge_begin_[s + 1]; ++e) {
        const std::uint32_t t = edge_target_[e];
        if (can_win[t] || kind_[t] != Kind::kTurn) continue;
        codec_->Decode(store_->Key(s), before);
        codec_->Decode(store_->Key(t), after);
        std::vector<StateChange> lost = Changes(before, after);
        std::vector<std::tuple<int, int, int, int>> signature;
        for (const StateChange& change : lost)
          signature.emplace_back(static_cast<int>(change.what), change.slot, change.before,
                                 change.after);
        const auto [group, inserted] =
            groups.try_emplace({edge_command_[e], signature}, result_.dead_ends.size());
        if (inserted) {
          DeadEnd dead_end;
          dead_end.route = RouteTo(s);
          dead_end.route.push_back(vocabulary_[edge_command_[e]]);
          dead_end.lost = std::move(lost);
          result_.dead_ends.push_back(std::move(dead_end));
        }
        ++result_.dead_ends[group->second].steps;
      }
    }
    std::stable_sort(
        result_.dead_ends.begin(), result_.dead_ends.end(),
        [](const DeadEnd& a, const DeadEnd& b) { return a.route.size() < b.route.size(); });
  }

  std::vector<StateChange> Changes(const GameState& before, const GameState& after) const {
    std::vector<StateChange> changes;
    if (before.Here != after.Here)
      changes.push_back({StateChange::What::kPlace, 0, before.Here, after.Here});
    for (const int o : codec_->Objects())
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
  std::uint64_t max_states_;
  bool stop_at_win_;
  std::vector<std::string> vocabulary_;
  EngineRunner runner_;
  GameState start_;
  GameState decoded_;
  std::optional<StateCodec> codec_;
  std::optional<StateStore> store_;
  std::vector<std::uint8_t> key_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> command_;
  std::vector<std::uint32_t> depth_;
  std::vector<Kind> kind_;
  std::vector<std::uint64_t> edge_begin_;
  std::vector<std::uint32_t> edge_target_;
  std::vector<std::uint16_t> edge_command_;
  std::vector<std::pair<std::uint32_t, std::size_t>> successors_;
  std::optional<std::uint64_t> won_index_;
  SolveResult result_;
};

bool Used(std::string_view text) {
  return !text.empty();
}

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
  SolveResult full =
      Search(adventure, options, std::min(options.full_states, options.max_states), true).Run();
  full.full_states = full.states;
  if (full.complete || full.won) return full;
  SolveResult light = Search(adventure, options, options.max_states, false).Run();
  light.without_drop = light.won;
  light.no_win_within = full.no_win_within;
  light.full_states = full.states;
  light.second_pass = true;
  light.second_complete = light.complete;
  light.complete = false;
  light.dead_ends.clear();
  light.dead_end_states = 0;
  light.random_steps += full.random_steps;
  light.failures += full.failures;
  for (std::size_t i = 0; i < light.place_reached.size(); ++i)
    light.place_reached[i] = light.place_reached[i] || full.place_reached[i];
  for (std::size_t i = 0; i < light.object_met.size(); ++i)
    light.object_met[i] = light.object_met[i] || full.object_met[i];
  for (std::size_t i = 0; i < light.rule_done.size(); ++i)
    light.rule_done[i] = light.rule_done[i] || full.rule_done[i];
  return light;
}

bool ReplayWins(const Adventure& adventure, const std::vector<std::string>& route) {
  EngineRunner runner(adventure);
  if (runner.StartNewGame() != Outcome::kTurn) return false;
  for (const std::string& command : route) {
    const GameState before = runner.State();
    if (Classify(runner) != Outcome::kTurn) return false;
    runner.State() = before;
    if (runner.Command(command) != Outcome::kTurn) return false;
  }
  return Classify(runner) == Outcome::kWon;
}

}  // namespace fablemoor::authoring
