// The autosave through the player program in plain mode: random games with a
// fixed seed, stopped at a random prompt (by the end of input, or killed) and
// resumed with --resume, give the same replies from there on and end with the
// same saved game as when played without stopping.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/record_layout.h"
#include "player_process.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::ReadFile;
using testing::TempDirectory;
using testing::TestAdventure;

constexpr std::string_view kPrompt = "What now ? ";

// Five places around a hall, two of them dark (moving about there draws from
// the generator and may kill), one deadly; a lamp that lights, a coin, and a
// rule that gives a point.
TestAdventure Caves() {
  TestAdventure adventure;
  adventure.Intro({"Caves."});
  adventure.Place(1, "in the hall", {"A hall."}).Exit(10, 2).Exit(5, 4).Exit(7, 5);
  adventure.Place(2, "in a cave", {"A cave."}).Exit(9, 1).Exit(10, 3).Dark();
  adventure.Place(3, "in a deep cave", {"A deep cave."}).Exit(9, 2).Exit(5, 6).Dark();
  adventure.Place(4, "in a garden", {"A garden."}).Exit(7, 1);
  adventure.Place(5, "in a shed", {"A shed."}).Exit(5, 1);
  adventure.Place(6, "in a pit", {"A pit."}).Deadly();
  adventure.Object(1, "a lamp", "LAMP", 5).Field(ObjectLine::kKind, "B");
  adventure.Object(2, "a coin", "COIN", 3);
  adventure.Rule(1, "4")
      .Field(RuleLine::kVerb, "dig")
      .Field(RuleLine::kNoun, "")
      .Field(RuleLine::kReply1, "You dig.");
  return adventure;
}

// Lines a player might type; none begins with N, which would end the program
// at the question after a death, and none is QUIT.
std::vector<std::string> RandomLines(std::mt19937& random, std::size_t count) {
  static const char* const kWords[] = {
      "D",    "U",         "E",   "W",         "S",   "TAKE LAMP", "DROP LAMP", "TAKE COIN",
      "LOOK", "INVENTORY", "DIG", "SCORE",     "Y",   "Y",         "\\u",       "*TEXT 3",
      "D",    "U",         "E",   "DROP COIN", "XYZ", "W",         "D",         "U"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < count; ++k) lines.emplace_back(kWords[pick(random)]);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to; ++k) text += lines[k] + "\n";
  return text;
}

// A folder to play in: the adventure, the saved games, the autosaves.
struct Place {
  Place() { name = Caves().Write(directory.Path(), "CAVES"); }
  testing::PlayerOutcome Play(const std::string& options, const std::string& input) const {
    return testing::RunPlayer(options + " " + name, input, Shell());
  }
  testing::PlayerShell Shell() const {
    testing::PlayerShell shell;
    shell.setup =
        "cd " + directory.Path() + " && export XDG_STATE_HOME=" + directory.Path() + "/state";
    return shell;
  }
  std::string Saved() const { return ReadFile(directory.File("FINAL.ADV")); }
  std::vector<std::filesystem::path> Autosaves() const {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(directory.File("state/fablemoor")))
      for (const auto& entry :
           std::filesystem::directory_iterator(directory.File("state/fablemoor")))
        files.push_back(entry.path());
    return files;
  }
  TempDirectory directory;
  std::string name;
};

