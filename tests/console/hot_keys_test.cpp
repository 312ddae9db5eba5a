/*
 * Checks how hot keys are recognised, from a key code or from a typed line, and which kinds of
 * input line accept them. Recognition and acceptance are separate questions: a key or line is
 * first mapped to a hot key or to nothing, and the line kind then decides whether it may act. The
 * last test covers the scope object that changes a console's line kind for a while.
 */
#include "console/hot_keys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/face.h"
#include "console/plain_console.h"

namespace fablemoor {
namespace {

TEST(HotKeysOfKey, KnowsTheHotKeysOnly) {
  // The letters u and w are ordinary typing as keys; they name hot keys only in a line, after a
  // backslash.
  const std::pair<int, std::optional<HotKey>> cases[] = {
      {keys::kHotUndo, HotKey::kUndo},
      {keys::kHotNewGame, HotKey::kNewGame},
      {keys::kHotExit, HotKey::kExit},
      {keys::kHotHelp, HotKey::kHelp},
      {keys::kHotHint, HotKey::kHint},
      {keys::kHotWarnings, HotKey::kWarnings},
      {keys::kHotWarnings + 1, std::nullopt},
      {'u', std::nullopt},
      {'w', std::nullopt},
      {keys::kOther, std::nullopt},
      {keys::kPageUp, std::nullopt},
      {keys::kEscape, std::nullopt},
  };
  for (const auto& [key, hot_key] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(HotKeyOfKey(key), hot_key);
  }
}

TEST(HotKeysTaken, CommandsTakeEveryHotKeyAnswersOnlyUndo) {
  struct Case {
    LineKind kind;
    bool undo, new_game, exit, help, hint, warnings;
  };
  // An answer takes undo alone, so the other hot keys cannot interrupt a question, and other lines
  // take none.
  const Case cases[] = {
      {LineKind::kCommand, true, true, true, true, true, true},
      {LineKind::kAnswer, true, false, false, false, false, false},
      {LineKind::kOther, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kUndo), c.undo);
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kNewGame), c.new_game);
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kExit), c.exit);
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kHelp), c.help);
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kHint), c.hint);
    EXPECT_EQ(TakesHotKey(c.kind, HotKey::kWarnings), c.warnings);
  }
}

TEST(HotKeysOfLine, ALineThatStartsWithOneBackslash) {
  const std::pair<const char*, std::optional<HotKey>> cases[] = {
      {"\\u", HotKey::kUndo},
      {"\\U", HotKey::kUndo},
      {"\\u  ", HotKey::kUndo},
      {"\\n", HotKey::kNewGame},
      {"\\N", HotKey::kNewGame},
      {"\\x", HotKey::kExit},
      {"\\X ", HotKey::kExit},
      {"\\h", HotKey::kHelp},
      {"\\t", HotKey::kHint},
      {"\\T ", HotKey::kHint},
      {"\\w", HotKey::kWarnings},
      {"\\W", HotKey::kWarnings},
      {"\\w  ", HotKey::kWarnings},
      {"\\ww", HotKey::kHelp},
      {"\\H", HotKey::kHelp},
      {"\\", HotKey::kHelp},
      {"\\   ", HotKey::kHelp},
      {"\\ u", HotKey::kHelp},  // a blank between is no hot key's form
      {"\\uu", HotKey::kHelp},
      {"\\q", HotKey::kHelp},
      {"\\\\", std::nullopt},
      {"\\\\x", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"u\\", std::nullopt},
      {"look", std::nullopt},
      {" \\u", std::nullopt},
      {"  \\x  ", std::nullopt},  // the game's: a blank comes first
  };
  for (const auto& [line, hot_key] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(HotKeyOfLine(line), hot_key);
  }
}

TEST(HotKeysLineKindScope, SetsTheKindAndRestoresTheOneBefore) {
  std::istringstream in;
  std::ostringstream out;
  PlainConsole console(in, out, true);
  console.SetLineKind(LineKind::kCommand);
  {
    // The scope needs a named object: a temporary would be destroyed at the end of its own
    // statement and restore the old kind at once.
    const LineKindScope answer(console, LineKind::kAnswer);
    EXPECT_EQ(console.Kind(), LineKind::kAnswer);
    {
      const LineKindScope other(console, LineKind::kOther);
      EXPECT_EQ(console.Kind(), LineKind::kOther);
    }
    // The inner scope restores the kind it found, kAnswer, not the console's first one, so scopes
    // can be nested.
    EXPECT_EQ(console.Kind(), LineKind::kAnswer);
  }
  EXPECT_EQ(console.Kind(), LineKind::kCommand);
}

}  // namespace
}  // namespace fablemoor
