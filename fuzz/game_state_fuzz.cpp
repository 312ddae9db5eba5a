// Any bytes as a game-state file: LOAD of it into a game in progress, SAVE
// over it, and a SAVE/LOAD round trip of the state that follows.
//
// Expected: LOAD either says "ok." and goes on to the place display, or gives
// one of its refusals and leaves every part of the game state as it was; a
// loaded state shows a place and a colour that exist; SAVE writes exactly the
// game-state text of the state, and LOAD of that gives the same state back;
// SAVE replaces the fuzzed file only when LOAD took it or it was empty, and
// otherwise refuses and leaves its bytes as they were.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/adventure_loader.h"
#include "fuzz_support.h"
#include "model/game.h"
#include "state/game_state_file.h"
#include "test_adventure.h"

namespace fablemoor::fuzz {
namespace {

using Lines = std::vector<std::string>;

// A game in a state whose values all differ from those of a new game.
struct Fixture {
  Fixture() {
    testing::TestAdventure built;
    built.Place(1, "a hall", {"A hall."});
    built.Place(7, "a loft", {"A loft."});
    adventure_path = built.Write(ScratchDirectory(), "FIXTURE") + ".ADV";
    adventure = LoadAdventureDatabase(adventure_path, 250);
  }

  GameState Distinct() const {
    GameState state;
    state.Here = 7;
    state.PreviousPlace = 1;
    state.Score = 321;
    state.TextMode = 2;
    state.TextColour = 9;
    state.CarriedCount = 2;
    state.HaveLight = 1;
    for (int o = 1; o <= ObjectCount; ++o)
      state.ObjectPlace[o] = static_cast<std::int16_t>(o % 9 - 1);
    for (int r = 1; r <= RuleCount; ++r) state.RuleFlag[r] = static_cast<std::int16_t>(r % 2);
    for (int p = 1; p <= PlaceCount; ++p) state.Visited[p] = static_cast<std::int16_t>(p % 3);
    state.InputLine = "LOAD GAME";
    state.Verb = "LOAD";
    state.Noun = "GAME";
    state.VerbPrefix = "LOAD";
    return state;
  }

  std::string adventure_path;
  std::unique_ptr<const Adventure> adventure;
};

// Every field of the state, for comparing two states.
std::string Snapshot(const GameState& state) {
  std::string text = GameStateText(state);
  for (std::int16_t value : {state.PreviousPlace, state.TextMode, state.HaveLight, state.GameWon,
                             state.ObjectPlace[0], state.RuleFlag[0], state.Visited[0]})
    text += std::to_string(value) + ",";
  return text + state.InputLine + "|" + state.Verb + "|" + state.Noun + "|" + state.VerbPrefix;
}

// What SAVE and LOAD tell the main flow, and the database's path they ask for.
struct RecordingFlow : FlowLink {
  std::string path;
  bool trap_armed = false;
  void ArmTrap() override { trap_armed = true; }
  std::string_view AdventurePath() const override { return path; }
};

Lines Run(Stage (*handler)(Game&), Game& game, RecordingFlow& flow, RecordingConsole& console,
          const std::string& noun, Stage& stage) {
  flow.trap_armed = false;
  game.state.Noun = noun;
  stage = handler(game);
  Expect(flow.trap_armed, "every SAVE and LOAD arms the failure trap");
  return console.TakeLines();
}

}  // namespace
}  // namespace fablemoor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fablemoor;
  using fuzz::Expect;
  static const fuzz::Fixture fixture;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fuzz::InScratchDirectory in_scratch;
  fuzz::ClearScratchDirectory();
  // The fixture's adventure went with the scratch files; LOAD and SAVE only
  // compare their targets with its path.
  fuzz::WriteScratchFile("GAME.ADV", bytes);

  fuzz::RecordingConsole console;
  fuzz::RecordingFlow flow;
  flow.path = fixture.adventure_path;
  Game game(*fixture.adventure, console, {}, flow);
  game.state = fixture.Distinct();
  const std::string before = fuzz::Snapshot(game.state);
  Stage stage = Stage::kEnd;
  const fuzz::Lines loaded = fuzz::Run(Load, game, flow, console, "GAME", stage);
  const bool accepted = loaded == fuzz::Lines{"ok."};
  if (accepted) {
    Expect(stage == Stage::kFullDisplay, "a complete LOAD goes on to the place display");
    const int here = std::abs(static_cast<int>(game.state.Here));
    Expect(here >= 1 && here <= PlaceCount, "a loaded place exists");
    Expect(game.state.TextColour >= 1 && game.state.TextColour <= 15, "a loaded colour exists");
  } else {
    Expect(!loaded.empty() && (loaded[0] == "Error during load from disk." ||
                               loaded[0] == "File is not for this adventure!"),
           "a refused LOAD says so");
    Expect(loaded.size() <= 2, "a refused LOAD gives at most a message line");
    Expect(stage == Stage::kTurnStart, "a refused LOAD goes back to the turn start");
    game.state.Noun = "GAME";
    Expect(fuzz::Snapshot(game.state) == before, "a refused LOAD changes nothing");
  }

  const std::string expected = GameStateText(game.state);
  const fuzz::Lines over = fuzz::Run(Save, game, flow, console, "GAME", stage);
  if (accepted || bytes.empty()) {
    Expect(over == fuzz::Lines{"ok"}, "SAVE replaces a file that LOAD takes");
    Expect(fuzz::ReadScratchFile("GAME.ADV") == expected, "SAVE writes the game-state text");
  } else {
    Expect(over == fuzz::Lines{"Error during write to disk.", "That file is not a saved game."},
           "SAVE refuses to replace a file that LOAD refuses");
    Expect(fuzz::ReadScratchFile("GAME.ADV") == bytes, "a refused SAVE leaves the file alone");
  }
  Expect(fuzz::Run(Save, game, flow, console, "COPY", stage) == fuzz::Lines{"ok"},
         "SAVE to a new file");
  Expect(stage == Stage::kTurnStart, "SAVE goes back to the turn start");
  Expect(fuzz::ReadScratchFile("COPY.ADV") == expected, "SAVE writes the game-state text");

  // LOAD of what SAVE wrote, into a different state, gives the state back.
  const GameState kept = game.state;
  game.state = GameState{};
  game.state.TextColour = 3;
  const fuzz::Lines reloaded = fuzz::Run(Load, game, flow, console, "COPY", stage);
  Expect(reloaded == fuzz::Lines{"ok."}, "LOAD takes what SAVE wrote");
  Expect(GameStateText(game.state) == GameStateText(kept), "SAVE then LOAD gives the same state");
  return 0;
}
