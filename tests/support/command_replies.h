// Splits a scripted run's transcript into what the game printed in answer to
// each command line, and plays a game as a table of commands and the replies
// they must get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_run.h"

namespace fablemoor::testing {

// For the k-th prompt of the run (from 0): the rows after the prompt's own row
// up to the next prompt, without the empty row that the turn start leaves
// before that prompt. A typed line longer than the prompt's row continues into
// the first of these rows.
inline std::vector<std::vector<std::string>> Replies(const ScriptedRun& run) {
  std::vector<std::vector<std::string>> replies;
  for (const std::string& row : run.Transcript()) {
    if (row.rfind("What now ?", 0) == 0) {
      if (!replies.empty() && !replies.back().empty() && replies.back().back().empty())
        replies.back().pop_back();
      replies.emplace_back();
    } else if (!replies.empty()) {
      replies.back().push_back(row);
    }
  }
  return replies;
}

// A scripted game played to the end of its lines: the replies to each line
// (as Replies gives them, exactly one per line) and the final state.
struct Played {
  std::vector<std::vector<std::string>> replies;
  GameState state;
  std::string transcript;  // the whole run, for failure messages
};

// Types the lines one after another in one game (no title screen) and plays
// until they run out. A run that answers fewer lines than were typed is a
// test failure that shows the transcript; the missing replies are empty.
inline Played PlayLines(const TestAdventure& adventure, const std::vector<std::string>& lines,
                        RunOptions options = {.seed = 7, .title = false}) {
  ScriptedRun run(adventure, lines, options);
  run.UntilScriptEnds();
  Played played{Replies(run), run.State(), run.TranscriptText()};
  EXPECT_GE(played.replies.size(), lines.size()) << played.transcript;
  played.replies.resize(lines.size());
  return played;
}

struct Step {
  std::string command;
  std::vector<std::string> reply;  // the rows, as Replies gives them
};

// Types the commands of the steps in one game (seed 7, no title screen),
// expects each command's reply, and returns the final game state.
inline GameState PlaySteps(const TestAdventure& adventure, const std::vector<Step>& steps) {
  std::vector<std::string> script;
  for (const Step& step : steps) script.push_back(step.command);
  const Played played = PlayLines(adventure, script);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].command);
    EXPECT_EQ(played.replies[i], steps[i].reply);
  }
  return played.state;
}

}  // namespace fablemoor::testing
