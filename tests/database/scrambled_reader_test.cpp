// The loader's reader splits a file's lines as the stored-line splitter that
// unpack and key detection use does, unscrambling them as it goes.
#include "database/scrambled_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/scramble.h"
#include "database/stored_lines.h"
#include "model/failure.h"
#include "test_adventure.h"

namespace fablemoor {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

constexpr std::uint8_t kKey = 250;

// The lines of `bytes` as the reader gives them, up to its end of file.
std::vector<std::string> ReaderLines(const std::string& bytes) {
  TempDirectory directory;
  WriteFile(directory.File("X.ADV"), bytes);
  ScrambledLineReader reader(directory.File("X.ADV"), kKey);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadScrambledLine());
  EXPECT_THROW(reader.ReadScrambledLine(), Failure);
  return lines;
}

// The lines of `bytes` as the splitter finds them, unscrambled byte by byte.
std::vector<std::string> SplitterLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string_view stored : SplitStoredLines(bytes)) {
    std::string line;
    for (const char c : stored)
      line.push_back(static_cast<char>(Unscramble(static_cast<unsigned char>(c), kKey)));
    lines.push_back(line);
  }
  return lines;
}

TEST(ScrambledReader, SplitsAsTheStoredLineSplitterDoes) {
  const std::string a = EncodeDatabase({"first"}, kKey).substr(0, 5);  // "first", stored
  const std::string lf = "\n";
  const std::string cases[] = {
      a + "\r\n" + a + "\r\n",
      a + "\r" + a,                 // CR alone ends a line; no line end at the last
      a + "\r\n\n\n" + a + "\r\n",  // line feeds after a CR belong to the line end
      a + lf + a + "\r\n",          // a line feed inside a line is one of its bytes
      lf + a + "\r\n",              // ... also at the very start of the file
      a + "\r\n\r\n\r\n" + a,       // empty lines
      a + "\x1a" + a + "\r\n",      // byte 26 ends the file inside a line
      a + "\r\n\x1a" + a + "\r\n",  // ... and at the start of a line
      a + "\r\n\n\x1a\n" + a,       // ... and among the line feeds
      "\r\n",
      "",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(ReaderLines(bytes), SplitterLines(bytes));
  }
}

}  // namespace
}  // namespace fablemoor
