// The player's entry in the browser: the page passes the same options as the
// command line (an adventure's name, --seed, --key), writes the adventure's
// file while the title screen shows, and hears how the game ended.
#include <emscripten.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_up.h"
#include "app/title_screen.h"
#include "console/screen_console.h"
#include "console/transcript_console.h"
#include "model/failure.h"
#include "web/web_keyboard.h"

namespace {

using namespace fablemoor;

// Resolves once the page has written the adventure's file (or found none).
EM_ASYNC_JS(void, PageAwaitAdventure, (), { await Module.fablemoorPage.adventureReady; });
EM_JS(void, PageFinished, (int status, const char* message),
      { Module.fablemoorPage.finished(status, UTF8ToString(message)); });
// Shows a note beside the screen, where the terminal player writes to standard error.
EM_JS(void, PageNote, (const char* text), { Module.fablemoorPage.note(UTF8ToString(text)); });

int Play(const CommandLine& line) {
  SendGlyphsToPage();
  VirtualScreen screen;
  std::ostringstream shown;
  WebKeyboard keyboard(screen, &shown);
  ScreenConsole screen_console(screen, keyboard);
  StartOptions start = line.start;
  if (start.show_title) {
    ShowTitleScreen(screen_console);
    keyboard.Present();
  }
  PageAwaitAdventure();
  start.key = ChosenScrambleKey(line);
  start.show_title = false;
  start.on_load_failure_note = [](const std::string& note) { PageNote(note.c_str()); };
  TranscriptConsole console(screen_console, shown);
  const int status = RunAdventure(start, console);
  keyboard.Present();
  keyboard.Announce();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The browser's file system starts with every permission masked, so that a
  // saved game would be written unreadable; a usual host's mask instead.
  ::umask(022);
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != CommandLine::Action::kPlay) {
    PageFinished(2, line.action == CommandLine::Action::kUsageError ? line.error.c_str() : "");
    return 2;
  }
  try {
    const int status = Play(line);
    PageFinished(status, "");
    return status;
  } catch (const Failure& failure) {
    const std::string message = std::string("The game stopped on a failure: ") +
                                std::string(FailureName(failure.Code())) + " (code " +
                                std::to_string(static_cast<int>(failure.Code())) + ")";
    PageFinished(1, message.c_str());
    return 1;
  }
}
