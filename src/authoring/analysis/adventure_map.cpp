#include "authoring/analysis/adventure_map.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "authoring/analysis/playable_adventure.h"
#include "console/cp437.h"
#include "model/conversions.h"
#include "model/failure.h"

extern char** environ;

namespace fablemoor::authoring {

namespace {

// A DOT string literal in UTF-8. The adventure's texts are in the screen's
// code page: each character becomes the one the player shows for it. A line
// break separates the lines of a label; '&' is written as the entity that
// Graphviz reads as '&', which it would otherwise take for the start of one.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";  // a line break inside the label
      continue;
    }
    if (c == '&') {
      quoted += "&amp;";
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    AppendUtf8(quoted, Cp437Glyph(static_cast<unsigned char>(c)));
  }
  return quoted + "\"";
}

// A goal number's slot: above 0 and within the table, else 0.
int GoalSlot(double number, int slots) {
  const auto slot = number > 0 ? ToIntegerInRange(number) : std::nullopt;
  return slot && *slot >= 1 && *slot <= slots ? *slot : 0;
}

// The notes of the places where the finale's object and rule belong: where the
// player shows the object, at a new game or once a rule's action brought it,
// and where the rule is done.
std::map<int, std::vector<std::string>> FinaleNotes(const DatabaseImage& image,
                                                    const PlayedAdventure& played) {
  const Adventure& adventure = played.Tables();
  const int goal_object = GoalSlot(adventure.FinaleNumber(FinaleField::kObject), ObjectCount);
  const int goal_rule = GoalSlot(adventure.FinaleNumber(FinaleField::kRule), RuleCount);
  std::map<int, std::vector<std::string>> notes;
  const auto note = [&](int place, std::string text) {
    if (place < 1 || place > PlaceCount) return;
    std::vector<std::string>& here = notes[place];
    if (std::find(here.begin(), here.end(), text) == here.end()) here.push_back(std::move(text));
  };
  if (goal_object != 0) {
    const std::string object = "the finale's " + DescribeSlot(image, Section::kObject, goal_object);
    GameState start;  // the rule flags of a new game
    const int starts = played.StartingPlace(goal_object, start).value_or(Nowhere);
    note(starts, object + " starts here");
    start.ObjectPlace[goal_object] = static_cast<std::int16_t>(starts);
    for (int r = 1; r <= RuleCount; ++r) {
      if (!image.rules[r].used) continue;
      const std::string rule = DescribeSlot(image, Section::kRule, r);
      GameState done = start;
      try {
        played.MoveLinkedObjects(done, r, LinkSense::kForward);
      } catch (const Failure&) {
        continue;  // the player stops on the action
      }
      const int brought = done.ObjectPlace[goal_object];
      if (brought != starts) note(brought, object + " appears here when " + rule + " is done");
      try {
        played.MoveLinkedObjects(done, r, LinkSense::kBackward);
      } catch (const Failure&) {
        continue;
      }
      const int back = done.ObjectPlace[goal_object];
      if (back != starts && back != brought)
        note(back, object + " appears here when " + rule + " is undone");
    }
  }
  if (goal_rule != 0) {
    for (int p = 1; p <= PlaceCount; ++p)
      if (played.RuleOfPlace(goal_rule, p))
        note(p, "the finale's " + DescribeSlot(image, Section::kRule, goal_rule) + " is done here");
  }
  return notes;
}

// The path of a program found on the PATH, or an empty text.
std::string FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    if (directory.empty()) directory = ".";
    const std::string candidate = directory + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

// Writes all of `bytes` to `fd`; false on an error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

struct ExitKey {
  int to, rule, value;
  auto operator<=>(const ExitKey&) const = default;
};

