/*
 * Decides whether play starts from a saved game or a fresh one, then hands over to the stage loop.
 * The autosave is read first, because the question needs its turn count and an unusable file must
 * be set aside before play writes. Notes gather in a local list that the loop receives with the
 * file and the record.
 */
#include "play/autosaved_play.h"

#include <optional>
#include <vector>

#include "console/console.h"
#include "play/autosave.h"
#include "play/hot_key_actions.h"

namespace fablemoor {

namespace {

bool Resumes(Console& console, const AutosaveRecord& saved, ResumeAnswer answer) {
  switch (answer) {
    case ResumeAnswer::kResume:
      return true;
    case ResumeAnswer::kNew:
      return false;
    case ResumeAnswer::kAsk:
      break;
  }
  // The title screen gives way to the question.
  console.SetColour(15, 0, 0);
  console.ClearScreen();
  return AskYesNo(console, ResumeQuestion(saved.header.turns), /*insist=*/true);
}

}  // namespace

std::string ResumeQuestion(std::uint64_t turns) {
  return "Resume the game left after " + std::to_string(turns) + (turns == 1 ? " turn" : " turns") +
         " (Y/N) ? ";
}

void PlayWithAutosave(Game& game, PlayFlow& flow, const AutosaveSettings& settings) {
  if (!settings.enabled) {
    RunStages(game, flow, Stage::kNewGame);
    return;
  }
  std::vector<std::string> notes;
  AutosaveFile file(settings.directory, settings.identity,
                    [&notes](const std::string& note) { notes.push_back(note); });
  std::optional<AutosaveRecord> saved = file.Read();
  // Without a saved game no question is asked, whatever the settings answer. A refused game is
  // removed from disk and memory, so the call below gets a null record.
  if (saved && !Resumes(game.console, *saved, settings.answer)) {
    file.Remove();
    saved.reset();
  }
  if (saved) {
    // The screen the introduction leaves, white on blue.
    game.console.SetColour(15, 1, 1);
    game.console.ClearScreen();
  }
  // The stage is kNewGame even when resuming; the record pointer makes the difference. All three
  // pointers are to locals, which last until RunStages returns.
  RunStages(game, flow, Stage::kNewGame, {&file, saved ? &*saved : nullptr, &notes});
}

}  // namespace fablemoor
