#include "play/main_flow.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "commands/turn_start.h"
#include "console/console.h"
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

namespace {

// The turns of the game played so far, across a resume.
class TurnCount {
 public:
  void NewGame(const PlayFlow& flow) { Resumed(0, flow); }
  void Resumed(std::uint64_t turns, const PlayFlow& flow) {
    before_ = turns;
    start_ = flow.CommandsRead();
  }
  std::uint64_t Turns(const PlayFlow& flow) const { return before_ + flow.CommandsRead() - start_; }

 private:
  std::uint64_t before_ = 0;
  std::uint64_t start_ = 0;
};

// Writes the autosave at a turn start when something may have changed since
// the last one: a command was read, the generator drew, an undo went back.
class AutosaveWriter {
 public:
  explicit AutosaveWriter(AutosaveFile* file) : file_(file) {
    if (file_) steps_.reserve(UndoHistory::kLimit);
  }
  void Written(const Game& game, const PlayFlow& flow) {
    commands_ = flow.CommandsRead();
    random_ = game.random.Where();
    changed_ = false;
  }
  void Changed() { changed_ = true; }
  void AtTurnStart(const Game& game, const PlayFlow& flow, const UndoHistory& history,
                   const TurnCount& turns) {
    if (!file_ || file_->Stopped()) return;
    if (!changed_ && commands_ == flow.CommandsRead() && random_ == game.random.Where()) return;
    steps_.clear();
    for (std::size_t k = 0; k < history.Size(); ++k) steps_.push_back(&history.Kept(k));
    const AutosaveHeader header{file_->Identity(), turns.Turns(flow), game.random.Where(),
                                flow.TrapArmed()};
    file_->Write(header, game.state, steps_);
    Written(game, flow);
  }
  // The game is over: nothing of it is to be resumed.
  void Remove() {
    if (file_) file_->Remove();
  }

 private:
  AutosaveFile* file_;
  std::vector<const UndoStep*> steps_;
  std::uint64_t commands_ = 0;
  RandomSource::Position random_;
  bool changed_ = false;
};

Stage Resume(Game& game, PlayFlow& flow, const AutosaveRecord& record, UndoHistory& history) {
  static_cast<PlayState&>(game.state) = record.state;
  game.random.MoveTo(record.header.random);
  if (record.header.trap_armed) flow.ArmTrap();
  for (const UndoStep& step : record.history) history.Append(step.before, step.command);
  return ShowPlaceAgain(game);
}

// The line after a command that left the game lost.
std::string DeadEndWarning(const std::string& undo_key) {
  return "Warning: this game can no longer be won; " + undo_key + " undoes that command.";
}

void ShowNotes(Console& console, std::vector<std::string>* notes) {
  if (!notes || notes->empty()) return;
  for (const std::string& note : *notes) console.WriteLine(note);
  notes->clear();
}

}  // namespace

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
// game for undo, and answers the hot keys that a read meets. A command's turn
// is over when play comes back to the turn start (or a hot key interrupts a
// later read): only then is it known whether the command changed the game,
// and then the autosave is written.
void RunStages(Game& game, PlayFlow& flow, Stage first, const Continuity& continuity) {
  std::optional<std::uint64_t> resumed_after;  // the commands read at the last resume
  UndoHistory history;
  TurnCount turns;
  AutosaveWriter autosave(continuity.autosave);
  Stage stage = first;
  if (continuity.resume) {
    stage = Resume(game, flow, *continuity.resume, history);
    turns.Resumed(continuity.resume->header.turns, flow);
    autosave.Written(game, flow);
  }
  // The state for undo is the one the command meets: the turn start's checks done.
  flow.OnCommandRead([&] { history.Mark(game, flow.CommandsRead()); });
  struct Unhook {
    PlayFlow& flow;
    ~Unhook() { flow.OnCommandRead(nullptr); }
  } unhook{flow};
  bool ended_by_key = false;
  // The dead-end warning: the state last looked at, whether it was lost, and
  // the commands read then.
  std::optional<PlayState> checked;
  bool checked_lost = false;
  std::uint64_t checked_at = flow.CommandsRead();
  while (stage != Stage::kEnd) {
    if (stage == Stage::kNewGame) {
      history.Clear();
      turns.NewGame(flow);
      autosave.Remove();
    }
    if (stage == Stage::kTurnStart) {
      history.KeepIfChanged(game, flow.CommandsRead());
      autosave.AtTurnStart(game, flow, history, turns);
      ShowNotes(game.console, continuity.notes);
    }
    // The dead-end warning: a command that left the game lost is told at once;
    // an undo only looks again.
    if (stage == Stage::kTurnStart && flow.DeadEndCheck() && flow.DeadEndWarnings() &&
        (!checked || !SamePlayState(*checked, game.state))) {
      const bool lost = flow.DeadEndCheck()(game);
      if (lost && !checked_lost && flow.CommandsRead() != checked_at)
        game.console.WriteLine(DeadEndWarning(flow.UndoKeyName()));
      checked = game.state;
      checked_lost = lost;
      checked_at = flow.CommandsRead();
    }
    try {
      const Stage entered = stage;
      stage = EnterStage(game, stage);
      if (entered == Stage::kNewGame) autosave.Written(game, flow);  // nothing to lose yet
    } catch (const HotKeyPressed& pressed) {
      // At a question inside a turn, the command that led there is a step.
      history.KeepIfChanged(game, flow.CommandsRead(), stage != Stage::kTurnStart);
      if (pressed.Key() == HotKey::kUndo) autosave.Changed();
      bool warnings = flow.DeadEndWarnings();
      const AroundGame around{&flow.Hints(), flow.DeadEndCheck() ? &warnings : nullptr};
      stage = AnswerHotKey(game, pressed.Key(), history, stage, around);
      if (warnings != flow.DeadEndWarnings()) {
        flow.SetDeadEndWarnings(warnings);
        if (flow.DeadEndWarningsSwitched()) flow.DeadEndWarningsSwitched()(warnings);
        // Switched on, the warning starts with the next command: the game as
        // it stands counts as looked at and not lost, so no search runs now.
        checked = game.state;
        checked_lost = false;
        checked_at = flow.CommandsRead();
      }
      ended_by_key = stage == Stage::kEnd;
    } catch (const Failure&) {
      if (!flow.TrapArmed() || resumed_after == flow.CommandsRead()) throw;
      resumed_after = flow.CommandsRead();
      stage = Stage::kTurnStart;
    }
  }
  if (!ended_by_key) autosave.Remove();
}

}  // namespace fablemoor
