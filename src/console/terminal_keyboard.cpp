#include "console/terminal_keyboard.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <wchar.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "console/terminal_layout.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

// LookOf numbers colours as the terminal does; so does curses.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

constexpr wint_t kControlC = 3;
constexpr wint_t kControlH = 8;
constexpr wint_t kEscapeCharacter = 27;
constexpr wint_t kDeleteCharacter = 127;
// Long enough for the rest of an arrow key's sequence, short enough that Esc
// acts at once.
constexpr int kEscapeDelayMilliseconds = 25;

// The signals after which the terminal must not be left in full-screen mode.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set while the terminal is taken over, for the handlers below.
volatile sig_atomic_t terminal_taken = 0;
std::terminate_handler previous_terminate = nullptr;

void RestoreTerminal() {
  if (terminal_taken) {
    terminal_taken = 0;
    endwin();
  }
}

// The signal's own action (ending the program) follows once the handler
// returns, as the handler resets itself.
void RestoreBeforeSignal(int signal_number) {
  RestoreTerminal();
  raise(signal_number);
}

[[noreturn]] void RestoreBeforeTerminate() {
  RestoreTerminal();
  if (previous_terminate) previous_terminate();
  std::abort();
}

}  // namespace

class TerminalKeyboard::Impl {
 public:
  explicit Impl(const VirtualScreen& screen);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  int ReadKey();
  std::optional<int> PollKey();

 private:
  void TakeOverTerminal();
  void Refresh();
  void DrawScreen(const TerminalLayout& layout);
  // The cells around the screen, in the border colour.
  void DrawBorder(const TerminalLayout& layout);
  void DrawNotice();
  void Put(int row, int column, wchar_t glyph, const CellLook& look);
  short PairFor(int foreground, int background);
  // The key an input stands for; nothing for a resize, which is dealt with here.
  std::optional<int> Translate(int status, wint_t input);
  bool ScreenFits() const { return LayOutScreen(LINES, COLS).fits; }

  const VirtualScreen& screen_;
  SCREEN* terminal_ = nullptr;
  std::array<struct sigaction, kEndingSignals.size()> saved_actions_{};
  std::array<wchar_t, 256> glyphs_{};
  int colours_ = 0;                                // 0 when the terminal shows no colours
  std::array<std::array<short, 16>, 16> pairs_{};  // 0: not made yet
  int next_pair_ = 1;
  // What the terminal shows, to draw only the cells that changed.
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> shown_{};
  bool shown_valid_ = false;
  TerminalLayout shown_layout_;
  int shown_border_ = -1;
};

TerminalKeyboard::Impl::Impl(const VirtualScreen& screen) : screen_(screen) {
  // Only the character type follows the user's locale: numbers in adventure
  // files are read the same everywhere.
  std::setlocale(LC_CTYPE, "");
  const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int code = 0; code < 256; ++code) {
    const auto glyph =
        static_cast<wchar_t>(TerminalGlyph(static_cast<unsigned char>(code), unicode));
    glyphs_[code] = wcwidth(glyph) == 1 ? glyph : L'?';
  }
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k)
    sigaction(kEndingSignals[k], nullptr, &saved_actions_[k]);
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    const char* name = std::getenv("TERM");
    std::fprintf(stderr, "fablemoor: cannot drive the terminal \"%s\"; try --plain\n",
                 name ? name : "");
    throw Failure(FailureCode::kDeviceNotPresent);
  }
  TakeOverTerminal();
}

void TerminalKeyboard::Impl::TakeOverTerminal() {
  set_term(terminal_);
  terminal_taken = 1;
  struct sigaction action {};
  action.sa_handler = RestoreBeforeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signal_number : kEndingSignals) sigaction(signal_number, &action, nullptr);
  previous_terminate = std::set_terminate(RestoreBeforeTerminate);

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  if (has_colors() && start_color() == OK) colours_ = COLORS;
}

TerminalKeyboard::Impl::~Impl() {
  std::set_terminate(previous_terminate);
  RestoreTerminal();
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k)
    sigaction(kEndingSignals[k], &saved_actions_[k], nullptr);
  delscreen(terminal_);
}

int TerminalKeyboard::Impl::ReadKey() {
  for (;;) {
    Refresh();
    wtimeout(stdscr, -1);
    wint_t input = 0;
    errno = 0;
    const int status = wget_wch(stdscr, &input);
    if (status == ERR) {
      if (errno == EINTR) continue;
      throw InputExhausted();
    }
    const std::optional<int> key = Translate(status, input);
    if (key && ScreenFits()) return *key;
  }
}