// "1 thing" or "N things".
std::string Count(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The graph label of the analysis: what its search explored.
std::string AnalysisLabel(const SolveResult& analysis) {
  if (!analysis.complete)
    return "the analysis is not complete: the search stored " +
           Count(analysis.second_pass ? analysis.full_states : analysis.states, "state", "states") +
           " before its budget ran out, so no place is marked lost or lucky";
  std::string label = "the analysis explored every reachable state (" +
                      Count(analysis.states, "state", "states") +
                      "): " + Count(analysis.dead_end_states, "dead end", "dead ends") + ", " +
                      Count(analysis.lucky_states, "lucky state", "lucky states");
  if (analysis.start == Verdict::kLost) label += "; no route wins";
  return label;
}

// The count at a place of a per-place list, 0 where the list has none.
std::uint64_t At(const std::vector<std::uint64_t>& counts, int place) {
  return place >= 0 && static_cast<std::size_t>(place) < counts.size() ? counts[place] : 0;
}

}  // namespace

std::string AdventureMapDot(const DatabaseImage& image, const Adventure& adventure,
                            const SolveResult* analysis) {
  // What the analysis proved: only a search of the whole space knows the verdicts.
  const SolveResult* proved = analysis && analysis->complete ? analysis : nullptr;
  const PlayedAdventure played(adventure);
  const std::map<int, std::vector<std::string>> finale_notes = FinaleNotes(image, played);

  // The places drawn: those in use and those an exit leads to.
  std::set<int> drawn;
  for (int p = 1; p <= PlaceCount; ++p) {
    if (!image.places[p].used) continue;
    drawn.insert(p);
    for (int d = 1; d <= DirectionCount; ++d)
      if (const int to = adventure.ExitTo[p][d]; to >= 1 && to <= PlaceCount) drawn.insert(to);
  }

  std::string dot = "digraph adventure {\n";
  dot += "  graph [rankdir=\"TB\", fontname=\"Helvetica\"];\n";
  dot +=
      "  node [shape=\"box\", style=\"rounded,filled\", fillcolor=\"white\", "
      "fontname=\"Helvetica\"];\n";
  dot += "  edge [fontname=\"Helvetica\", fontsize=\"10\"];\n";
  if (analysis)
    dot += "  graph [label=" + Quoted(AnalysisLabel(*analysis)) + ", labelloc=\"t\"];\n";
  for (const int p : drawn) {
    const ImageSlot& slot = image.places[p];
    std::string label = slot.name.empty() ? "place " + std::to_string(p)
                                          : slot.name + " (" + std::to_string(p) + ")";
    if (!slot.used)
      label += "\nempty slot";
    else if (!adventure.Place(p, PlaceLine::kShort).empty())
      label += "\n" + std::string(adventure.Place(p, PlaceLine::kShort));
    std::vector<std::string> classes;
    std::string attributes;
    const bool dark = played.Dark(p);
    const bool deadly = played.Deadly(p);
    const bool goal = played.FinalePlace(p);
    if (p == 1) {
      classes.push_back("start");
      label += "\nSTART";
      attributes += ", penwidth=\"3\", fillcolor=\"palegreen\"";
    }
    if (goal) {
      classes.push_back("goal");
      label += "\nFINALE";
      attributes += ", peripheries=\"2\", penwidth=\"3\", fillcolor=\"gold\"";
    }
    if (const auto notes = finale_notes.find(p); notes != finale_notes.end()) {
      classes.push_back("finale");
      for (const std::string& note : notes->second) label += "\n" + note;
      if (!goal) attributes += ", color=\"goldenrod\", penwidth=\"3\"";
    }
    if (dark) {
      classes.push_back("dark");
      label += "\n(dark)";
      attributes += ", fillcolor=\"gray35\", fontcolor=\"white\"";
    }
    if (deadly) {
      classes.push_back("deadly");
      label += "\n(deadly)";
      attributes += ", shape=\"octagon\", color=\"red\", fontcolor=\"red\"";
      if (dark) attributes += ", fontcolor=\"white\"";
    }
    if (proved) {
      if (const std::uint64_t lost = At(proved->dead_ends_at, p); lost > 0) {
        classes.push_back("lost");
        label += "\na game is lost here (" + Count(lost, "dead end", "dead ends") + ")";
        attributes += ", peripheries=\"2\", color=\"red3\", penwidth=\"3\"";
      }
      if (const std::uint64_t lucky = At(proved->lucky_at, p); lucky > 0) {
        classes.push_back("lucky");
        label += "\na win may need luck here (" + Count(lucky, "lucky state", "lucky states") + ")";
        attributes += ", style=\"rounded,filled,dashed\", penwidth=\"3\"";
        if (At(proved->dead_ends_at, p) == 0) attributes += ", color=\"darkorange\"";
      }
    }
    std::string class_text;
    for (const std::string& word : classes) class_text += (class_text.empty() ? "" : " ") + word;
    dot += "  p" + std::to_string(p) + " [label=" + Quoted(label) +
           ", class=" + Quoted(class_text) + attributes + "];\n";
  }

  // One edge per destination and gate, labelled with every direction that takes it.
  for (int p = 1; p <= PlaceCount; ++p) {
    if (!image.places[p].used) continue;
    std::map<ExitKey, std::vector<std::string>> exits;
    for (int d = 1; d <= DirectionCount; ++d) {
      const int to = adventure.ExitTo[p][d];
      if (to < 1 || to > PlaceCount) continue;
      exits[{to, adventure.ExitRule[p][d], adventure.ExitRuleValue[p][d]}].push_back(
          LowerCase(DirectionName[d]));
    }
    for (const auto& [exit, directions] : exits) {
      std::string label;
      for (const std::string& direction : directions)
        label += (label.empty() ? "" : ", ") + direction;
      std::string attributes;
      if (exit.rule != 0) {
        const std::string rule = exit.rule >= 1 && exit.rule <= RuleCount
                                     ? DescribeSlot(image, Section::kRule, exit.rule)
                                     : "rule " + std::to_string(exit.rule) + ", which is none";
        label += "\nif " + rule + " is " + std::to_string(exit.value);
        attributes = ", style=\"dashed\", class=\"gated\"";
      }
      dot += "  p" + std::to_string(p) + " -> p" + std::to_string(exit.to) +
             " [label=" + Quoted(label) + attributes + "];\n";
    }
  }
  dot += "}\n";
  return dot;
}

