// Typed command streams played in-process on the virtual screen, on a small
// database whose numbers (exits, rule gates, object places and links, rule
// places, needed and resulting objects, the finale) the input picks from
// values in and out of range.
//
// Input: 24 bytes that pick the database's numbers, then the keys; a line
// feed is Enter, bytes 0x80..0x8B are the special keys, and '/' is typed as
// '_' so that SAVE and LOAD stay in the scratch directory.
//
// Expected: play ends only by the end of input or by the program's own end,
// or by an overflow that the database itself holds; the current place is one
// of the table's places; element 0 of the state's tables, which is no slot,
// is never written; and the same keys give the same screen and state again.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/face.h"
#include "console/screen_console.h"
#include "console/virtual_screen.h"
#include "fuzz_support.h"
#include "model/adventure_model.h"
#include "model/failure.h"
#include "model/game.h"
#include "play/main_flow.h"
#include "scripted_run.h"
#include "state/game_state_file.h"
#include "test_adventure.h"

namespace fablemoor::fuzz {
namespace {

constexpr const char* kNumbers[] = {
    "0",    "1",     "2",      "3",   "-1",  "-2",   "7",     "200", "201", "120", "121", "-200",
    "-201", "32767", "-32768", "255", "256", "1000", "-1000", "2.5", "",    "abc", "1e3", "99999"};
constexpr int kNumberCount = sizeof kNumbers / sizeof kNumbers[0];
constexpr std::string_view kOverflowing = "99999";
constexpr std::size_t kPicks = 24;

constexpr int kSpecialKeys[] = {keys::kBackspace,  keys::kEscape,   keys::kDelete,
                                keys::kLeft,       keys::kUp,       keys::kDown,
                                keys::kPageUp,     keys::kPageDown, keys::kHotUndo,
                                keys::kHotNewGame, keys::kHotExit,  keys::kHotHelp};

class Picks {
 public:
  explicit Picks(std::string_view& input) {
    for (std::size_t i = 0; i < kPicks; ++i)
      values_.push_back(kNumbers[TakeByte(input) % kNumberCount]);
  }
  std::string operator[](std::size_t i) const { return values_[i]; }
  bool Overflowing() const {
    for (const std::string& value : values_)
      if (value == kOverflowing) return true;
    return false;
  }

 private:
  std::vector<std::string> values_;
};

testing::TestAdventure Build(const Picks& n) {
  testing::TestAdventure adventure;
  adventure.Place(1, "in a hall", {"A bare hall.", "Doors lead north and east."})
      .Exit(1, n[0], n[1], n[2])
      .Exit(3, n[3], "0", "0")
      .Exit(5, 2)
      .Exit(9, n[4], "200", "1")
      .Hints("Try the door.", "Or the lever.");
  adventure.Place(2, "in a cellar", {"A damp cellar."})
      .Exit(7, 1)
      .Exit(10, n[5], n[6], "0")
      .Dark(n[7] == "0" ? "NO" : "YES");
  adventure.Place(200, "on a ledge", {"A narrow ledge."}).Exit(2, 1).Deadly();
  adventure.Object(1, "a brass lamp", "LAMP", n[8])
      .Field(ObjectLine::kAppearRule, n[9])
      .Field(ObjectLine::kLinkPlace, n[10])
      .Field(ObjectLine::kLinkRule, n[11])
      .Field(ObjectLine::kLinkSense, n[12]);
  adventure.Object(2, "a small key", "KEY", n[13])
      .Field(ObjectLine::kExamine1, "It is small.")
      .Field(ObjectLine::kKind, "LIGHT");
  adventure.Object(120, "a gold coin", "COIN", 1)
      .Field(ObjectLine::kVerb, "RUB")
      .Field(ObjectLine::kVerbReply1, "It shines.");
  adventure.Rule(1, n[14], n[15])
      .Field(RuleLine::kOnText1, "The door is open.")
      .Field(RuleLine::kOffText1, "The door is shut.")
      .Field(RuleLine::kVerb, "OPEN")
      .Field(RuleLine::kNoun, "DOOR")
      .Field(RuleLine::kNeeds, n[16])
      .Field(RuleLine::kNeeds2, n[17])
      .Field(RuleLine::kResult, n[18])
      .Field(RuleLine::kReply1, "It opens.")
      .Field(RuleLine::kRefusal1, "You need the key.")
      .Field(RuleLine::kUndoVerb, "CLOSE")
      .Field(RuleLine::kUndoNoun, "DOOR")
      .Field(RuleLine::kUndoNeeds, n[19])
      .Field(RuleLine::kUndoResult, n[20])
      .Field(RuleLine::kUndoReply1, "It closes.");
  adventure.Rule(200, "0")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER")
      .Field(RuleLine::kResult, n[21])
      .Field(RuleLine::kReply1, "Click.");
  adventure.Finale(n[22], n[23], "1", {"You win!"});
  adventure.Intro({"Welcome.", "Type HELP."});
  return adventure;
}

struct Outcome {
  std::vector<std::string> rows;
  std::string state;
};

Outcome Play(const Adventure& adventure, std::string_view typed, bool overflow_possible) {
  ClearScratchDirectory();
  VirtualScreen screen;
  screen.KeepScrolledRows(true);
  testing::ScriptedKeyboard keyboard;
  for (char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      keyboard.Press(keys::kEnter);
    } else if (byte >= 0x80 && byte < 0x80 + std::size(kSpecialKeys)) {
      keyboard.Press(kSpecialKeys[byte - 0x80]);
    } else {
      keyboard.Press(byte == '/' ? '_' : byte);
    }
  }
  ScreenConsole console(screen, keyboard);
  PlayFlow flow(ScratchDirectory() + "/TEST.ADV");
  Game game(adventure, console, GameOptions{.seed = 7}, flow);
  try {
    RunStages(game, flow, Stage::kNewGame);
  } catch (const InputExhausted&) {
  } catch (const Failure& failure) {
    Expect(overflow_possible && failure.Code() == FailureCode::kOverflow,
           "play ends by a failure only for a number of the database beyond 16 bits");
  }
  const GameState& state = game.state;
  const int here = std::abs(static_cast<int>(state.Here));
  Expect(here >= 1 && here <= PlaceCount, "the current place is a place of the table");
  Expect(state.ObjectPlace[0] == 0 && state.RuleFlag[0] == 0 && state.Visited[0] == 0,
         "element 0 of a table is never written");
  Outcome outcome{screen.ScrolledRows(), GameStateText(state)};
  for (int row = 1; row <= ScreenRows; ++row) outcome.rows.push_back(screen.RowText(row));
  return outcome;
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const fuzz::Picks picks(input);
  const fuzz::InScratchDirectory in_scratch;
  std::unique_ptr<const Adventure> adventure;
  try {
    adventure = fuzz::Build(picks).Load();
  } catch (const Failure& failure) {
    fuzz::Expect(picks.Overflowing() && failure.Code() == FailureCode::kOverflow,
                 "the database loads unless an exit is beyond 16 bits");
    return 0;
  }
  const fuzz::Outcome first = fuzz::Play(*adventure, input, picks.Overflowing());
  const fuzz::Outcome second = fuzz::Play(*adventure, input, picks.Overflowing());
  fuzz::Expect(first.rows == second.rows && first.state == second.state,
               "the same keys give the same screen and state");
  return 0;
}
