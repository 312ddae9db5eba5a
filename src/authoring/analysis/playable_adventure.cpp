/*
 * Answers the authoring tools' questions by calling the player's own loader and rule functions
 * instead of modelling them again. PlayedAdventure keeps a reference to loaded tables and builds a
 * throwaway Game where an engine call needs one. A Failure becomes an empty result in the new-game
 * questions, while moving linked objects lets it through.
 */
#include "authoring/analysis/playable_adventure.h"

#include "database/adventure_loader.h"
#include "model/conversions.h"
#include "model/failure.h"
#include "model/game.h"
#include "model/rule_places.h"
#include "play/new_game.h"
#include "rules/object_placement.h"
#include "rules/rule_matcher.h"
#include "verbs/movement.h"

namespace fablemoor::authoring {

std::unique_ptr<const Adventure> LoadPlayable(std::string_view bytes, std::uint8_t key) {
  return LoadAdventureBytes(bytes, key);
}

std::unique_ptr<const Adventure> LoadImage(const DatabaseImage& image) {
  auto adventure = std::make_unique<Adventure>();
  Adventure& tables = *adventure;
  FillAdventure(tables, [&](const LineAddress& at) -> std::string_view {
    const std::string& text = LineAt(image, at).text;
    // Only lines that NumberOfLine knows as numbers are tested; a text line passes unchanged, as a
    // view of the image's own string.
    if (NumberOfLine(tables, at) != nullptr && !ToIntegerInRange(NumericValue(text))) return "0";
    return text;
  });
  return adventure;
}

std::optional<GameState> PlayedAdventure::NewGame() const {
  Game game(adventure_, console_, GameOptions{0});
  try {
    // The qualified name is needed: inside the class a plain NewGame would find this member.
    if (fablemoor::NewGame(game) == Stage::kEnd) return std::nullopt;
  } catch (const Failure&) {
    return std::nullopt;
  }
  return game.state;
}

std::optional<int> PlayedAdventure::StartingPlace(int o, const GameState& flags) const {
  try {
    return NewGamePlace(adventure_, flags, o);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

void PlayedAdventure::MoveLinkedObjects(GameState& state, int r, LinkSense sense) const {
  Game game(adventure_, console_);
  // Only the object places go in and come out, so the rest of the caller's state stays untouched.
  game.state.ObjectPlace = state.ObjectPlace;
  try {
    PlaceLinkedObjects(game, r, sense);
  } catch (const Failure&) {
    // Copied back before rethrowing, so that the moves made ahead of the failing one show in the
    // caller's state.
    state.ObjectPlace = game.state.ObjectPlace;
    throw;
  }
  state.ObjectPlace = game.state.ObjectPlace;
}

bool PlayedAdventure::ExitOpen(int p, int d, const GameState& flags) const {
  return ExitGateOpen(flags, adventure_.ExitRule[p][d], adventure_.ExitRuleValue[p][d]);
}

bool PlayedAdventure::FinalePlace(int p) const {
  return adventure_.FinaleNumber(FinaleField::kPlace) == p;  // as the finale check compares
}

bool PlayedAdventure::RuleOfPlace(int r, int p) const {
  return RuleNamesPlace(adventure_.RuleField[static_cast<std::size_t>(r)], p);
}

bool PlayedAdventure::Names(int r, const RuleAction& action, std::string_view verb_prefix,
                            std::string_view noun) const {
  return ActionNamed(adventure_.RuleField[r], action, verb_prefix, noun);
}

}  // namespace fablemoor::authoring
