#include "app/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/adventure_name.h"
#include "app/title_screen.h"
#include "console/transcript_console.h"
#include "database/adventure_loader.h"
#include "database/key_detection.h"
#include "database/scrambled_reader.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "model/failure.h"
#include "play/autosave.h"
#include "play/autosaved_play.h"
#include "play/main_flow.h"
#include "solver/solver.h"
#include "state/autosave_format.h"

namespace fablemoor {

namespace {

// The states the search behind the dead-end warning may store after a command.
constexpr std::uint64_t kDeadEndCheckStates = 300'000;

int ReportLoadFailure(Console& console, FailureCode code) {
  try {
    console.WriteLine("ERROR DURING LOAD!");
    console.MoveCursor(6, 5);
    console.WriteItem(LoadFailureText(code));
    console.WriteLine("Press space.");
    // Other keys are ignored. If the input runs out, InputExhausted ends the wait and the status
    // is still 1.
    while (console.WaitKey() != ' ') {
    }
  } catch (const InputExhausted&) {
  }
  return 1;
}

// One line naming the file and what went wrong, in the host's words when
// the file cannot be opened.
std::string LoadFailureNote(const std::string& path, const Failure& failure, std::uint8_t key) {
  // A file the host opened but the reader refused (a directory, a FIFO, a
  // device) says why in its own words.
  if (const auto* file = dynamic_cast<const FileFailure*>(&failure);
      file && !file->Reason().empty())
    return "fablemoor: cannot open '" + path + "': " + file->Reason() + "\n";
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0)
    return "fablemoor: cannot open '" + path + "': " + std::strerror(errno) + "\n";
  ::close(descriptor);
  std::string note =
      "fablemoor: cannot load '" + path + "': " + std::string(FailureName(failure.Code())) + "\n";
  // A database scrambled with another constant reads as a broken one: say so
  // when the file reads whole under some other constant.
  try {
    const std::optional<std::uint8_t> detected =
        DetectScrambleKey(ReadFileUpTo(path, MaxDatabaseBytes));
    if (detected && *detected != key)
      note += "fablemoor: '" + path + "' reads as a database scrambled with " +
              std::to_string(*detected) + ": try --key " + std::to_string(*detected) +
              " or --key auto\n";
  } catch (const Failure&) {
  }
  return note;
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
    // Loading time counts towards the hold: with a hold of 1000 ms and 300 ms spent loading, 700
    // ms remain. The steady clock keeps changes to the system time out of this.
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

// The autosave of the adventure loaded from `path`, as the options ask for
// it. Without a folder for it, or when the database cannot be read again for
// its identity, the game plays without autosave, after a note.
AutosaveSettings AutosaveFor(const StartOptions& options, const std::string& path, Face& face) {
  AutosaveSettings settings;
  if (!options.autosave) return settings;
  settings.answer = options.resume;
  if (!options.autosave_directory.empty()) {
    settings.directory = options.autosave_directory;
  } else if (const std::optional<std::string> directory = AutosaveDirectoryFromEnvironment()) {
    settings.directory = *directory;
  } else {
    face.Note(
        "fablemoor: no folder for the autosave (neither XDG_STATE_HOME nor HOME is an "
        "absolute path); the game goes on without autosave\n");
    return settings;
  }
  try {
    settings.identity = AdventureIdentity(ReadFileUpTo(path, MaxDatabaseBytes));
  } catch (const Failure& failure) {
    face.Note("fablemoor: cannot read '" + path + "' again for its autosave: " +
              std::string(FailureName(failure.Code())) + "; the game goes on without autosave\n");
    return settings;
  }
  settings.enabled = true;
  return settings;
}

// A transcript that cannot be opened ends the program before play begins.
struct TranscriptRefused {
  std::string reason;
};

// The --transcript file. What is shown before the adventure has loaded waits
// in memory; the file is opened only once the adventure has loaded, so that a
// transcript never replaces the adventure it records.
class Transcript {
 public:
  explicit Transcript(std::string path) : path_(std::move(path)) {}
  std::ostream& Stream() { return stream_; }
  // Opens the file and writes what waited; raises TranscriptRefused when it
  // cannot, or when the file is the adventure's or no regular file.
  void Open(const std::string& adventure_path) {
    try {
      file_.emplace(OpenOutputFile(path_, adventure_path), /*owns=*/true);
    } catch (const FileFailure& failure) {
      throw TranscriptRefused{failure.Reason()};
    }
    const std::string shown = pending_.str();
    file_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
    stream_.rdbuf(&*file_);
  }
  // The host error number of the first failed write, or 0.
  int Error() {
    stream_.flush();
    return file_ ? file_->Error() : 0;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::stringbuf pending_;
  std::optional<DescriptorBuffer> file_;
  std::ostream stream_{&pending_};
};

// The steps of start-up on `console`, the face's own or a transcript's around
// it: the title while the adventure loads, the load failure report, the
// transcript opened, then play until it ends.
int RunAdventure(Face& face, Console& console, const CommandLine& line, Transcript* transcript) {
  const StartOptions& options = line.start;
  const bool titled = face.ShowsTitle();
  if (titled) {
    ShowTitleScreen(console);
    face.Present();
  }
  TitleHold title(console, titled ? face.TitleHold() : std::chrono::milliseconds(0));
  face.AwaitAdventure();
  const std::uint8_t key = ChosenScrambleKey(line);
  const std::string path = FindAdventureFile(options.command_tail);
  std::unique_ptr<const Adventure> adventure;
  try {
    adventure = LoadAdventureDatabase(path, key);
  } catch (const Failure& failure) {
    title.UntilDone();
    face.Note(LoadFailureNote(path, failure, key));
    return ReportLoadFailure(console, failure.Code());
  }
  title.UntilDone();
  if (transcript) transcript->Open(path);
  PlayFlow flow(path);
  // A search that cannot store the game's states gives no hint and no warning.
  flow.SetHints([](const Game& game) {
    try {
      return authoring::HintText(authoring::FindHint(game.adventure, game.state));
    } catch (const std::exception&) {
      return authoring::HintText({});
    }
  });
  flow.SetDeadEndCheck([](const Game& game) {
    // Only a search that ends proves the game lost: within its budget, or no warning.
    try {
      return authoring::FindHint(game.adventure, game.state, kDeadEndCheckStates).kind ==
             authoring::Hint::Kind::kLost;
    } catch (const std::exception&) {
      return false;
    }
  });
  // The warning starts as the option says; its hot key switches it.
  flow.SetDeadEndWarnings(options.warn_dead_ends);
  flow.SetUndoKeyName(face.UndoKeyName());
  flow.OnDeadEndWarningsSwitched([&face](bool on) { face.DeadEndWarningsSet(on); });
  face.DeadEndWarningsSet(options.warn_dead_ends);
  Game game(*adventure, console, options.game, flow);
  try {
    PlayWithAutosave(game, flow, AutosaveFor(options, path, face));
  } catch (const InputExhausted&) {
  }
  if (options.on_finish) options.on_finish(game);
  return 0;
}

}  // namespace

int PlayAdventure(Face& face, const CommandLine& line) {
  std::optional<Transcript> transcript;
  if (line.transcript) transcript.emplace(*line.transcript);
  int status = 0;
  try {
    face.CheckOutput();
    if (transcript) {
      TranscriptConsole recorded(face.GameConsole(), transcript->Stream());
      status = RunAdventure(face, recorded, line, &*transcript);
    } else {
      status = RunAdventure(face, face.GameConsole(), line, nullptr);
    }
    face.CheckOutput();
  } catch (const TranscriptRefused& refused) {
    face.Note("fablemoor: cannot write the transcript " + transcript->Path() + ": " +
              refused.reason + "\n");
    return 1;
  } catch (const OutputFailed& failed) {
    face.Note(std::string("fablemoor: cannot write the output: ") + failed.what() + "\n");
    status = 1;
  } catch (const Failure& failure) {
    face.Note(
        "fablemoor: the game stopped on a failure: " + std::string(FailureName(failure.Code())) +
        " (code " + std::to_string(static_cast<int>(failure.Code())) + ")\n");
    status = 1;
  } catch (const InputFailed& failed) {
    face.Note(std::string("fablemoor: cannot read the input: ") + failed.what() + "\n");
    status = 1;
  } catch (const Interrupted&) {
    status = 130;
  } catch (const TerminalGone& gone) {
    face.Note(std::string("fablemoor: ") + gone.what() + "\n");
    status = 1;
  } catch (const std::exception& error) {
    // The last resort for a fault of the program itself.
    face.Note(std::string("fablemoor: the game stopped on an internal error: ") + error.what() +
              "\n");
    status = 1;
  } catch (...) {
    face.Note("fablemoor: the game stopped on an internal error\n");
    status = 1;
  }
  // A transcript that could not be written is named and makes the status 1;
  // the game went on without it.
  if (transcript) {
    if (const int error_number = transcript->Error()) {
      face.Note("fablemoor: cannot write the transcript " + transcript->Path() + ": " +
                std::strerror(error_number) + "\n");
      if (status == 0) status = 1;
    }
  }
  return status;
}

}  // namespace fablemoor