// Starts the player on a pipe, types `input`, waits until it has read all of
// it and waits for more, and kills it.
void PlayAndKill(const Place& place, const std::string& options, const std::string& input) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const std::string program = std::string(FABLEMOOR_BINARY_DIR) + "/fablemoor";
  std::vector<std::string> words;
  std::istringstream split(options + " " + place.name);
  for (std::string word; split >> word;) words.push_back(word);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(pipe_fds[0], STDIN_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const int out = ::open((place.directory.Path() + "/killed.out").c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    if (::chdir(place.directory.Path().c_str()) != 0) ::_exit(126);
    ::setenv("XDG_STATE_HOME", (place.directory.Path() + "/state").c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[0]);
  ASSERT_EQ(::write(pipe_fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  // Blocked in a read of its standard input: what it read before is played.
  const std::string waiting = std::to_string(SYS_read) + " 0x0 ";
  const std::string syscall_file = "/proc/" + std::to_string(child) + "/syscall";
  bool blocked = false;
  for (int tries = 0; tries < 2000 && !blocked; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::ifstream file(syscall_file);
    std::string line;
    std::getline(file, line);
    blocked = line.starts_with(waiting);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe_fds[1]);
  ASSERT_TRUE(blocked) << "the player never waited for input";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

enum class Stop { kEndOfInput, kKill };

void CheckRandomGames(Stop stop, int games) {
  int compared = 0;
  for (int game = 0; game < games; ++game) {
    SCOPED_TRACE(game);
    std::mt19937 random(static_cast<unsigned>(game) + (stop == Stop::kKill ? 1000u : 0u));
    const std::vector<std::string> lines = RandomLines(random, 30);
    const std::string seed = " --seed " + std::to_string(game + 1);
    // Yes to a question after a death, then the game saved.
    const std::string ending = "Y\nY\nY\nSAVE FINAL\n";
    const std::string input = Joined(lines, 0, lines.size()) + ending;

    Place unstopped;
    const testing::PlayerOutcome whole = unstopped.Play("--plain --autosave" + seed, input);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // An autosave changes nothing of what plain mode shows.
    EXPECT_EQ(Place().Play("--plain" + seed, input).out, whole.out);
    const std::string saved = unstopped.Saved();
    ASSERT_FALSE(saved.empty()) << whole.out;

    // A prompt to stop at, from a random turn on: one that ends what the
    // first lines show (the others are questions inside a turn) and has a
    // game to keep.
    Place stopped;
    std::size_t split = std::uniform_int_distribution<std::size_t>(1, lines.size() - 1)(random);
    testing::PlayerOutcome first;
    for (; split < lines.size(); ++split) {
      std::filesystem::remove_all(stopped.directory.File("state"));
      first = stopped.Play("--plain --autosave" + seed, Joined(lines, 0, split));
      // A new game before its first command has nothing to keep.
      if (first.out.ends_with(kPrompt) && !stopped.Autosaves().empty()) break;
    }
    if (split == lines.size()) continue;  // no prompt after the turn drawn
    ++compared;
    if (stop == Stop::kKill) {
      std::filesystem::remove_all(stopped.directory.File("state"));
      PlayAndKill(stopped, "--plain --autosave" + seed, Joined(lines, 0, split));
    }
    ASSERT_EQ(stopped.Autosaves().size(), 1u) << first.out;

    // Another seed: the autosave's generator decides.
    const testing::PlayerOutcome rest = stopped.Play("--plain --autosave --resume --seed 99",
                                                     Joined(lines, split, lines.size()) + ending);
    EXPECT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(stopped.Saved(), saved) << first.out << "\n---\n" << rest.out;
    const std::size_t prompt = rest.out.find(kPrompt);
    ASSERT_NE(prompt, std::string::npos) << rest.out;
    EXPECT_EQ(first.out + rest.out.substr(prompt + kPrompt.size()), whole.out)
        << "stopped after line " << split;
  }
  EXPECT_GE(compared, games * 2 / 3);
}

TEST(AutosaveProcess, RandomGamesStoppedByTheEndOfInputGoOnExactly) {
  CheckRandomGames(Stop::kEndOfInput, 25);
}

TEST(AutosaveProcess, RandomGamesKilledGoOnExactly) {
  CheckRandomGames(Stop::kKill, 6);
}

// Plain mode without --autosave writes nothing, reads nothing, asks nothing.
TEST(AutosaveProcess, PlainModeKeepsNoneUnlessAsked) {
  Place place;
  place.Play("--plain --autosave --seed 1", "TAKE LAMP\n");
  ASSERT_EQ(place.Autosaves().size(), 1u);
  const std::string kept = ReadFile(place.Autosaves()[0]);
  const testing::PlayerOutcome plain = place.Play("--plain --seed 1", "W\nTAKE LAMP\nLOOK\n");
  EXPECT_EQ(plain.out.find("Resume"), std::string::npos) << plain.out;
  EXPECT_EQ(ReadFile(place.Autosaves()[0]), kept);
  // --no-autosave wins over --autosave.
  const testing::PlayerOutcome off =
      place.Play("--plain --autosave --no-autosave --seed 1", "QUIT\n");
  EXPECT_EQ(ReadFile(place.Autosaves()[0]), kept) << off.out;
}

// In plain mode with --autosave and no answer given, the question is a line.
TEST(AutosaveProcess, TheQuestionInPlainModeReadsALine) {
  Place place;
  place.Play("--plain --autosave --seed 1", "W\nTAKE LAMP\nLOOK\n");
  const testing::PlayerOutcome resumed =
      place.Play("--plain --autosave", "maybe\nyes\nINVENTORY\n");
  EXPECT_TRUE(
      resumed.out.starts_with("Resume the game left after 3 turns (Y/N) ? maybe\n"
                              "Resume the game left after 3 turns (Y/N) ? yes\n"
                              "A shed.\n"))
      << resumed.out;
  EXPECT_NE(resumed.out.find("a lamp"), std::string::npos) << resumed.out;
  const testing::PlayerOutcome declined = place.Play("--plain --autosave --seed 1", "n\nE\n");
  EXPECT_NE(declined.out.find("Caves."), std::string::npos) << declined.out;
  EXPECT_EQ(place.Autosaves().size(), 1u);  // the new game's, after its first turn
  EXPECT_NE(place.Play("--plain --autosave --new --seed 1", "").out.find("Caves."),
            std::string::npos);
  EXPECT_TRUE(place.Autosaves().empty());
}

}  // namespace
}  // namespace fablemoor
