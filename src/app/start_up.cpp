#include "app/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/title_screen.h"
#include "database/adventure_loader.h"
#include "model/failure.h"
#include "play/main_flow.h"
#include "solver/solver.h"

namespace fablemoor {

namespace {

// The states the search behind the dead-end warning may store after a command.
constexpr std::uint64_t kDeadEndCheckStates = 300'000;

}  // namespace

namespace {

int ReportLoadFailure(Console& console, FailureCode code) {
  try {
    console.WriteLine("ERROR DURING LOAD!");
    console.MoveCursor(6, 5);
    console.WriteItem(LoadFailureText(code));
    console.WriteLine("Press space.");
    while (console.WaitKey() != ' ') {
    }
  } catch (const InputExhausted&) {
  }
  return 1;
}

// One line naming the file and what went wrong, in the host's words when
// the file cannot be opened.
std::string LoadFailureNote(const std::string& path, FailureCode code) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0)
    return "fablemoor: cannot open '" + path + "': " + std::strerror(errno) + "\n";
  ::close(descriptor);
  return "fablemoor: cannot load '" + path + "': " + std::string(FailureName(code)) + "\n";
}

// Keeps the title screen up until `hold` has passed since it appeared or a
// key came.
class TitleHold {
 public:
  TitleHold(Console& console, std::chrono::milliseconds hold)
      : console_(console), hold_(hold), shown_at_(std::chrono::steady_clock::now()) {
    // Brings the title to the terminal before loading starts.
    if (hold_.count() > 0)
      key_pressed_ = console_.WaitKeyFor(std::chrono::milliseconds(0)).has_value();
  }
  void UntilDone() {
    if (hold_.count() <= 0 || key_pressed_) return;
    const auto left = hold_ - std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - shown_at_);
    if (left.count() > 0) console_.WaitKeyFor(left);
  }

 private:
  Console& console_;
  std::chrono::milliseconds hold_;
  std::chrono::steady_clock::time_point shown_at_;
  bool key_pressed_ = false;
};

}  // namespace

int RunAdventure(const StartOptions& options, Console& console) {
  if (options.show_title) ShowTitleScreen(console);
  TitleHold title(console, options.show_title ? options.title_hold : std::chrono::milliseconds(0));
  const std::string path = FindAdventureFile(options.command_tail);
  std::unique_ptr<const Adventure> adventure;
  try {
    adventure = LoadAdventureDatabase(path, options.key);
  } catch (const Failure& failure) {
    title.UntilDone();
    std::string note = LoadFailureNote(path, failure.Code());
    if (options.on_load_failure_note) {
      options.on_load_failure_note(std::move(note));
    } else {
      std::cerr << note;
    }
    return ReportLoadFailure(console, failure.Code());
  }
  title.UntilDone();
  if (options.on_loaded) options.on_loaded(path);
  PlayFlow flow(path);
  // A search that cannot store the game's states gives no hint and no warning.
  flow.SetHints([](const Game& game) {
    try {
      return authoring::HintText(authoring::FindHint(game.adventure, game.state));
    } catch (const std::exception&) {
      return authoring::HintText({});
    }
  });
  if (options.warn_dead_ends)
    flow.SetDeadEndCheck([](const Game& game) {
      // Only a search that ends proves the game lost: within its budget, or no warning.
      try {
        return authoring::FindHint(game.adventure, game.state, kDeadEndCheckStates).kind ==
               authoring::Hint::Kind::kLost;
      } catch (const std::exception&) {
        return false;
      }
    });
  Game game(*adventure, console, options.game, flow);
  try {
    RunStages(game, flow, Stage::kNewGame);
  } catch (const InputExhausted&) {
  }
  if (options.on_finish) options.on_finish(game);
  return 0;
}

}  // namespace fablemoor
