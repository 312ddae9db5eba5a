// The head of every turn: the light, finale and deadly-place checks, the
// prompt, one command line read, upper-cased, trimmed and split into Verb and
// Noun, then the dispatch.
#pragma once

#include <string>

#include "model/game.h"

namespace fablemoor {

// The turn start; ends in the dispatch's next stage, the death sequence or the end.
Stage TurnStart(Game& game);

// Splits an upper-cased, trimmed line into Verb, Noun and VerbPrefix at its
// first blank.
void SplitCommand(GameState& state, std::string line);

// The word padded with blanks and cut to four characters.
std::string FourCharacterPrefix(std::string_view word);

}  // namespace fablemoor
