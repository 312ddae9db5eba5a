#include "terminal/terminal_face.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

// The terminal description's capability names, which are macros, are not
// used here; these two would stand for ordinary words.
#undef lines
#undef columns

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/cp437.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_view.h"

namespace fablemoor {

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the rest of a key's sequence, short enough that Esc acts at once.
constexpr int kEscapeDelayMilliseconds = 25;
// Bytes kept while keys cannot be handled (the terminal too small); past it
// typing is dropped.
constexpr std::size_t kMostPendingBytes = 64 * 1024;

// What the signal handlers need, set before they are installed. A handler
// uses only async-signal-safe calls: the saved terminal modes and fixed byte
// strings written with write().
struct TerminalState {
  termios shell_modes{};
  termios play_modes{};
  std::array<char, 256> enter{};
  std::size_t enter_length = 0;
  std::array<char, 256> leave{};
  std::size_t leave_length = 0;
};
TerminalState terminal_state;
volatile sig_atomic_t terminal_taken = 0;  // the terminal shows the face
volatile sig_atomic_t waiting_for_keys = 0;
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
std::terminate_handler previous_terminate = nullptr;

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 7> kHandledSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                                SIGTSTP, SIGCONT, SIGWINCH};

void WriteBytes(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void LeaveTerminal() {
  if (!terminal_taken) return;
  WriteBytes(terminal_state.leave.data(), terminal_state.leave_length);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal_state.shell_modes);
}

void EnterTerminal() {
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal_state.play_modes);
  WriteBytes(terminal_state.enter.data(), terminal_state.enter_length);
}

void OnInterrupt(int) {
  if (waiting_for_keys) {
    interrupted = 1;
    return;
  }
  // A file operation or a long turn under way: end now.
  LeaveTerminal();
  ::_exit(130);
}

// The handler resets itself, so the signal's own action follows once it returns.
void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  LeaveTerminal();
  terminal_taken = 0;
  ::raise(signal_number);
  errno = saved_errno;
}

void OnSuspend(int) {
  const int saved_errno = errno;
  LeaveTerminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &suspend, &before);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  if (terminal_taken) EnterTerminal();
  continued = 1;
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  // A shell may have set its own modes while the program was stopped.
  if (terminal_taken) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal_state.play_modes);
  continued = 1;
  errno = saved_errno;
}

void OnResize(int) {
  resized = 1;
}

[[noreturn]] void RestoreBeforeTerminate() {
  LeaveTerminal();
  terminal_taken = 0;
  if (previous_terminate) previous_terminate();
  std::abort();
}

// A terminal description string, or nothing when the terminal has none.
const char* Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// Loads the description of the terminal TERM names, once.
bool DescriptionLoaded() {
  static const bool loaded = [] {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0') return false;
    int error = 0;
    return setupterm(name, STDOUT_FILENO, &error) == OK;
  }();
  return loaded;
}

// Whether the description's capability `name`, given `first` and `second`,
// makes `form`: the painter sends its own ANSI forms, each only where the
// description's is the same.
bool Offers(const char* name, std::string_view form, int first, int second = 0) {
  const char* value = Capability(name);
  if (value == nullptr) return false;
  const char* made = tiparm(value, first, second);
  return made != nullptr && form == made;
}

// tmux erases in the current background, though its own descriptions and
// the screen ones it is usually run with do not say so. Its own are meant
// for it alone, so they name it even through ssh; a screen one names it when
// TMUX says the program runs inside it (and not in GNU screen within it).
bool TerminalIsTmux() {
  const char* name = std::getenv("TERM");
  const std::string_view term = name != nullptr ? name : "";
  if (term.starts_with("tmux")) return true;
  const char* tmux = std::getenv("TMUX");
  const char* screen = std::getenv("STY");
  return term.starts_with("screen") && tmux != nullptr && *tmux != '\0' &&
         (screen == nullptr || *screen == '\0');
}

TerminalAbilities Abilities() {
  TerminalAbilities abilities;
  abilities.erase_in_colour = tigetflag(const_cast<char*>("bce")) > 0 || TerminalIsTmux();
  abilities.scroll_region = Offers("csr", "\x1b[2;24r", 1, 23);
  abilities.insert_delete_lines = Offers("il", "\x1b[3L", 3) && Offers("dl", "\x1b[3M", 3);
  abilities.repeat = Offers("rep", "x\x1b[3b", 'x', 4);
  abilities.column_move = Offers("hpa", "\x1b[12G", 11);
  return abilities;
}

void CopyInto(std::array<char, 256>& buffer, std::size_t& length, const std::string& text) {
  length = std::min(text.size(), buffer.size());
  std::memcpy(buffer.data(), text.data(), length);
}

