// The text console the game speaks to: an 80x25 grid of coloured cells with a
// cursor, and a keyboard. The terminal, plain mode and the tests' virtual screen
// implement it; nothing else in the game touches a screen or a keyboard.
#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace fablemoor {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int MaxLineLength = 255;

// Raised by a read when no more input will ever come (a script ran out, stdin
// reached its end). It ends the program; it is not a game failure.
class InputExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "end of input"; }
};

// Raised by a read when the input cannot be read (the host reported an error).
// It ends the program with status 1, the cause named on stderr; unlike the end
// of input it is no normal end.
class InputFailed : public std::exception {
 public:
  explicit InputFailed(std::string reason) : reason_(std::move(reason)) {}
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string reason_;
};

// Raised when the game's own output cannot be written (standard output
// closed, a full disk, a pipe whose reader has gone). It ends the program at
// once with status 1, the cause named on stderr: the game never plays on
// unseen.
class OutputFailed : public std::exception {
 public:
  explicit OutputFailed(std::string reason) : reason_(std::move(reason)) {}
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string reason_;
};

// Ctrl-C while the program waits for a key: it ends after the terminal is
// restored, with exit status 130. At any other moment Ctrl-C ends it at once
// with that status.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// The terminal has gone (hung up, its window closed) while the program was
// waiting for a key: it ends with exit status 1, which it cannot show there.
class TerminalGone : public std::exception {
 public:
  const char* what() const noexcept override { return "the terminal has gone"; }
};

// What a line read is for.
enum class LineKind {
  kOther,    // no history, no hot keys
  kCommand,  // a command at the prompt: history, every hot key
  kAnswer,   // an answer the game asked for: only the undo key
};

class Console {
 public:
  virtual ~Console() = default;

  // Changes only the values given. Foregrounds 16..31 blink.
  virtual void SetColour(int foreground, std::optional<int> background = std::nullopt,
                         std::optional<int> border = std::nullopt) = 0;
  // Every cell blank in the current background, cursor to row 1, column 1.
  virtual void ClearScreen() = 0;
  // Rows 1..25, columns 1..80.
  virtual void MoveCursor(int row, int column) = 0;
  // Writes at the cursor; a text that would pass column 80 starts on a new row.
  virtual void WriteItem(std::string_view text) = 0;
  // Cursor to column 1 of the next row; below row 25 the screen scrolls.
  virtual void EndLine() = 0;
  // The line editor: printable keys 32..126 up to 255 characters, Backspace and
  // Left remove one, Esc removes all, Enter ends the line with EndLine.
  virtual std::string ReadLine() = 0;
  // A waiting key, without echo, or nothing.
  virtual std::optional<int> PollKey() = 0;
  // Waits for one key and returns it, without echo.
  virtual int WaitKey() = 0;
  // The kind of the lines read from now on (console/hot_keys.h).
  virtual void SetLineKind(LineKind kind) { line_kind_ = kind; }
  LineKind Kind() const { return line_kind_; }
  // Waits at most `limit` for a key, without echo; a console that cannot wait
  // answers at once, as PollKey.
  virtual std::optional<int> WaitKeyFor(std::chrono::milliseconds limit) {
    static_cast<void>(limit);
    return PollKey();
  }
  // Whether a wait for a key reads a whole typed line (plain mode), so that a
  // one-key answer is that line's first character rather than the key.
  virtual bool KeysComeAsLines() const { return false; }

  // One item and a line end: how every reply is printed.
  void WriteLine(std::string_view text) {
    WriteItem(text);
    EndLine();
  }

 protected:
  LineKind line_kind_ = LineKind::kOther;
};

}  // namespace fablemoor
