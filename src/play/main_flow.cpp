#include "play/main_flow.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "commands/turn_start.h"
#include "display/place_display.h"
#include "model/failure.h"
#include "play/hot_key_actions.h"
#include "play/new_game.h"
#include "state/death_sequence.h"

namespace fablemoor {

Stage EnterStage(Game& game, Stage stage) {
  switch (stage) {
    case Stage::kNewGame:
      return NewGame(game);
    case Stage::kFullDisplay:
      return FullPlaceDisplay(game);
    case Stage::kListing:
      return ListingStage(game);
    case Stage::kTurnStart:
      return TurnStart(game);
    case Stage::kDeath:
      return DeathSequence(game);
    case Stage::kEnd:
      return Stage::kEnd;
  }
  return Stage::kEnd;
}

Stage EnterStagesUpToInput(Game& game, Stage stage) {
  while (stage == Stage::kFullDisplay || stage == Stage::kListing) stage = EnterStage(game, stage);
  return stage;
}

// The general failure trap: once a SAVE or LOAD has armed it, a failure
// abandons what is under way and play resumes at the turn start. A failure
// that comes again before a new command was read would come back for ever (the
// turn start's own checks raised it), so it stops the program as an untrapped
// failure does.
//
// Around the stages, the flow keeps the state before every command of the
// game for undo, and answers the hot keys that a read meets.
void RunStages(Game& game, const PlayFlow& flow, Stage first) {
  std::optional<std::uint64_t> resumed_after;  // the commands read at the last resume
  UndoHistory history;
  // The dead-end warning: the state last looked at, whether it was lost, and
  // the commands read then. A warning comes when a command leaves the game
  // lost; an undo only looks again.
  std::optional<PlayState> checked;
  bool checked_lost = false;
  std::uint64_t checked_at = flow.CommandsRead();
  for (Stage stage = first; stage != Stage::kEnd;) {
    if (stage == Stage::kNewGame) history.Clear();
    if (stage == Stage::kTurnStart && flow.DeadEndCheck() &&
        (!checked || std::memcmp(&*checked, &static_cast<const PlayState&>(game.state),
                                 sizeof(PlayState)) != 0)) {
      const bool lost = flow.DeadEndCheck()(game);
      if (lost && !checked_lost && flow.CommandsRead() != checked_at)
        game.console.WriteLine(
            "Warning: this game can no longer be won; Alt-U (\\u) undoes the last command.");
      checked = game.state;
      checked_lost = lost;
      checked_at = flow.CommandsRead();
    }
    if (stage == Stage::kTurnStart) history.Mark(game, flow.CommandsRead());
    try {
      const Stage next = EnterStage(game, stage);
      history.KeepIfCommandRead(flow.CommandsRead());
      stage = next;
    } catch (const HotKeyPressed& pressed) {
      stage = AnswerHotKey(game, pressed.Key(), history, stage, &flow.Hints());
    } catch (const Failure&) {
      history.KeepIfCommandRead(flow.CommandsRead());
      if (!flow.TrapArmed() || resumed_after == flow.CommandsRead()) throw;
      resumed_after = flow.CommandsRead();
      stage = Stage::kTurnStart;
    }
  }
}

}  // namespace fablemoor
