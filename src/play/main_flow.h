// The main flow: enters one stage after another, from the new game to the end
// of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/game.h"
#include "play/autosave.h"
#include "play/hot_key_actions.h"

namespace fablemoor {

// The main flow's own records about one run, which no handler sees.
class PlayFlow final : public FlowLink {
 public:
  explicit PlayFlow(std::string adventure_path = {}) : adventure_path_(std::move(adventure_path)) {}

  void ArmTrap() override { trap_armed_ = true; }
  void CommandRead() override {
    if (on_command_read_) on_command_read_();
    ++commands_read_;
  }
  std::string_view AdventurePath() const override { return adventure_path_; }

  // Whether a game at the turn start can no longer be won. While the
  // dead-end warning is on, a line follows every command that leaves the game
  // so; its hot key switches it (there must be a check for that), and
  // `on_switch` hears the new setting.
  void SetDeadEndCheck(std::function<bool(const Game&)> check) { dead_end_ = std::move(check); }
  const std::function<bool(const Game&)>& DeadEndCheck() const { return dead_end_; }
  void SetDeadEndWarnings(bool on) { warn_dead_ends_ = on; }
  bool DeadEndWarnings() const { return warn_dead_ends_; }
  void OnDeadEndWarningsSwitched(std::function<void(bool)> on_switch) {
    on_warnings_switched_ = std::move(on_switch);
  }
  const std::function<void(bool)>& DeadEndWarningsSwitched() const { return on_warnings_switched_; }
  // How the warning names undo: as the face does ("Alt-U", "\u").
  void SetUndoKeyName(std::string name) { undo_key_name_ = std::move(name); }
  const std::string& UndoKeyName() const { return undo_key_name_; }

  // What the hint key shows; none unless set.
  void SetHints(HintSource hints) { hints_ = std::move(hints); }
  const HintSource& Hints() const { return hints_; }

  // Set by the first SAVE or LOAD: from then on a failure resumes at the turn start.
  bool TrapArmed() const { return trap_armed_; }
  // Counts the command lines read, so that the trap can tell a failure that
  // comes again before any new command from one in a later command.
  std::uint64_t CommandsRead() const { return commands_read_; }
  // Called as each command line has been read, before it is obeyed and
  // before CommandsRead counts it: where undo marks the state.
  void OnCommandRead(std::function<void()> hook) { on_command_read_ = std::move(hook); }

 private:
  std::string adventure_path_;
  HintSource hints_;
  std::function<bool(const Game&)> dead_end_;
  bool warn_dead_ends_ = false;
  std::function<void(bool)> on_warnings_switched_;
  std::string undo_key_name_ = "Alt-U";
  bool trap_armed_ = false;
  std::uint64_t commands_read_ = 0;
  std::function<void()> on_command_read_;
};

// Runs one stage and returns the stage it ends in.
Stage EnterStage(Game& game, Stage stage);

// What the main flow keeps of a game besides playing it.
struct Continuity {
  // Written after every turn that changed anything; removed when the game
  // ends (the finale, QUIT, no to playing again, a new game), kept when the
  // program ends otherwise (the end key, the end of input, a signal).
  AutosaveFile* autosave = nullptr;
  // A game to go on with, instead of starting at `first`: its state, the
  // random generator's position, the failure trap and the undo history come
  // back, and the place is shown again.
  const AutosaveRecord* resume = nullptr;
  // Notes for the player (the autosave's faults), shown before the next
  // prompt, where the screen keeps them in view.
  std::vector<std::string>* notes = nullptr;
};

// Enters the stages that read nothing (the place display and its listing)
// from `stage` on, and returns the first one that reads or ends: the turn
// start, the death sequence, the new game or the end.
Stage EnterStagesUpToInput(Game& game, Stage stage);

// Runs stages from `first` until one ends the program; `flow` is the game's link.
void RunStages(Game& game, PlayFlow& flow, Stage first, const Continuity& continuity = {});

}  // namespace fablemoor
