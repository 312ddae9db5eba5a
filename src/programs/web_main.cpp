// The player's entry in the browser: the page passes the same options as the
// command line (an adventure's name, --seed, --key), writes the adventure's
// file while the title screen shows, and hears how the game ended.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_up.h"
#include "web/web_face.h"

namespace {

EM_JS(void, PageFinished, (int status, const char* message),
      { Module.fablemoorPage.finished(status, UTF8ToString(message)); });

}  // namespace

int main(int argc, char** argv) {
  using namespace fablemoor;
  // The browser's file system starts with every permission masked, so that a
  // saved game would be written unreadable; a usual host's mask instead.
  ::umask(022);
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action != CommandLine::Action::kPlay) {
    PageFinished(2, line.action == CommandLine::Action::kUsageError ? line.error.c_str() : "");
    return 2;
  }
  SendGlyphsToPage();
  // The autosave lives with the saved games in the page's IndexedDB folder,
  // and a game left there goes on without a question.
  CommandLine played = line;
  played.start.autosave = WantsAutosave(line, /*plain=*/false);
  played.start.autosave_directory = "/saves/autosave";
  if (played.start.resume == ResumeAnswer::kAsk) played.start.resume = ResumeAnswer::kResume;
  WebFace face;
  const int status = PlayAdventure(face, played);
  face.Present();
  face.Announce();
  PageFinished(status, "");
  return status;
}