Palette MakePalette(bool colour) {
  // Only the character type follows the user's locale: numbers in adventure
  // files are read the same everywhere.
  std::setlocale(LC_CTYPE, "");
  const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  Palette palette;
  for (int code = 0; code < 256; ++code) {
    const auto glyph = TerminalGlyph(static_cast<unsigned char>(code), unicode);
    palette.glyphs[code] = wcwidth(static_cast<wchar_t>(glyph)) == 1 ? glyph : U'?';
  }
  const int colours = tigetnum(const_cast<char*>("colors"));
  palette.colours = colour && colours >= 8 ? colours : 0;
  return palette;
}

}  // namespace

class TerminalFace::Impl {
 public:
  Impl(const VirtualScreen& screen, bool colour);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // The next key, waiting until `deadline` at most (for ever without one).
  std::optional<int> NextKey(std::optional<Clock::time_point> deadline);
  // Brings the terminal up to date with the screen.
  void Show();

 private:
  void TakeOverTerminal();
  void InstallHandlers();
  void ReadSize();
  bool Fits() const { return LayOutScreen(rows_, columns_).fits; }
  // Acts on the signals that came since the last look.
  void TakeSignals();
  // Waits for input or a signal, `timeout_ms` at most (-1: no limit); true
  // when input is there to read.
  bool WaitForInput(int timeout_ms);
  void ReadInput();

  const VirtualScreen& screen_;
  Palette palette_;
  KeyDecoder decoder_;
  FrameComposer composer_;
  ScreenPainter painter_;
  ViewState view_;
  int rows_ = 24;
  int columns_ = 80;
  std::string pending_;  // bytes read and not yet taken as keys
  bool pending_timed_out_ = false;
  std::array<struct sigaction, kHandledSignals.size()> saved_actions_{};
};

TerminalFace::Impl::Impl(const VirtualScreen& screen, bool colour)
    : screen_(screen),
      palette_((DescriptionLoaded(), MakePalette(colour))),
      decoder_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0),
      painter_(Abilities()) {
  const std::pair<const char*, int> key_capabilities[] = {
      {"kcuu1", keys::kUp},      {"kcud1", keys::kDown},    {"kcub1", keys::kLeft},
      {"kpp", keys::kPageUp},    {"knp", keys::kPageDown},  {"kri", keys::kPageUp},
      {"kind", keys::kPageDown}, {"kbs", keys::kBackspace}, {"kent", keys::kEnter},
  };
  for (const auto& [name, key] : key_capabilities)
    if (const char* sequence = Capability(name)) decoder_.AddSequence(sequence, key);
  TakeOverTerminal();
}

void TerminalFace::Impl::TakeOverTerminal() {
  ::tcgetattr(STDIN_FILENO, &terminal_state.shell_modes);
  termios& play = terminal_state.play_modes;
  play = terminal_state.shell_modes;
  // Keys one by one without echo; Ctrl-C and Ctrl-Z stay signals.
  play.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  play.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  play.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  play.c_cc[VMIN] = 1;
  play.c_cc[VTIME] = 0;
  const char* enter_alternate = Capability("smcup");
  const char* leave_alternate = Capability("rmcup");
  CopyInto(terminal_state.enter, terminal_state.enter_length,
           enter_alternate ? enter_alternate : "");
  // Without a screen of its own the face's last rows stay above the prompt.
  CopyInto(terminal_state.leave, terminal_state.leave_length,
           std::string("\x1b[0m\x1b[?25h") + (leave_alternate ? leave_alternate : "\r\n"));
  ReadSize();
  InstallHandlers();
  terminal_taken = 1;
  EnterTerminal();
  previous_terminate = std::set_terminate(RestoreBeforeTerminate);
}

void TerminalFace::Impl::InstallHandlers() {
  for (std::size_t k = 0; k < kHandledSignals.size(); ++k) {
    const int signal_number = kHandledSignals[k];
    ::sigaction(signal_number, nullptr, &saved_actions_[k]);
    // An ending signal ignored by whoever started the program (nohup) stays
    // ignored; the read that finds the terminal gone ends the program then.
    if (saved_actions_[k].sa_handler == SIG_IGN &&
        std::find(kEndingSignals.begin(), kEndingSignals.end(), signal_number) !=
            kEndingSignals.end())
      continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    switch (signal_number) {
      case SIGINT:
        action.sa_handler = OnInterrupt;
        break;
      case SIGTSTP:
        action.sa_handler = OnSuspend;
        break;
      case SIGCONT:
        action.sa_handler = OnContinue;
        break;
      case SIGWINCH:
        action.sa_handler = OnResize;
        break;
      default:
        action.sa_handler = OnEndingSignal;
        action.sa_flags |= SA_RESETHAND;
        break;
    }
    ::sigaction(signal_number, &action, &saved_actions_[k]);
  }
}

