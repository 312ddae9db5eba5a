#include "console/transcript_console.h"

#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
}  // namespace fablemoor
