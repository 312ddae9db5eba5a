#include "commands/dispatch.h"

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

// The whole command vocabulary, in order; the first match wins. The direction
// words come first, in direction order, each followed by its first letter for
// the first ten directions where no earlier direction has taken that letter.
constexpr BuiltinWord kBuiltinWords[] = {
    // The direction words.
    {"NORTH", kWhole, Toward<1>},
    {"N", kWhole, Toward<1>},
    {"NORTHWEST", kWhole, Toward<2>},
    {"SOUTH", kWhole, Toward<3>},
    {"S", kWhole, Toward<3>},
    {"NORTHEAST", kWhole, Toward<4>},
    {"EAST", kWhole, Toward<5>},
    {"E", kWhole, Toward<5>},
    {"SOUTHWEST", kWhole, Toward<6>},
    {"WEST", kWhole, Toward<7>},
    {"W", kWhole, Toward<7>},
    {"SOUTHEAST", kWhole, Toward<8>},
    {"UP", kWhole, Toward<9>},
    {"U", kWhole, Toward<9>},
    {"DOWN", kWhole, Toward<10>},
    {"D", kWhole, Toward<10>},
    {"CLIMB", kWhole, Toward<11>},
    {"JUMP", kWhole, Toward<12>},
    {"IN", kWhole, Toward<13>},
    {"OUT", kWhole, Toward<14>},
    {"CROSS", kWhole, Toward<15>},
    // Two-letter forms of the diagonals.
    {"NW", kWhole, Toward<2>},
    {"NE", kWhole, Toward<4>},
    {"SW", kWhole, Toward<6>},
    {"SE", kWhole, Toward<8>},
    // GO and a direction, or any other whole word, as if typed alone.
    {"GO", kWhole, GoOn},
    // The introduction, the score, the help screen and the settings.
    {"INSTRUCTIONS", kWhole, IntroductionScreen},
    {"INST", kPrefix, IntroductionScreen},
    {"SCORE", kWhole, ShowScore},
    {"SCOR", kPrefix, ShowScore},
    {"COMM", kPrefix, HelpScreen},
    {"*COL", kWhole, SetTextColour},
    {"*COLOUR", kWhole, SetTextColour},
    {"COMMANDS", kWhole, HelpScreen},
    {"*TEXT", kWhole, SetDescriptionLength},
    // The game-state file.
    {"LOAD", kWhole, Load},
    {"SAVE", kWhole, Save},
    // The objects.
    {"EAT", kWhole, Eat},
    {"DROP", kPrefix, Drop},
    {"THRO", kPrefix, Drop},
    {"EXAM", kPrefix, Examine},
    {"EXAMINE", kWhole, Examine},
    // Fixed replies.
    {"SHIT", kPrefix, Say<kRelieved>},
    {"PISS", kPrefix, Say<kRelief>},
    {"FUCK", kPrefix, Say<kWashMouth>},
    // The inventory.
    {"INVE", kPrefix, Inventory},
    {"INV", kWhole, Inventory},
    {"LIST", kPrefix, Inventory},
    {"I", kWhole, Inventory},
    // Taking; "GET " is GET itself.
    {"TAKE", kPrefix, Take},
    {"GET ", kPrefix, Take},
    // The place, its exits and hints, and the end of the game.
    {"LOOK", kWhole, Look},
    {"EXIT", kPrefix, ListExits},
    {"DESC", kPrefix, Describe},
    {"HELP", kWhole, HintLines},
    {"QUIT", kWhole, Quit},
};

}  // namespace

std::span<const BuiltinWord> BuiltinWords() {
  return kBuiltinWords;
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
