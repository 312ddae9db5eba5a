// The player's program entry: picks the console face and plays the adventure.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "app/start_up.h"
#include "console/plain_console.h"
#include "console/screen_console.h"
#include "console/terminal_keyboard.h"
#include "model/failure.h"

namespace {

using namespace fablemoor;

int Play(const CommandLine& line) {
  const bool plain = line.plain || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO);
  if (plain) {
    std::ios::sync_with_stdio(false);
    PlainConsole console(std::cin, std::cout, !::isatty(STDIN_FILENO));
    StartOptions start = line.start;
    start.show_title = false;
    const int status = RunAdventure(start, console);
    std::cout.flush();
    return status;
  }
  VirtualScreen screen;
  TerminalKeyboard keyboard(screen);
  ScreenConsole console(screen, keyboard);
  return RunAdventure(line.start, console);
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
