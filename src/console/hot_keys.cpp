/*
 * Maps key codes and typed lines to hot keys, and decides by line kind which ones a read takes. No
 * state is kept: recognising a hot key does not act on it, so the reader must still ask
 * TakesHotKey before raising it.
 */
#include "console/hot_keys.h"

#include "console/face.h"

namespace fablemoor {

std::optional<HotKey> HotKeyOfKey(int key) {
  switch (key) {
    case keys::kHotUndo:
      return HotKey::kUndo;
    case keys::kHotNewGame:
      return HotKey::kNewGame;
    case keys::kHotExit:
      return HotKey::kExit;
    case keys::kHotHelp:
      return HotKey::kHelp;
    case keys::kHotHint:
      return HotKey::kHint;
    case keys::kHotWarnings:
      return HotKey::kWarnings;
    default:
      return std::nullopt;
  }
}

bool TakesHotKey(LineKind kind, HotKey key) {
  switch (kind) {
    case LineKind::kCommand:
      return true;
    case LineKind::kAnswer:
      return key == HotKey::kUndo;
    case LineKind::kOther:
      return false;
  }
  return false;
}

std::optional<HotKey> HotKeyOfLine(std::string_view line) {
  if (!line.starts_with('\\')) return std::nullopt;
  line.remove_prefix(1);
  if (line.starts_with('\\')) return std::nullopt;
  // Only blanks after the backslash give npos, which would wrap to 0 in end + 1; the explicit
  // empty view states that case.
  const std::size_t end = line.find_last_not_of(' ');
  line = end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
  if (line.size() == 1) {
    switch (line[0]) {
      case 'u':
      case 'U':
        return HotKey::kUndo;
      case 'n':
      case 'N':
        return HotKey::kNewGame;
      case 'x':
      case 'X':
        return HotKey::kExit;
      case 't':
      case 'T':
        return HotKey::kHint;
      case 'w':
      case 'W':
        return HotKey::kWarnings;
      default:
        break;
    }
  }
  return HotKey::kHelp;
}

}  // namespace fablemoor
