/*
 * Passes output to the wrapped console and repeats text, line ends and clears on a plain console
 * that writes the transcript; colours and cursor moves go to the wrapped console alone. Input
 * comes from the wrapped console, and a finished line is then replayed through the plain one for
 * its echo.
 */
#include "console/transcript_console.h"

#include "console/hot_keys.h"

namespace fablemoor {

TranscriptConsole::TranscriptConsole(Console& shown, std::ostream& transcript)
    : shown_(shown), transcript_(transcript), plain_(typed_, transcript, /*echo=*/true) {}

void TranscriptConsole::SetColour(int foreground, std::optional<int> background,
                                  std::optional<int> border) {
  shown_.SetColour(foreground, background, border);
}

void TranscriptConsole::ClearScreen() {
  shown_.ClearScreen();
  plain_.ClearScreen();
}

void TranscriptConsole::MoveCursor(int row, int column) {
  shown_.MoveCursor(row, column);
}

void TranscriptConsole::WriteItem(std::string_view text) {
  shown_.WriteItem(text);
  plain_.WriteItem(text);
}

void TranscriptConsole::EndLine() {
  shown_.EndLine();
  plain_.EndLine();
}

std::string TranscriptConsole::ReadLine() {
  transcript_.flush();  // what was shown is on file while the player thinks
  std::string line;
  try {
    line = shown_.ReadLine();
  } catch (const HotKeyPressed&) {
    plain_.EndLine();  // the shown console ended its line too
    throw;
  }
  // Setting new text does not reset the stream's state, so an end of input left by an earlier read
  // would make this one fail.
  typed_.clear();
  typed_.str(line + "\n");
  plain_.ReadLine();
  return line;
}

void TranscriptConsole::SetLineKind(LineKind kind) {
  Console::SetLineKind(kind);
  shown_.SetLineKind(kind);
}

std::optional<int> TranscriptConsole::PollKey() {
  return shown_.PollKey();
}

int TranscriptConsole::WaitKey() {
  transcript_.flush();
  return shown_.WaitKey();
}

}  // namespace fablemoor
