// A game played with its autosave: the question whether to resume the game
// left last time (or the answer given in advance), then play from there or
// from a new game, the autosave written after every turn.
#pragma once

#include <string>

#include "play/main_flow.h"

namespace fablemoor {

enum class ResumeAnswer {
  kAsk,     // ask the player, one key, Y or N
  kResume,  // resume without asking
  kNew,     // start a new game; the autosave goes
};

struct AutosaveSettings {
  bool enabled = false;
  std::string directory;  // the folder of the autosaves
  std::string identity;   // the adventure's (AdventureIdentity)
  ResumeAnswer answer = ResumeAnswer::kAsk;
};

// The question for an autosave of `turns` turns.
std::string ResumeQuestion(std::uint64_t turns);

// Plays from a new game, or from the autosave when there is one and the
// answer is yes, to the end of the program. Without autosave it is
// RunStages from a new game.
void PlayWithAutosave(Game& game, PlayFlow& flow, const AutosaveSettings& settings);

}  // namespace fablemoor
