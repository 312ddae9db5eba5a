#include "authoring/analysis/adventure_map.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "authoring/analysis/playable_adventure.h"
#include "model/conversions.h"
#include "model/failure.h"

extern char** environ;

namespace fablemoor::authoring {

namespace {

// A DOT string literal.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";  // a line break inside the label
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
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

}  // namespace

std::string AdventureMapDot(const DatabaseImage& image, const Adventure& adventure) {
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

std::string RenderSvg(const std::string& dot) {
  const std::string program = FindOnPath("dot");
  if (program.empty())
    throw std::runtime_error(
        "Graphviz's dot program is not installed (on Debian: apt-get install graphviz); "
        "the DOT text itself needs no Graphviz (fablemoor-db map FILE -o FILE.dot)");
  // The DOT goes in through a temporary file, so that no pipe can fill up both ways.
  char input_path[] = "/tmp/fablemoor-map-XXXXXX";
  const int input = ::mkstemp(input_path);
  if (input < 0)
    throw std::runtime_error(std::string("cannot make a temporary file: ") + std::strerror(errno));
  const bool written = WriteAll(input, dot);
  ::close(input);
  int output[2];
  if (!written || ::pipe2(output, O_CLOEXEC) != 0) {
    ::unlink(input_path);
    throw std::runtime_error("cannot hand the graph to dot");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input_path, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  std::string arguments[] = {"dot", "-Tsvg"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  std::string svg;
  if (spawned == 0) {
    char buffer[65536];
    for (;;) {
      const ssize_t count = ::read(output[0], buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      svg.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(output[0]);
  ::unlink(input_path);
  if (spawned != 0)
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("dot failed to draw the graph");
  return svg;
}

}  // namespace fablemoor::authoring
