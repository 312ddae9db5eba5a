// The plain face: the game as plain text lines on standard output, its input
// read line by line from standard input, for pipes, scripts and screen
// readers. No title screen is shown. Output that cannot be written ends the
// game at once: it never plays on unseen.
#pragma once

#include <ostream>
#include <string>

#include "console/face.h"
#include "console/plain_console.h"
#include "files/output_file.h"

namespace fablemoor {

class PlainFace : public Face {
 public:
  PlainFace();
  PlainFace(const PlainFace&) = delete;
  PlainFace& operator=(const PlainFace&) = delete;

  Console& GameConsole() override { return console_; }
  // Plain mode reads no single keys: a wait for one reads a line.
  int ReadKey() override { return console_.WaitKey(); }
  std::optional<int> PollKey() override { return std::nullopt; }
  bool ShowsTitle() const override { return false; }
  // Undo is the line \u here.
  std::string UndoKeyName() const override { return "\\u"; }
  // Raises OutputFailed, naming the host's error, once a write to standard
  // output has failed, or when there is no standard output at all.
  void CheckOutput() override;

 private:
  int closed_error_ = 0;  // standard output was closed when the face began
  DescriptorBuffer buffer_;
  std::ostream out_;
  PlainConsole console_;
};

}  // namespace fablemoor
