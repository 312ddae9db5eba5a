#include "commands/dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "commands/exits_listing.h"
#include "commands/info_commands.h"
#include "console/console.h"
#include "rules/rule_matcher.h"
#include "state/game_state_file.h"
#include "verbs/examine_eat.h"
#include "verbs/inventory_look.h"
#include "verbs/movement.h"
#include "verbs/take_drop.h"

namespace fablemoor {

namespace {

template <int Direction>
Stage Toward(Game& game) {
  return Move(game, Direction);
}

template <const char* Text>
Stage Say(Game& game) {
  game.console.WriteLine(Text);
  return Stage::kTurnStart;
}

constexpr char kRelieved[] = "Aaaah...That was just what I needed.";
constexpr char kRelief[] = "Aaaah...What a relief that was!.";
constexpr char kWashMouth[] = "Go wash your mouth out!";

// GO: the second word becomes the first and the search starts again. The
// four-character prefix still holds "GO  ", so only whole words can match it.
Stage GoOn(Game& game) {
  game.state.Verb = game.state.Noun;
  game.state.Noun.clear();
  return Dispatch(game);
}

Stage Describe(Game&) {
  return Stage::kFullDisplay;
}
Stage Quit(Game&) {
  return Stage::kEnd;
}

constexpr WordTest kWhole = WordTest::kWholeWord;
constexpr WordTest kPrefix = WordTest::kPrefix;
using enum NounUse;
using enum Effect;

// The whole command vocabulary, in order; the first match wins. The direction
// words come first, in direction order, each followed by its first letter for
// the first ten directions where no earlier direction has taken that letter.
constexpr BuiltinWord kBuiltinWords[] = {
    // The direction words.
    {"NORTH", kWhole, Toward<1>, kNone, kMoves, 1, "North"},
    {"N", kWhole, Toward<1>, kNone, kMoves, 15, "N"},
    {"NORTHWEST", kWhole, Toward<2>, kNone, kMoves, 6, "Northwest"},
    {"SOUTH", kWhole, Toward<3>, kNone, kMoves, 2, "South"},
    {"S", kWhole, Toward<3>, kNone, kMoves, 16, "S"},
    {"NORTHEAST", kWhole, Toward<4>, kNone, kMoves, 5, "Northeast"},
    {"EAST", kWhole, Toward<5>, kNone, kMoves, 3, "East"},
    {"E", kWhole, Toward<5>, kNone, kMoves, 17, "E"},
    {"SOUTHWEST", kWhole, Toward<6>, kNone, kMoves, 8, "Southwest"},
    {"WEST", kWhole, Toward<7>, kNone, kMoves, 4, "West"},
    {"W", kWhole, Toward<7>, kNone, kMoves, 18, "W"},
    {"SOUTHEAST", kWhole, Toward<8>, kNone, kMoves, 7, "Southeast"},
    {"UP", kWhole, Toward<9>, kNone, kMoves, 9, "Up"},
    {"U", kWhole, Toward<9>, kNone, kMoves, 23, "U"},
    {"DOWN", kWhole, Toward<10>, kNone, kMoves, 10, "Down"},
    {"D", kWhole, Toward<10>, kNone, kMoves, 24, "D"},
    {"CLIMB", kWhole, Toward<11>, kNone, kMoves, 13, "Climb"},
    {"JUMP", kWhole, Toward<12>, kNone, kMoves, 14, "Jump"},
    {"IN", kWhole, Toward<13>, kNone, kMoves, 11, "In"},
    {"OUT", kWhole, Toward<14>, kNone, kMoves, 12, "Out"},
    {"CROSS", kWhole, Toward<15>, kNone, kMoves},
    // Two-letter forms of the diagonals.
    {"NW", kWhole, Toward<2>, kNone, kMoves, 20, "NW"},
    {"NE", kWhole, Toward<4>, kNone, kMoves, 19, "NE"},
    {"SW", kWhole, Toward<6>, kNone, kMoves, 22, "SW"},
    {"SE", kWhole, Toward<8>, kNone, kMoves, 21, "SE"},
    // GO and a direction, or any other whole word, as if typed alone.
    {"GO", kWhole, GoOn, kCommand, kDispatchesAgain},
    // The introduction, the score, the help screen and the settings.
    {"INSTRUCTIONS", kWhole, IntroductionScreen, kNone, kShowsOnly},
    {"INST", kPrefix, IntroductionScreen, kNone, kShowsOnly},
    {"SCORE", kWhole, ShowScore, kNone, kShowsOnly, 39, "Score"},
    {"SCOR", kPrefix, ShowScore, kNone, kShowsOnly},
    {"COMM", kPrefix, HelpScreen, kNone, kShowsOnly},
    {"*COL", kWhole, SetTextColour, kNumber, kChangesSettings},
    {"*COLOUR", kWhole, SetTextColour, kNumber, kChangesSettings},
    {"COMMANDS", kWhole, HelpScreen, kNone, kShowsOnly},
    {"*TEXT", kWhole, SetDescriptionLength, kNumber, kChangesSettings},
    // The game-state file.
    {"LOAD", kWhole, Load, kFileName, kGameStateFile},
    {"SAVE", kWhole, Save, kFileName, kGameStateFile},
    // The objects.
    {"EAT", kWhole, Eat, kObject, kChangesObjects, 25, "Eat"},
    {"DROP", kPrefix, Drop, kObject, kChangesObjects, 26, "Drop"},
    {"THRO", kPrefix, Drop, kObject, kChangesObjects, 27, "Throw"},
    {"EXAM", kPrefix, Examine, kObject, kShowsOnly, 28, "Exam"},
    {"EXAMINE", kWhole, Examine, kObject, kShowsOnly, 29, "Examine"},
    // Fixed replies.
    {"SHIT", kPrefix, Say<kRelieved>, kNone, kShowsOnly},
    {"PISS", kPrefix, Say<kRelief>, kNone, kShowsOnly},
    {"FUCK", kPrefix, Say<kWashMouth>, kNone, kShowsOnly},
    // The inventory.
    {"INVE", kPrefix, Inventory, kNone, kShowsOnly, 32, "Inventory"},
    {"INV", kWhole, Inventory, kNone, kShowsOnly, 31, "Inv"},
    {"LIST", kPrefix, Inventory, kNone, kShowsOnly, 33, "List"},
    {"I", kWhole, Inventory, kNone, kShowsOnly, 30, "I"},
    // Taking; "GET " is GET itself.
    {"TAKE", kPrefix, Take, kObject, kChangesObjects, 34, "Take"},
    {"GET ", kPrefix, Take, kObject, kChangesObjects, 35, "Get"},
    // The place, its exits and hints, and the end of the game.
    {"LOOK", kWhole, Look, kNone, kShowsOnly, 36, "Look"},
    {"EXIT", kPrefix, ListExits, kNone, kShowsOnly},
    {"DESC", kPrefix, Describe, kNone, kShowsOnly, 37, "Desc,Describe"},
    {"HELP", kWhole, HintLines, kNone, kShowsOnly, 38, "Help"},
    {"QUIT", kWhole, Quit, kNone, kEndsGame},
};

}  // namespace

std::span<const BuiltinWord> BuiltinWords() {
  return kBuiltinWords;
}

std::string_view TypedWord(const BuiltinWord& entry) {
  std::string_view word = entry.word;
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  return word;
}

std::vector<std::string> HelpVerbLines(std::span<const BuiltinWord> table) {
  constexpr std::size_t kWidth = 70;
  std::vector<const BuiltinWord*> listed;
  for (const BuiltinWord& entry : table)
    if (entry.help_rank > 0) listed.push_back(&entry);
  std::stable_sort(listed.begin(), listed.end(), [](const BuiltinWord* a, const BuiltinWord* b) {
    return a->help_rank < b->help_rank;
  });
  std::vector<std::string_view> spellings;
  for (const BuiltinWord* entry : listed)
    for (std::size_t start = 0; start <= entry->help.size();) {
      const std::size_t comma = std::min(entry->help.find(',', start), entry->help.size());
      spellings.push_back(entry->help.substr(start, comma - start));
      start = comma + 1;
    }
  // Each item is one spelling and its comma; the last two make one item.
  std::vector<std::string> items;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    if (i + 2 == spellings.size()) {
      items.push_back(std::string(spellings[i]) + " and " + std::string(spellings[i + 1]) + ".");
      break;
    }
    items.push_back(std::string(spellings[i]) + (i + 1 == spellings.size() ? "." : ","));
  }
  std::vector<std::string> lines;
  std::string line = "also, ";
  for (const std::string& item : items) {
    if (line.size() + item.size() > kWidth && line.find_first_not_of(' ') != std::string::npos) {
      lines.push_back(std::move(line));
      line = " ";
    }
    line += item;
  }
  lines.push_back(std::move(line));
  return lines;
}

