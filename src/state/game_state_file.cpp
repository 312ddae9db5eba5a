#include "state/game_state_file.h"

#include <optional>

#include "console/console.h"
#include "files/file_replace.h"
#include "state/saved_game_files.h"

namespace fablemoor {

namespace {

Stage Finish(Game& game, Stage next) {
  game.flow.ArmTrap();
  return next;
}

}  // namespace

std::string GameStateFileName(std::string_view noun) {
  return std::string(noun.empty() ? "TEMP" : noun) + ".ADV";
}

void ReportFileFailure(Console& console, FailureCode code) {
  if (const std::string_view message = FileFailureMessage(code); !message.empty())
    console.WriteLine(message);
}

// The new file replaces the old one only when complete, so a failed SAVE keeps
// the previous save, and "ok" comes only once the new file is in place.
Stage Save(Game& game) {
  Console& console = game.console;
  try {
    const std::string target = FollowLinks(GameStateFileName(game.state.Noun));
    if (const char* reason = ReplaceRefusal(target, game.flow.AdventurePath())) {
      console.WriteLine("Error during write to disk.");
      console.WriteLine(reason);
      return Finish(game, Stage::kTurnStart);
    }
    ReplaceFile(target, GameStateText(game.state));
  } catch (const Failure& failure) {
    console.WriteLine("Error during write to disk.");
    ReportFileFailure(console, failure.Code());
    return Finish(game, Stage::kTurnStart);
  }
  console.WriteLine("ok");
  return Finish(game, Stage::kTurnStart);
}

// The whole file is read and checked before the game state changes, so a
// failed LOAD leaves the game as it was.
Stage Load(Game& game) {
  Console& console = game.console;
  std::optional<SavedValues> values;
  try {
    values = ReadGameStateFile(GameStateFileName(game.state.Noun));
  } catch (const Failure& failure) {
    console.WriteLine("Error during load from disk.");
    ReportFileFailure(console, failure.Code());
    return Finish(game, Stage::kTurnStart);
  }
  if (!values) {
    console.WriteLine("File is not for this adventure!");
    return Finish(game, Stage::kTurnStart);
  }
  RestoreSavedValues(*values, game.state);
  console.WriteLine("ok.");
  return Finish(game, Stage::kFullDisplay);
}

}  // namespace fablemoor
