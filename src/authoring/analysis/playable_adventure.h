// The adventure as the player loads and plays it, for the authors' tools: the
// tables built by the player's own loader, and the game questions the tools
// ask (where an object starts, whether an exit opens, whether a place is dark
// or deadly, what a command names, a new game) answered by the engine itself,
// so that check, the map and the solver see exactly what a player would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "authoring/source/database_image.h"
#include "console/silent_console.h"
#include "model/adventure_model.h"
#include "rules/rule_actions.h"

namespace fablemoor::authoring {

// Loads database bytes (scrambled with `key`) as the player loads the file
// that holds them. Raises the loader's Failure.
std::unique_ptr<const Adventure> LoadPlayable(std::string_view bytes, std::uint8_t key);

// The tables the loader builds from the image's lines, without packing them;
// the texts point into the image, which must outlive them. An exit number
// outside 16 bits, which stops the loader (LoadErrors names it), reads as 0,
// so that the rest of the adventure can still be asked about.
std::unique_ptr<const Adventure> LoadImage(const DatabaseImage& image);

// The engine's answers about one adventure.
class PlayedAdventure {
 public:
  explicit PlayedAdventure(const Adventure& adventure) : adventure_(adventure) {}
  PlayedAdventure(const PlayedAdventure&) = delete;
  PlayedAdventure& operator=(const PlayedAdventure&) = delete;

  const Adventure& Tables() const { return adventure_; }

  // The state the player's new game sets up, or nothing when the game ends at
  // once (place 1 has no short description) or a number stops it.
  std::optional<GameState> NewGame() const;

  // Where object o starts a new game (Carried, Nowhere or a place number),
  // under the rule flags of `flags`, which a new game has all 0; nothing when
  // one of its numbers stops the player.
  std::optional<int> StartingPlace(int o, const GameState& flags = GameState{}) const;

  // Moves the objects linked to rule r as its action in `sense` does. Raises
  // Failure(kOverflow) where the player stops, the objects before it moved.
  void MoveLinkedObjects(GameState& state, int r, LinkSense sense) const;

  // Whether the player passes exit d (1..15) of place p under the rule flags
  // of `flags`.
  bool ExitOpen(int p, int d, const GameState& flags) const;

  // Whether place p is dark, or deadly, as play finds it.
  bool Dark(int p) const { return adventure_.PlaceDark[static_cast<std::size_t>(p)]; }
  bool Deadly(int p) const { return adventure_.PlaceDeadly[static_cast<std::size_t>(p)]; }

  // Whether place p is the finale's: arriving there wins once the finale's
  // object is carried and its rule done.
  bool FinalePlace(int p) const;

  // Whether one of rule r's place lines names place p, where its actions
  // answer (a rule of place 0, which answers everywhere, names none).
  bool RuleOfPlace(int r, int p) const;

  // Whether a command of this verb prefix and noun, upper case and cut to
  // four characters, names the action of rule r, as the rule matching finds.
  bool Names(int r, const RuleAction& action, std::string_view verb_prefix,
             std::string_view noun) const;

 private:
  const Adventure& adventure_;
  mutable SilentConsole console_;
};

}  // namespace fablemoor::authoring
