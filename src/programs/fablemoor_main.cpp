// The player's program entry: picks the console face and plays the adventure.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/start_up.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "console/transcript_console.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "model/failure.h"
#include "terminal/terminal_face.h"

namespace {

using namespace fablemoor;

// The --transcript file. What is shown before the adventure has loaded waits
// in memory; the file is opened only once the adventure has loaded, so that a
// transcript never replaces the adventure it records.
class Transcript {
 public:
  explicit Transcript(std::string path) : path_(std::move(path)) {}
  std::ostream& Stream() { return stream_; }
  // Opens the file and writes what waited; raises a FileFailure when it
  // cannot, or when the file is the adventure's or no regular file.
  void Open(const std::string& adventure_path) {
    file_.emplace(OpenOutputFile(path_, adventure_path), /*owns=*/true);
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

// A transcript that cannot be opened ends the program before play begins.
struct TranscriptRefused {
  std::string reason;
};

// Plays on `console`, or on a transcript console around it when asked.
int PlayOn(Console& console, StartOptions start, Transcript* transcript) {
  if (!transcript) return RunAdventure(start, console);
  start.on_loaded = [transcript](const std::string& adventure_path) {
    try {
      transcript->Open(adventure_path);
    } catch (const FileFailure& failure) {
      throw TranscriptRefused{failure.Reason()};
    }
  };
  TranscriptConsole recorded(console, transcript->Stream());
  return RunAdventure(start, recorded);
}

// An output that could not be written is named on stderr and makes the exit
// status 1; the game went on without it.
int ReportOutputError(int status, int error_number, const std::string& what) {
  if (error_number == 0) return status;
  std::cerr << "fablemoor: cannot write " << what << ": " << std::strerror(error_number) << "\n";
  return status == 0 ? 1 : status;
}

// Plays in the full-screen face. Notes for stderr wait until the terminal is
// restored.
int PlayFullScreen(StartOptions start, Transcript* transcript) {
  // Loading takes a moment only: the title stays that long, or until a key.
  start.title_hold = std::chrono::seconds(1);
  std::string note;
  start.on_load_failure_note = [&note](std::string text) { note = std::move(text); };
  const char* no_colour = std::getenv("NO_COLOR");
  VirtualScreen screen;
  int status = 0;
  {
    TerminalFace face(screen, no_colour == nullptr || *no_colour == '\0');
    ScreenConsole console(screen, face);
    status = PlayOn(console, start, transcript);
  }
  std::cerr << note;
  return status;
}

int Play(const CommandLine& line) {
  std::optional<Transcript> transcript;
  if (line.transcript) transcript.emplace(*line.transcript);
  StartOptions start = line.start;
  start.key = ChosenScrambleKey(line);
  int status = 0;
  int output_error = 0;
  try {
    bool plain = line.plain || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO);
    if (!plain) {
      if (const std::optional<std::string> why = TerminalFace::WhyNotUsable()) {
        std::cerr << *why << "\n";
        plain = true;
      }
    }
    if (plain) {
      std::ios::sync_with_stdio(false);
      DescriptorBuffer output(STDOUT_FILENO, /*owns=*/false);
      std::ostream out(&output);
      PlainConsole console(std::cin, out, !::isatty(STDIN_FILENO));
      start.show_title = false;
      status = PlayOn(console, start, transcript ? &*transcript : nullptr);
      out.flush();
      output_error = output.Error();
    } else {
      status = PlayFullScreen(start, transcript ? &*transcript : nullptr);
    }
  } catch (const TranscriptRefused& refused) {
    std::cerr << "fablemoor: cannot write the transcript " << *line.transcript << ": "
              << refused.reason << "\n";
    return 1;
  }
  status = ReportOutputError(status, output_error, "the output");
  if (transcript)
    status = ReportOutputError(status, transcript->Error(), "the transcript " + transcript->Path());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
      case CommandLine::Action::kHelp:
        std::cout << UsageText();
        return 0;
      case CommandLine::Action::kVersion:
        std::cout << "fablemoor " FABLEMOOR_VERSION "\n";
        return 0;
      case CommandLine::Action::kUsageError:
        std::cerr << line.error << "\n";
        return 2;
      case CommandLine::Action::kPlay:
        break;
    }
    return Play(line);
  } catch (const Failure& failure) {
    std::cerr << "fablemoor: the game stopped on a failure: " << FailureName(failure.Code())
              << " (code " << static_cast<int>(failure.Code()) << ")\n";
    return 1;
  } catch (const InputFailed& failed) {
    std::cerr << "fablemoor: cannot read the input: " << failed.what() << "\n";
    return 1;
  } catch (const Interrupted&) {
    return 130;
  } catch (const TerminalGone& gone) {
    std::cerr << "fablemoor: " << gone.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    // The last resort for a fault of the program itself. Being caught here,
    // the exception has unwound the stack, so the terminal face has restored
    // the terminal before this report.
    std::cerr << "fablemoor: the game stopped on an internal error: " << error.what() << "\n";
    return 1;
  } catch (...) {
    std::cerr << "fablemoor: the game stopped on an internal error\n";
    return 1;
  }
}
