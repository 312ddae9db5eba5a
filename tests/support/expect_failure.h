// Runs a piece of code that may stop with a game failure and gives the failure
// code, so that a test states the code it expects in one line.
#pragma once

#include <optional>
#include <utility>

#include "model/failure.h"

namespace fablemoor::testing {

// The code of the failure that `action` stopped with, or nothing when it finished.
template <typename Action>
std::optional<FailureCode> FailureOf(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Failure& failure) {
    return failure.Code();
  }
  return std::nullopt;
}

}  // namespace fablemoor::testing
