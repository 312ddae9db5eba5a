// The adventure an image describes, loaded by the player's own loader, so that
// the authors' tools that play it (the solver, the map) see exactly what a
// player would.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/adventure_model.h"

namespace fablemoor::authoring {

// Loads the database bytes (scrambled with `key`) through a temporary file,
// which is removed again. Raises the loader's Failure.
std::unique_ptr<const Adventure> LoadPlayable(std::string_view bytes, std::uint8_t key);

}  // namespace fablemoor::authoring
