#include "console/transcript_console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/hot_keys.h"
#include "console/plain_console.h"

namespace fablemoor {
namespace {

TEST(TranscriptConsole, RecordsWhatIsShownAndTypedAsPlainLines) {
  std::istringstream keys("take lamp\n\n");
  std::ostringstream shown;
  std::ostringstream transcript;
  PlainConsole screen(keys, shown, /*echo=*/false);  // a terminal that echoes for itself
  TranscriptConsole console(screen, transcript);

  console.SetColour(14, 1, 1);
  console.WriteItem("What now ? ");
  EXPECT_EQ(console.ReadLine(), "take lamp");
  console.WriteItem(std::string(75, 'a'));
  console.WriteItem(" here.");  // does not fit behind 75 characters: a new row, as on screen
  console.EndLine();
  console.WriteItem("Hello");
  console.ClearScreen();  // a plain transcript ends the line it is in
  console.MoveCursor(6, 5);
  console.WriteLine("Press space.");
  EXPECT_EQ(console.WaitKey(), ' ');

  EXPECT_EQ(transcript.str(),
            "What now ? take lamp\n" + std::string(75, 'a') + "\n here.\nHello\nPress space.\n");
  // The console shown got everything but the typing, which it echoed itself.
  EXPECT_EQ(shown.str(), "What now ? " + std::string(75, 'a') + "\n here.\nHello\nPress space.\n");
  EXPECT_THROW(console.ReadLine(), InputExhausted);
}

// A hot key typed at the prompt ends the prompt's line in the transcript as it
// does on screen, so what answers the key starts a line of its own.
TEST(TranscriptConsole, AHotKeyAtThePromptEndsThePromptsLine) {
  std::istringstream keys("\\u\n");
  std::ostringstream shown;
  std::ostringstream transcript;
  PlainConsole screen(keys, shown, /*echo=*/false);
  TranscriptConsole console(screen, transcript);
  console.SetLineKind(LineKind::kCommand);
  console.WriteItem("What now ? ");
  EXPECT_THROW(console.ReadLine(), HotKeyPressed);
  console.WriteLine("Undone.");
  EXPECT_EQ(transcript.str(), "What now ? \nUndone.\n");
}

}  // namespace
}  // namespace fablemoor