std::optional<int> TerminalKeyboard::Impl::PollKey() {
  for (;;) {
    Refresh();
    wtimeout(stdscr, 0);
    wint_t input = 0;
    const int status = wget_wch(stdscr, &input);
    if (status == ERR) return std::nullopt;
    const std::optional<int> key = Translate(status, input);
    if (key && ScreenFits()) return key;
  }
}

std::optional<int> TerminalKeyboard::Impl::Translate(int status, wint_t input) {
  if (status == KEY_CODE_YES) {
    switch (input) {
      case KEY_RESIZE:
        shown_valid_ = false;
        clearok(stdscr, TRUE);
        return std::nullopt;
      case KEY_BACKSPACE: return keys::kBackspace;
      case KEY_LEFT: return keys::kLeft;
      case KEY_ENTER: return keys::kEnter;
      default: return keys::kOther;
    }
  }
  switch (input) {
    case kControlC: throw Interrupted();
    case kControlH:
    case kDeleteCharacter: return keys::kBackspace;
    case L'\r':
    case L'\n': return keys::kEnter;
    case kEscapeCharacter: return keys::kEscape;
    default: return input >= 32 && input <= 126 ? static_cast<int>(input) : keys::kOther;
  }
}

void TerminalKeyboard::Impl::Refresh() {
  const TerminalLayout layout = LayOutScreen(LINES, COLS);
  if (layout.fits) {
    DrawScreen(layout);
  } else {
    DrawNotice();
  }
  wrefresh(stdscr);
}

void TerminalKeyboard::Impl::DrawScreen(const TerminalLayout& layout) {
  const bool whole =
      !shown_valid_ || layout != shown_layout_ || screen_.Border() != shown_border_;
  if (whole) DrawBorder(layout);
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell& cell = screen_.At(row + 1, column + 1);
      if (!whole && cell == shown_[row][column]) continue;
      Put(layout.top + row, layout.left + column, glyphs_[cell.character],
          LookOf(cell.foreground, cell.background, colours_));
      shown_[row][column] = cell;
    }
  }
  shown_valid_ = true;
  shown_layout_ = layout;
  shown_border_ = screen_.Border();
  wmove(stdscr, layout.top + screen_.CursorRow() - 1, layout.left + screen_.CursorColumn() - 1);
  curs_set(1);
}

void TerminalKeyboard::Impl::DrawBorder(const TerminalLayout& layout) {
  const CellLook border = LookOf(7, screen_.Border(), colours_);
  for (int row = 0; row < LINES; ++row) {
    const bool screen_row = row >= layout.top && row < layout.top + ScreenRows;
    for (int column = 0; column < COLS; ++column) {
      if (screen_row && column == layout.left) column += ScreenColumns;
      if (column < COLS) Put(row, column, L' ', border);
    }
  }
}

void TerminalKeyboard::Impl::DrawNotice() {
  shown_valid_ = false;
  werase(stdscr);
  const CellLook plain = LookOf(7, 0, colours_);
  for (const NoticeLine& line : LayOutNotice(LINES, COLS)) {
    for (std::size_t k = 0; k < line.text.size(); ++k)
      Put(line.row, line.column + static_cast<int>(k), static_cast<wchar_t>(line.text[k]), plain);
  }
  curs_set(0);
}

void TerminalKeyboard::Impl::Put(int row, int column, wchar_t glyph, const CellLook& look) {
  const wchar_t text[2] = {glyph, L'\0'};
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  cchar_t cell;
  setcchar(&cell, text, attributes, PairFor(look.foreground, look.background), nullptr);
  // Adding a character in the terminal's last cell would move the cursor past
  // the end; inserting it there leaves the cursor where it is.
  if (row == LINES - 1 && column == COLS - 1) {
    mvwins_wch(stdscr, row, column, &cell);
  } else {
    mvwadd_wch(stdscr, row, column, &cell);
  }
}

short TerminalKeyboard::Impl::PairFor(int foreground, int background) {
  if (colours_ == 0) return 0;
  short& pair = pairs_[foreground & 15][background & 15];
  // Pair 0 shows the terminal's own default colours, so every colour pair is
  // made; should the terminal run out of pairs, the rest show as pair 0.
  if (pair == 0 && next_pair_ < COLOR_PAIRS && next_pair_ <= SHRT_MAX) {
    if (init_pair(static_cast<short>(next_pair_), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK) {
      pair = static_cast<short>(next_pair_++);
    }
  }
  return pair;
}

TerminalKeyboard::TerminalKeyboard(const VirtualScreen& screen)
    : impl_(std::make_unique<Impl>(screen)) {}
TerminalKeyboard::~TerminalKeyboard() = default;
int TerminalKeyboard::ReadKey() { return impl_->ReadKey(); }
std::optional<int> TerminalKeyboard::PollKey() { return impl_->PollKey(); }

}  // namespace fablemoor