TerminalFace::Impl::~Impl() {
  std::set_terminate(previous_terminate);
  LeaveTerminal();
  terminal_taken = 0;
  for (std::size_t k = 0; k < kHandledSignals.size(); ++k)
    ::sigaction(kHandledSignals[k], &saved_actions_[k], nullptr);
  // The ending stays readable in the terminal.
  const std::string text = ScreenText(screen_, palette_);
  WriteBytes(text.data(), text.size());
}

void TerminalFace::Impl::ReadSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
}

void TerminalFace::Impl::TakeSignals() {
  if (interrupted) {
    interrupted = 0;
    throw Interrupted();
  }
  if (resized) {
    resized = 0;
    ReadSize();
    painter_.Forget();
  }
  if (continued) {
    continued = 0;
    ReadSize();
    painter_.Forget();
  }
}

void TerminalFace::Impl::Show() {
  const Frame& frame = composer_.Compose(screen_, palette_, rows_, columns_, view_);
  const std::string bytes = painter_.Paint(frame);
  WriteBytes(bytes.data(), bytes.size());
}

std::optional<int> TerminalFace::Impl::NextKey(std::optional<Clock::time_point> deadline) {
  for (;;) {
    TakeSignals();
    if (Fits()) {
      while (const std::optional<int> key = decoder_.TakeKey(pending_, pending_timed_out_)) {
        pending_timed_out_ = false;
        if (*key == terminal_keys::kInterrupt) throw Interrupted();
        if (*key == terminal_keys::kSuspend) {
          ::raise(SIGTSTP);
          TakeSignals();
          continue;
        }
        if (*key == keys::kPageUp || *key == keys::kPageDown) {
          const int shown = LayOutScreen(rows_, columns_).rows;
          view_.back = PageBack(view_, *key == keys::kPageUp ? 1 : -1, shown,
                                static_cast<int>(screen_.History().size()));
          continue;
        }
        view_.back = 0;
        return key;
      }
    }
    Show();
    int timeout_ms = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout_ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    const bool sequence_started = !pending_.empty() && Fits();
    if (sequence_started && (timeout_ms < 0 || timeout_ms > kEscapeDelayMilliseconds))
      timeout_ms = kEscapeDelayMilliseconds;
    if (WaitForInput(timeout_ms)) {
      ReadInput();
    } else if (sequence_started && !interrupted && !resized && !continued) {
      pending_timed_out_ = true;
    } else if (deadline && Clock::now() >= *deadline) {
      TakeSignals();
      return std::nullopt;
    }
  }
}

bool TerminalFace::Impl::WaitForInput(int timeout_ms) {
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal_number : kHandledSignals) sigaddset(&handled, signal_number);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &handled, &before);
  // From here a signal can only come inside ppoll, which it ends.
  waiting_for_keys = 1;
  int ready = 0;
  if (!interrupted && !resized && !continued) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    ready = ::ppoll(&input, 1, timeout_ms < 0 ? nullptr : &limit, &before);
  }
  waiting_for_keys = 0;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return ready > 0;
}

void TerminalFace::Impl::ReadInput() {
  std::array<char, 4096> buffer;
  const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // A terminal reads no end of input: it has hung up, or been taken away.
  if (count == 0 || (count < 0 && errno == EIO)) throw TerminalGone();
  if (count < 0) throw InputFailed(std::strerror(errno));
  const std::size_t room = kMostPendingBytes - std::min(pending_.size(), kMostPendingBytes);
  pending_.append(buffer.data(), std::min(static_cast<std::size_t>(count), room));
  pending_timed_out_ = false;
}

std::optional<std::string> TerminalFace::WhyNotUsable() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0')
    return std::string("fablemoor: TERM is not set; playing in plain mode");
  const std::string quoted = std::string("\"") + name + "\"";
  if (!DescriptionLoaded())
    return "fablemoor: the terminal type " + quoted + " is unknown; playing in plain mode";
  const char* address = Capability("cup");
  if (address == nullptr)
    return "fablemoor: the terminal " + quoted + " cannot move its cursor; playing in plain mode";
  if (std::strncmp(address, "\x1b[", 2) != 0)
    return "fablemoor: the terminal " + quoted +
           " does not take ANSI sequences; playing in plain mode";
  return std::nullopt;
}

TerminalFace::TerminalFace(bool colour) : impl_(std::make_unique<Impl>(Screen(), colour)) {}
TerminalFace::~TerminalFace() {
  impl_.reset();
  if (!notes_.empty()) Face::Note(notes_);
}
int TerminalFace::ReadKey() {
  return *impl_->NextKey(std::nullopt);
}
std::optional<int> TerminalFace::PollKey() {
  return impl_->NextKey(Clock::now());
}
std::optional<int> TerminalFace::ReadKeyFor(std::chrono::milliseconds limit) {
  return impl_->NextKey(Clock::now() + limit);
}
void TerminalFace::Present() {
  impl_->Show();
}

}  // namespace fablemoor
