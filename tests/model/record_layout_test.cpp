// The database layout's walk and exit lines, against the file's own numbers.
#include "model/record_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fablemoor {
namespace {

// The walk over a database whose slots are all empty or all used.
std::vector<LineAddress> Walk(bool slots_used) {
  std::vector<LineAddress> lines;
  WalkDatabase([&](const LineAddress& at) {
    lines.push_back(at);
    return !slots_used && at.line == 1 && SlotCount(at.section) > 0 ? WalkStep::kEmptySlot
                                                                    : WalkStep::kNext;
  });
  return lines;
}

TEST(RecordLayout, TheWalkVisitsEveryLineInFileOrder) {
  // Header, 200 + 120 + 200 markers, 11 finale and 20 introduction lines.
  const std::vector<LineAddress> empty = Walk(false);
  ASSERT_EQ(empty.size(), 552u);
  EXPECT_EQ(empty[1].section, Section::kPlace);
  EXPECT_EQ(empty[200].slot, 200);
  EXPECT_EQ(empty[201].section, Section::kObject);
  EXPECT_EQ(empty[321].section, Section::kRule);
  EXPECT_EQ(empty[521].section, Section::kFinale);
  EXPECT_EQ(empty[532].section, Section::kIntro);
  EXPECT_EQ(empty[551].line, 20);
  // Every slot used: 1 + 200 * 55 + 120 * 13 + 200 * 25 + 11 + 20 lines.
  const std::vector<LineAddress> full = Walk(true);
  ASSERT_EQ(full.size(), 17592u);
  EXPECT_EQ(full[55].line, 55);
  EXPECT_EQ(full[56].slot, 2);
  EXPECT_EQ(full[11001].section, Section::kObject);
  EXPECT_EQ(full[12561].section, Section::kRule);
}

TEST(RecordLayout, WalkStopsWhenTheVisitorSaysSo) {
  int visited = 0;
  EXPECT_FALSE(WalkDatabase(
      [&](const LineAddress&) { return ++visited == 3 ? WalkStep::kStop : WalkStep::kNext; }));
  EXPECT_EQ(visited, 3);
}

TEST(RecordLayout, ExitLinesAreThreePerDirectionAfterLineTen) {
  EXPECT_EQ(ExitLine(1, ExitPart::kDestination), 11);
  EXPECT_EQ(ExitLine(1, ExitPart::kRule), 12);
  EXPECT_EQ(ExitLine(1, ExitPart::kValue), 13);
  EXPECT_EQ(ExitLine(10, ExitPart::kDestination), 38);  // down
  EXPECT_EQ(ExitLine(15, ExitPart::kValue), 55);
  EXPECT_EQ(ExitLine(DirectionCount, ExitPart::kValue), PlaceLines);  // the record's last line
}

// A visitor's stop ends the walk at that line in every section; an empty-slot
// answer ends a slot only on its first line, so a slot answered so later on
// is read whole.
TEST(RecordLayout, AStopEndsTheWalkInAnySectionAndAnEmptySlotOnlyOnLineOne) {
  struct Case {
    int stop_at;     // the visit, counted from 1, that stops; 0 never
    int empty_line;  // the line of a slot answered with kEmptySlot
    std::size_t visits;
    bool reached_the_end;
  };
  const Case cases[] = {
      {1, 1, 1, false},                           // the header
      {150, 1, 150, false},                       // a place slot
      {300, 1, 300, false},                       // an object slot
      {500, 1, 500, false},                       // a rule slot
      {525, 1, 525, false},                       // the finale
      {540, 1, 540, false},                       // the introduction
      {552, 1, 552, false},                       // its last line
      {0, 1, 552, true},    {0, 2, 17592, true},  // every slot read whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stop_at) + " " + std::to_string(c.empty_line));
    std::size_t visits = 0;
    const bool reached = WalkDatabase([&](const LineAddress& at) {
      ++visits;
      if (static_cast<int>(visits) == c.stop_at) return WalkStep::kStop;
      return SlotCount(at.section) > 0 && at.line == c.empty_line ? WalkStep::kEmptySlot
                                                                  : WalkStep::kNext;
    });
    EXPECT_EQ(visits, c.visits);
    EXPECT_EQ(reached, c.reached_the_end);
  }
}

}  // namespace
}  // namespace fablemoor