namespace {

bool Takes(const BuiltinWord& entry, std::string_view verb, std::string_view verb_prefix) {
  return (entry.test == WordTest::kWholeWord ? verb : verb_prefix) == entry.word;
}

constexpr std::size_t kWordCount = std::size(kBuiltinWords);

// The entries by the first character of their word, each run in dispatch
// order: a verb and a prefix that begin alike can only be taken by the
// entries whose word begins so too.
struct FirstCharacterIndex {
  std::array<std::uint8_t, 257> start{};  // the run of character c: start[c]..start[c + 1]
  std::array<std::uint8_t, kWordCount> entry{};
};

constexpr FirstCharacterIndex MakeFirstCharacterIndex() {
  FirstCharacterIndex index;
  std::array<std::uint8_t, 257> next{};
  for (const BuiltinWord& word : kBuiltinWords)
    ++index.start[static_cast<unsigned char>(word.word[0]) + 1];
  for (std::size_t c = 1; c <= 256; ++c)
    index.start[c] = static_cast<std::uint8_t>(index.start[c] + index.start[c - 1]);
  next = index.start;
  for (std::size_t k = 0; k < kWordCount; ++k)
    index.entry[next[static_cast<unsigned char>(kBuiltinWords[k].word[0])]++] =
        static_cast<std::uint8_t>(k);
  return index;
}

constexpr FirstCharacterIndex kFirstCharacterIndex = MakeFirstCharacterIndex();
static_assert(kWordCount < 256);

}  // namespace

const BuiltinWord* BuiltinWordFor(std::string_view verb, std::string_view verb_prefix) {
  if (verb.empty() || verb_prefix.empty() || verb[0] != verb_prefix[0]) {
    for (const BuiltinWord& entry : kBuiltinWords)
      if (Takes(entry, verb, verb_prefix)) return &entry;
    return nullptr;
  }
  const auto c = static_cast<unsigned char>(verb[0]);
  for (std::size_t k = kFirstCharacterIndex.start[c]; k < kFirstCharacterIndex.start[c + 1u]; ++k) {
    const BuiltinWord& entry = kBuiltinWords[kFirstCharacterIndex.entry[k]];
    if (Takes(entry, verb, verb_prefix)) return &entry;
  }
  return nullptr;
}

Stage Dispatch(Game& game) {
  if (const BuiltinWord* entry = BuiltinWordFor(game.state.Verb, game.state.VerbPrefix))
    return entry->handler(game);
  if (!game.state.Noun.empty()) return MatchActionRules(game);
  game.console.WriteLine("Sorry, I dont understand you.");
  return Stage::kTurnStart;
}

}  // namespace fablemoor
