// The player's program entry: answers --help and --version, picks the face
// (full screen in a terminal that can show it, else plain lines) and plays
// the adventure on it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/plain_face.h"
#include "app/start_up.h"
#include "files/output_file.h"
#include "terminal/terminal_face.h"

namespace {

using namespace fablemoor;

// Plain lines when asked, when either end is no terminal, and when the
// terminal cannot show the screen (which is noted).
bool PlaysPlain(const CommandLine& line) {
  if (line.plain || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return true;
  if (const std::optional<std::string> why = TerminalFace::WhyNotUsable()) {
    std::cerr << *why << "\n";
    return true;
  }
  return false;
}

// Writes `text` to stdout: status 0 once it is all there, else 1 with the
// reason on stderr (a full disk, a closed stream), as play itself ends.
int Answer(const std::string& text) {
  DescriptorBuffer buffer(STDOUT_FILENO, false);
  std::ostream out(&buffer);
  out << text << std::flush;
  if (buffer.Error() == 0) return 0;
  std::cerr << "fablemoor: cannot write the output: " << std::strerror(buffer.Error()) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return Answer(UsageText());
    case CommandLine::Action::kVersion:
      return Answer("fablemoor " FABLEMOOR_VERSION "\n");
    case CommandLine::Action::kUsageError:
      std::cerr << line.error << "\n";
      return 2;
    case CommandLine::Action::kPlay:
      break;
  }
  CommandLine played = line;
  const bool plain = PlaysPlain(line);
  played.start.autosave = WantsAutosave(line, plain);
  if (plain) {
    PlainFace face;
    return PlayAdventure(face, played);
  }
  const char* no_colour = std::getenv("NO_COLOR");
  TerminalFace face(no_colour == nullptr || *no_colour == '\0');
  return PlayAdventure(face, played);
}
