// The main flow: enters one stage after another, from the new game to the end
// of the program.
#pragma once

#include <cstdint>
#include <string>

#include "model/game.h"
#include "play/hot_key_actions.h"

namespace fablemoor {

// The main flow's own records about one run, which no handler sees.
class PlayFlow final : public FlowLink {
 public:
  explicit PlayFlow(std::string adventure_path = {}) : adventure_path_(std::move(adventure_path)) {}

  void ArmTrap() override { trap_armed_ = true; }
  void CommandRead() override { ++commands_read_; }
  std::string_view AdventurePath() const override { return adventure_path_; }

  // Whether a game at the turn start can no longer be won; when set, a
  // warning follows every command that leaves the game so.
  void SetDeadEndCheck(std::function<bool(const Game&)> check) { dead_end_ = std::move(check); }
  const std::function<bool(const Game&)>& DeadEndCheck() const { return dead_end_; }

  // What the hint key shows; none unless set.
  void SetHints(HintSource hints) { hints_ = std::move(hints); }
  const HintSource& Hints() const { return hints_; }

  // Set by the first SAVE or LOAD: from then on a failure resumes at the turn start.
  bool TrapArmed() const { return trap_armed_; }
  // Counts the command lines read, so that the trap can tell a failure that
  // comes again before any new command from one in a later command.
  std::uint64_t CommandsRead() const { return commands_read_; }

 private:
  std::string adventure_path_;
  HintSource hints_;
  std::function<bool(const Game&)> dead_end_;
  bool trap_armed_ = false;
  std::uint64_t commands_read_ = 0;
};

// Runs one stage and returns the stage it ends in.
Stage EnterStage(Game& game, Stage stage);

// Enters the stages that read nothing (the place display and its listing)
// from `stage` on, and returns the first one that reads or ends: the turn
// start, the death sequence, the new game or the end.
Stage EnterStagesUpToInput(Game& game, Stage stage);

// Runs stages from `first` until one ends the program; `flow` is the game's link.
void RunStages(Game& game, const PlayFlow& flow, Stage first);

}  // namespace fablemoor
