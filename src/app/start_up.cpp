#include "app/start_up.h"

#include "app/main_flow.h"
#include "app/title_screen.h"
#include "database/adventure_loader.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// The text the load failure report shows for a code; other codes show none.
std::string_view LoadFailureText(FailureCode code) {
  switch (code) {
    case FailureCode::kDriveNotReady: return "Drive not ready - ";
    case FailureCode::kFileNotFound: return "File not found - ";
    case FailureCode::kDeviceError: return "Device error - ";
    case FailureCode::kDiskFull: return "Disk full - ";
    case FailureCode::kTooManyFiles: return "Too many files - ";
    case FailureCode::kWriteProtected: return "Write protected - ";
    case FailureCode::kDeviceNotPresent: return "Device not present - ";
    default: return "";
  }
}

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

}  // namespace

int RunAdventure(const StartOptions& options, Console& console) {
  if (options.show_title) ShowTitleScreen(console);
  const std::string path = FindAdventureFile(options.command_tail);
  std::unique_ptr<const Adventure> adventure;
  try {
    adventure = LoadAdventureDatabase(path, options.key);
  } catch (const Failure& failure) {
    return ReportLoadFailure(console, failure.Code());
  }
  if (options.on_loaded) options.on_loaded(path);
  Game game(*adventure, console, options.game);
  game.adventure_path = path;
  try {
    RunStages(game, Stage::kNewGame);
  } catch (const InputExhausted&) {
  }
  if (options.on_finish) options.on_finish(game);
  return 0;
}

}  // namespace fablemoor
