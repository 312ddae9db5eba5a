// The introduction: a cleared screen, then every non-empty line of the twenty.
#include "display/introduction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_console.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::RecordingConsole;
using testing::TestAdventure;

// Marks where the screen was cleared among the lines.
class ClearingConsole : public RecordingConsole {
 public:
  void ClearScreen() override {
    // The marker is recorded as a line of its own, so the comparison below also fails if the
    // screen is cleared twice, or only after some text was shown.
    WriteItem("<cleared>");
    EndLine();
  }
};

TEST(Introduction, ClearsTheScreenThenShowsTheNonEmptyLinesOneToTwenty) {
  struct Case {
    const char* name;
    std::vector<std::string> intro;
    std::vector<std::string> shown;
  };
  std::vector<std::string> twenty;
  for (int k = 1; k <= 20; ++k) twenty.push_back("line " + std::to_string(k));
  std::vector<std::string> all_shown = {"<cleared>"};
  all_shown.insert(all_shown.end(), twenty.begin(), twenty.end());
  // Only entries 0 and 19 hold text. The eighteen empty ones between must leave no blank rows, and
  // a loop that starts late or stops early would lose one of the two ends.
  std::vector<std::string> first_and_last(20, "");
  first_and_last.front() = "the first";
  first_and_last.back() = "the twentieth";
  const Case cases[] = {
      {"all twenty", twenty, all_shown},
      {"the first and the last", first_and_last, {"<cleared>", "the first", "the twentieth"}},
      {"none", {}, {"<cleared>"}},
      {"a line of blanks is not empty", {"", "  "}, {"<cleared>", "  "}},
  };
  // Adventure and console are built anew for each case, so no line recorded in one case can turn
  // up in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdventure adventure;
    adventure.Place(1, "in a hall");
    adventure.Intro(c.intro);
    const auto loaded = adventure.Load();
    ClearingConsole console;
    ShowIntroduction(*loaded, console);
    EXPECT_EQ(console.TakeLines(), c.shown);
  }
}

}  // namespace
}  // namespace fablemoor
