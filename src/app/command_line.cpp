#include "app/command_line.h"

#include <charconv>

#include "app/adventure_name.h"
#include "database/key_detection.h"
#include "database/scrambled_reader.h"
#include "files/input_file.h"
#include "model/failure.h"

namespace fablemoor {

namespace {

template <typename Integer>
bool ParseNumber(const std::string& text, Integer low, Integer high, Integer& value) {
  unsigned long long parsed = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, parsed);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  if (parsed < static_cast<unsigned long long>(low) ||
      parsed > static_cast<unsigned long long>(high))
    return false;
  value = static_cast<Integer>(parsed);
  return true;
}

CommandLine UsageError(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(message);
  return line;
}

}  // namespace

std::string UsageText() {
  return "Usage: fablemoor [OPTIONS] [--] NAME ...\n"
         "Plays the adventure NAME.ADV (the words of NAME joined with blanks). When\n"
         "there is no NAME.ADV, NAME itself is played if it ends in .ADV, else a file\n"
         "of that name in another case (castle finds CASTLE.ADV).\n"
         "\n"
         "Options:\n"
         "  -h, --help           show this help and exit\n"
         "      --version        show the version and exit\n"
         "      --plain          plain text lines, no full-screen terminal\n"
         "  -s, --seed N         seed the random generator with N (0..4294967295)\n"
         "                       at the start of every game\n"
         "      --key K          the scramble constant of the database, 0..255 or auto\n"
         "                       (default 250)\n"
         "      --transcript F   also write everything shown, as plain text, to F\n"
         "      --warn-dead-ends warn after a command that leaves the game lost\n"
         "\n"
         "Keys: Up and Down recall earlier commands; PgUp and PgDn page through the\n"
         "text that scrolled away; Alt-U undoes the last command, Alt-N starts a new\n"
         "game, Alt-X ends, Alt-H lists these keys, Alt-T shows a hint. In plain mode\n"
         "type \\u, \\n, \\x, \\h or \\t as a line (\\\\ at the start passes one\n"
         "backslash to the game).\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> names;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_done || argument.empty() || argument[0] != '-' || argument == "-") {
      names.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_done = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (name == "-h" || name == "--help") {
      line.action = CommandLine::Action::kHelp;
    } else if (name == "--version") {
      line.action = CommandLine::Action::kVersion;
    } else if (name == "--plain") {
      line.plain = true;
    } else if (name == "--warn-dead-ends") {
      line.start.warn_dead_ends = true;
    } else if (name == "-s" || name == "--seed") {
      const auto text = take_value();
      std::uint32_t seed = 0;
      if (!text || !ParseNumber<std::uint32_t>(*text, 0, 4294967295u, seed))
        return UsageError("fablemoor: --seed needs a number from 0 to 4294967295");
      line.start.game.seed = seed;
    } else if (name == "--key") {
      const auto text = take_value();
      std::uint8_t key = 0;
      if (text && *text == "auto") {
        line.detect_key = true;
      } else if (!text || !ParseNumber<std::uint8_t>(*text, 0, 255, key)) {
        return UsageError("fablemoor: --key needs a number from 0 to 255, or auto");
      } else {
        line.start.key = key;
        line.detect_key = false;
      }
    } else if (name == "--transcript") {
      const auto text = take_value();
      if (!text || text->empty()) return UsageError("fablemoor: --transcript needs a file name");
      line.transcript = *text;
    } else {
      return UsageError("fablemoor: unknown option '" + argument + "' (try --help)");
    }
    if (value && (name == "-h" || name == "--help" || name == "--version" || name == "--plain" ||
                  name == "--warn-dead-ends"))
      return UsageError("fablemoor: option '" + name + "' takes no value");
  }
  if (names.empty() && line.action == CommandLine::Action::kPlay)
    return UsageError("fablemoor: name the adventure to play\n\n" +
                      UsageText().substr(0, UsageText().size() - 1));
  for (std::size_t k = 0; k < names.size(); ++k)
    line.start.command_tail += (k ? " " : "") + names[k];
  return line;
}

std::uint8_t ChosenScrambleKey(const CommandLine& line) {
  if (!line.detect_key) return line.start.key;
  std::string bytes;
  try {
    bytes = ReadFileUpTo(FindAdventureFile(line.start.command_tail), MaxDatabaseBytes);
  } catch (const Failure&) {
    return line.start.key;
  }
  return DetectScrambleKey(bytes).value_or(line.start.key);
}

}  // namespace fablemoor