bool DotInstalled() {
  return !FindOnPath("dot").empty();
}

namespace {

// What dot says on stderr is kept up to this many bytes.
constexpr std::size_t kMaxDotMessages = 16384;

// The dot program running for RenderSvg, for the signal handlers: the
// process (and group) to kill, or 0.
volatile sig_atomic_t running_dot = 0;

// The signals handled while dot draws: those that end the program, and the
// terminal's stop (Ctrl-Z), which reaches only this program's process group.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP};

// A stop signal while dot draws: dot and whatever it started are killed and
// reaped, then the signal ends this program as it would have without the
// handler.
extern "C" void StopDotAndRaise(int signal_number) {
  const pid_t group = running_dot;
  if (group > 0) {
    ::kill(-group, SIGKILL);
    while (::waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// The terminal's stop while dot draws: dot stops with this program, and goes
// on when it is continued.
extern "C" void PauseWithDot(int signal_number) {
  const int saved_errno = errno;
  const pid_t group = running_dot;
  if (group > 0) ::kill(-group, SIGSTOP);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
  sigset_t pending;
  ::sigemptyset(&pending);
  ::sigaddset(&pending, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &pending, nullptr);  // stops here until continued
  struct sigaction again {};
  again.sa_handler = PauseWithDot;
  ::sigemptyset(&again.sa_mask);
  ::sigaction(signal_number, &again, nullptr);
  if (group > 0) ::kill(-group, SIGCONT);
  errno = saved_errno;
}

// An unnamed temporary file in $TMPDIR (else /tmp), open for reading and
// writing: nothing of it is left however the program ends.
int OpenTemporary() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  name += "/fablemoor-map-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file in " + name.substr(0, name.rfind('/')) +
                             ": " + std::strerror(errno));
  ::unlink(name.c_str());
  return fd;
}

// Everything from the start of `fd`, at most `bound` bytes.
std::string ReadBack(int fd, std::size_t bound) {
  std::string text;
  char buffer[4096];
  while (text.size() < bound) {
    const ssize_t count = ::pread(fd, buffer, std::min(sizeof buffer, bound - text.size()),
                                  static_cast<off_t>(text.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Why a drawing cannot be SVG, or nothing: it must hold something, be valid
// UTF-8, and hold no control character that XML forbids. dot writes such
// bytes when its input puzzles it, as a rule with a warning and status 0.
std::optional<std::string> FaultOfDrawing(std::string_view svg) {
  if (svg.empty()) return "it drew nothing";
  const auto not_utf8 = [](std::size_t at) {
    return "the drawing is not UTF-8 at byte " + std::to_string(at);
  };
  for (std::size_t i = 0; i < svg.size();) {
    const auto byte = static_cast<unsigned char>(svg[i]);
    if (byte < 0x80) {
      if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
        return "the drawing holds the control character " + std::to_string(byte) + " at byte " +
               std::to_string(i);
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || byte > 0xF4 || i + length > svg.size()) return not_utf8(i);
    std::uint32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(svg[i + k]);
      if ((next & 0xC0) != 0x80) return not_utf8(i);
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return not_utf8(i);
    i += length;
  }
  return std::nullopt;
}

// One run of dot, in a process group of its own so that it can be stopped
// with all it started: by the signals that end this program while it draws
// (and paused and continued with it on the terminal's stop), and when the run
// ends any other way before dot does (an error, an exception). On Linux dot
// is also killed when this program dies of a signal it cannot catch.
class DotRun {
 public:
  DotRun() {
    for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
      struct sigaction handler {};
      handler.sa_handler = kStopSignals[k] == SIGTSTP ? PauseWithDot : StopDotAndRaise;
      ::sigemptyset(&handler.sa_mask);
      ::sigaction(kStopSignals[k], nullptr, &previous_[k]);
      // A signal ignored (a program started in the background) stays ignored.
      if (previous_[k].sa_handler != SIG_IGN) ::sigaction(kStopSignals[k], &handler, nullptr);
    }
    ::sigemptyset(&stop_set_);
    for (const int signal_number : kStopSignals) ::sigaddset(&stop_set_, signal_number);
  }
  ~DotRun() {
    if (child_ > 0) {
      HoldSignals hold(stop_set_);
      ::kill(-child_, SIGKILL);
      Reap();
    }
    for (std::size_t k = 0; k < std::size(kStopSignals); ++k)
      ::sigaction(kStopSignals[k], &previous_[k], nullptr);
    for (const int fd : {input_, output_, messages_})
      if (fd >= 0) ::close(fd);
  }
  DotRun(const DotRun&) = delete;
  DotRun& operator=(const DotRun&) = delete;

  // Draws `dot` with the program at `program`; what dot said on stderr goes
  // to `said`.
  std::string Draw(const std::string& program, const std::string& dot, std::string& said) {
    // The DOT goes in through a file, so that no pipe can fill up both ways;
    // the messages come back through another.
    input_ = OpenTemporary();
    messages_ = OpenTemporary();
    if (!WriteAll(input_, dot) || ::lseek(input_, 0, SEEK_SET) != 0)
      throw std::runtime_error(std::string("cannot hand the graph to dot: ") +
                               std::strerror(errno));
    int output[2];
    int failure[2];  // the error of the exec, when it fails
    if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("cannot hand the graph to dot");
    output_ = output[0];
    if (::pipe2(failure, O_CLOEXEC) != 0) {
      ::close(output[1]);
      throw std::runtime_error("cannot hand the graph to dot");
    }
    std::string arguments[] = {"dot", "-Tsvg"};
    char* argv[] = {arguments[0].data(), arguments[1].data(), nullptr};
    const pid_t parent = ::getpid();
    int fork_error = 0;
    {
      // No stop signal may come between the start of dot and its record.
      HoldSignals hold(stop_set_);
      const pid_t child = ::fork();
      fork_error = errno;
      if (child == 0) StartDot(program, argv, parent, output[1], failure[1], hold.Previous());
      if (child > 0) {
        ::setpgid(child, child);  // as the child does, whichever comes first
        child_ = child;
        running_dot = child;
      }
    }
    ::close(output[1]);
    ::close(failure[1]);
    if (child_ <= 0) {
      ::close(failure[0]);
      throw std::runtime_error(std::string("cannot start dot: ") + std::strerror(fork_error));
    }
    int exec_error = 0;
    ssize_t got;
    while ((got = ::read(failure[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    ::close(failure[0]);
    if (got == static_cast<ssize_t>(sizeof exec_error))
      throw std::runtime_error("cannot start " + program + ": " + std::strerror(exec_error));

    std::string svg;
    char buffer[65536];
    for (;;) {
      const ssize_t count = ::read(output_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      svg.append(buffer, static_cast<std::size_t>(count));
    }
    // Waits for dot's end without reaping it, so that a stop signal meanwhile
    // still finds it; then reaps it with the signals held.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    int status = 0;
    {
      HoldSignals hold(stop_set_);
      ::kill(-child_, SIGKILL);  // whatever dot started and left behind
      status = Reap();
    }
    said = ReadBack(messages_, kMaxDotMessages);
    struct stat written {};
    if (::fstat(messages_, &written) == 0 &&
        static_cast<std::size_t>(written.st_size) > said.size())
      said += std::string(said.ends_with('\n') ? "" : "\n") + "[" +
              std::to_string(static_cast<std::size_t>(written.st_size) - said.size()) +
              " more bytes]\n";
    if (WIFSIGNALED(status))
      throw std::runtime_error("dot failed to draw the graph: it was killed by signal " +
                               std::to_string(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("dot failed to draw the graph: it ended with status " +
                               std::to_string(WEXITSTATUS(status)));
    if (const auto fault = FaultOfDrawing(svg))
      throw std::runtime_error("dot failed to draw the graph: " + *fault);
    return svg;
  }

 private:
  // Blocks the signals of a set for its lifetime.
  class HoldSignals {
   public:
    explicit HoldSignals(const sigset_t& signals) {
      ::sigprocmask(SIG_BLOCK, &signals, &previous_);
    }
    ~HoldSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;
    const sigset_t& Previous() const { return previous_; }

   private:
    sigset_t previous_;
  };

  // In the child: only calls that are safe after a fork.
  [[noreturn]] void StartDot(const std::string& program, char** argv, pid_t parent, int output,
                             int failure, const sigset_t& mask) {
    ::setpgid(0, 0);
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent is gone already
#else
    (void)parent;
#endif
    for (std::size_t k = 0; k < std::size(kStopSignals); ++k)
      ::sigaction(kStopSignals[k], &previous_[k], nullptr);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (::dup2(input_, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(messages_, 2) < 0) {
      const int error = errno;
      (void)!::write(failure, &error, sizeof error);
      ::_exit(127);
    }
    ::execve(program.c_str(), argv, environ);
    const int error = errno;
    (void)!::write(failure, &error, sizeof error);
    ::_exit(127);
  }

  int Reap() {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = 0;
    running_dot = 0;
    return status;
  }

  struct sigaction previous_[std::size(kStopSignals)]{};
  sigset_t stop_set_{};
  pid_t child_ = 0;
  int input_ = -1;
  int output_ = -1;
  int messages_ = -1;
};

}  // namespace

std::string RenderSvg(const std::string& dot, std::string* said) {
  const std::string program = FindOnPath("dot");
  if (program.empty())
    throw std::runtime_error(
        "Graphviz's dot program is not installed (on Debian: apt-get install graphviz); "
        "the DOT text itself needs no Graphviz (fablemoor-db map FILE -o FILE.dot)");
  std::string messages;
  DotRun run;
  try {
    std::string svg = run.Draw(program, dot, messages);
    if (said != nullptr) *said = std::move(messages);
    return svg;
  } catch (...) {
    if (said != nullptr) *said = std::move(messages);
    throw;
  }
}

}  // namespace fablemoor::authoring
