#include "commands/finale_check.h"

#include "console/console.h"
#include "model/conversions.h"

namespace fablemoor {

namespace {

// A goal number above 0 names a slot that must be in the given state; a number
// that names no slot of the table can never be met.
template <typename Table>
bool GoalHolds(double value, const Table& table, int wanted) {
  if (!(value > 0)) return true;
  const auto* slot = SlotOrNull(table, ToInteger(value));
  return slot != nullptr && *slot == wanted;
}

}  // namespace

void FinaleCheck(Game& game) {
  GameState& state = game.state;
  const Adventure& adventure = game.adventure;
  state.GameWon = 0;
  if (adventure.FinaleNumber(FinaleField::kPlace) != state.Here) return;
  if (!GoalHolds(adventure.FinaleNumber(FinaleField::kObject), state.ObjectPlace, Carried)) return;
  if (!GoalHolds(adventure.FinaleNumber(FinaleField::kRule), state.RuleFlag, 1)) return;
  state.GameWon = 1;
  Console& console = game.console;
  console.SetColour(15);
  console.EndLine();
  for (int k = Line(FinaleField::kText); k <= FinaleLineCount; ++k)
    if (!adventure.FinaleLine[k].empty()) console.WriteLine(adventure.FinaleLine[k]);
  console.EndLine();
  console.SetColour(state.TextColour);
  console.WriteLine("Press any key.");
  console.WaitKey();
}

}  // namespace fablemoor
