/*
 * Drives play as a loop in which the handler of one stage names the next; only the stage value and
 * the shared Game pass between them, and kEnd stops the loop without running a handler.
 */
#include "app/main_flow.h"

#include "app/new_game.h"
#include "commands/turn_start.h"
#include "display/place_display.h"
#include "state/death_sequence.h"

namespace fablemoor {

Stage EnterStage(Game& game, Stage stage) {
  switch (stage) {
    case Stage::kNewGame: return NewGame(game);
    case Stage::kFullDisplay: return FullPlaceDisplay(game);
    case Stage::kListing: return ListingStage(game);
    case Stage::kTurnStart: return TurnStart(game);
    case Stage::kDeath: return DeathSequence(game);
    case Stage::kEnd: return Stage::kEnd;
  }
  return Stage::kEnd;
}

void RunStages(Game& game, Stage first) {
  for (Stage stage = first; stage != Stage::kEnd;) stage = EnterStage(game, stage);
}

}  // namespace fablemoor
