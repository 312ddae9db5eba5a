// The player's program entry: picks the console face and plays the adventure.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/start_up.h"
#include "authoring/key_detection.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "console/terminal_keyboard.h"
#include "console/transcript_console.h"
#include "database/scrambled_reader.h"
#include "files/input_file.h"
#include "model/failure.h"

namespace {

using namespace fablemoor;

// The scramble constant that --key auto finds in the adventure's file, of
// which it reads as much as the loader would. When the file cannot be read or
// no constant fits, the given one stays, and the load reports the failure as
// it would without --key auto.
std::uint8_t ChosenKey(const CommandLine& line) {
  if (!line.detect_key) return line.start.key;
  std::string bytes;
  try {
    bytes = ReadFileUpTo(FindAdventureFile(line.start.command_tail), MaxDatabaseBytes);
  } catch (const Failure&) {
    return line.start.key;
  }
  return authoring::DetectScrambleKey(bytes).value_or(line.start.key);
}

// Plays on `console`, or on a transcript console around it when asked.
int PlayOn(Console& console, const StartOptions& start, std::ofstream* transcript) {
  if (!transcript) return RunAdventure(start, console);
  TranscriptConsole recorded(console, *transcript);
  const int status = RunAdventure(start, recorded);
  transcript->flush();
  return status;
}

int Play(const CommandLine& line) {
  std::unique_ptr<std::ofstream> transcript;
  if (line.transcript) {
    transcript = std::make_unique<std::ofstream>(*line.transcript, std::ios::binary | std::ios::trunc);
    if (!*transcript) {
      std::cerr << "fablemoor: cannot write the transcript " << *line.transcript << ": "
                << std::strerror(errno) << "\n";
      return 2;
    }
  }
  StartOptions start = line.start;
  start.key = ChosenKey(line);
  const bool plain = line.plain || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO);
  if (plain) {
    std::ios::sync_with_stdio(false);
    PlainConsole console(std::cin, std::cout, !::isatty(STDIN_FILENO));
    start.show_title = false;
    const int status = PlayOn(console, start, transcript.get());
    std::cout.flush();
    return status;
  }
  VirtualScreen screen;
  TerminalKeyboard keyboard(screen);
  ScreenConsole console(screen, keyboard);
  return PlayOn(console, start, transcript.get());
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::kHelp: std::cout << UsageText(); return 0;
    case CommandLine::Action::kVersion: std::cout << "fablemoor " FABLEMOOR_VERSION "\n"; return 0;
    case CommandLine::Action::kUsageError: std::cerr << line.error << "\n"; return 2;
    case CommandLine::Action::kPlay: break;
  }
  try {
    return Play(line);
  } catch (const Failure& failure) {
    std::cerr << "fablemoor: the game stopped on a failure: " << FailureName(failure.Code())
              << " (code " << static_cast<int>(failure.Code()) << ")\n";
    return 1;
  } catch (const Interrupted&) {
    return 130;
  }
}
