// Carries out the first or second action of an action rule: the flag test,
// the required objects, the texts, the score, the result object and the
// objects linked to the rule.
#pragma once

#include "model/game.h"

namespace fablemoor {

// Which way a rule's flag changed: forward after a first action, backward
// after a second action.
enum class LinkSense { kForward, kBackward };

// The first action of rule r (1..200): refused when the flag is 1 or a required
// object is not carried; otherwise sets the flag, adds 10 to the score and
// re-places objects. Prints its own texts.
void PerformFirstAction(Game& game, int r);

// The second action of rule r: refused when the flag is 0; otherwise clears the
// flag and subtracts 9 from the score.
void PerformSecondAction(Game& game, int r);

// The object an action hands over when it succeeds: the number its result
// line holds when above 0, rounded; 0 when it hands over none. Raises
// Failure(kOverflow) for a number outside 16 bits.
int ResultObject(const RuleRecord& rule, const RuleAction& action);

// Moves the objects linked to rule r: brought into play by the rule (forward
// only) and moved by it in the given sense.
void PlaceLinkedObjects(Game& game, int r, LinkSense sense);

}  // namespace fablemoor
