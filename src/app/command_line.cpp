/*
 * Turns the program's arguments into a CommandLine that says what to do and how to start play.
 * ParseCommandLine matches the arguments against one option table, which UsageText also prints,
 * then checks the values and joins the remaining words into the adventure's name. It opens no file
 * and reports trouble only through the returned action and error. WantsAutosave and
 * ChosenScrambleKey settle afterwards what depends on the console face or on the adventure's file.
 */
#include "app/command_line.h"

#include <charconv>

#include "app/adventure_name.h"
#include "database/key_detection.h"
#include "database/scrambled_reader.h"
#include "files/input_file.h"
#include "model/failure.h"
#include "options/option_table.h"

namespace fablemoor {

namespace {

// Accepts decimal digits only, over the whole text: a sign, a blank or a trailing letter fails, as
// in "+5" or "12x". On failure value is left untouched. Both bounds must be non-negative, because
// they are compared as unsigned numbers.
template <typename Integer>
bool ParseNumber(const std::string& text, Integer low, Integer high, Integer& value) {
  // Parsing in the widest type lets the range check see the true number: for an 8-bit key "256"
  // arrives as 256 and is refused, where a narrow cast first would have made it 0.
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

// Starts from a fresh CommandLine, so no option read before the error survives in the result.
CommandLine UsageError(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(message);
  return line;
}

// The player's options, in the order of the usage text.
constexpr Option kOptions[] = {
    {"--help", 'h', "", "show this help and exit"},
    {"--version", 0, "", "show the version and exit"},
    {"--plain", 0, "", "plain text lines, no full-screen terminal"},
    {"--seed", 's', "N",
     "seed the random generator with N (0..4294967295)\nat the start of every game"},
    {"--key", 0, "K", "the scramble constant of the database, 0..255 or auto\n(default 250)"},
    {"--transcript", 0, "F", "also write everything shown, as plain text, to F"},
    {"--warn-dead-ends", 0, "",
     "warn after a command that leaves the game lost\n(Alt-W or \\w switches it in play)"},
    {"--autosave", 0, "", "keep an autosave in plain mode too"},
    {"--no-autosave", 0, "", "keep no autosave, read none, ask nothing"},
    {"--resume", 0, "", "resume the adventure's autosave without asking"},
    {"--new", 0, "", "start a new game without asking; the autosave goes"},
};

}  // namespace

// The options part is built from kOptions, so a new table entry shows up here by itself; the text
// around it is kept by hand.
std::string UsageText() {
  return "Usage: fablemoor [OPTIONS] [--] NAME ...\n"
         "Plays the adventure NAME.ADV (the words of NAME joined with blanks). When\n"
         "there is no NAME.ADV, NAME itself is played if it ends in .ADV, else a file\n"
         "of that name in another case (castle finds CASTLE.ADV). A NAME without a /\n"
         "that fits no file here is looked for in the fablemoor folder of each folder\n"
         "of $XDG_DATA_DIRS (/usr/local/share:/usr/share), where the demo is installed.\n"
         "\n"
         "Options:\n" +
         OptionsHelp(kOptions) +
         "\n"
         "Keys: Up and Down recall earlier commands; PgUp and PgDn page through the\n"
         "text that scrolled away; Alt-U undoes the last command, Alt-N starts a new\n"
         "game, Alt-X ends, Alt-H lists these keys, Alt-T shows a hint, Alt-W switches\n"
         "the dead-end warning on or off. In plain mode type \\u, \\n, \\x, \\h, \\t\n"
         "or \\w as a line (\\\\ at the start passes one backslash to the game).\n"
         "\n"
         "After every turn the game is kept in $XDG_STATE_HOME/fablemoor (by default\n"
         "~/.local/state/fablemoor), one file per adventure, and offered again when\n"
         "the adventure starts. Remove that folder to forget every unfinished game.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  ParsedArguments parsed;
  try {
    parsed = ParseOptions(kOptions, arguments);
  } catch (const OptionError& error) {
    return UsageError(std::string("fablemoor: ") + error.what());
  }
  // Options apply in the order given, so of --help and --version the later one wins. A table entry
  // without a branch here would be accepted and then ignored.
  for (const OptionUse& use : parsed.options) {
    const std::string_view name = use.option->name;
    const std::optional<std::string>& value = use.value;
    if (name == "--help") {
      line.action = CommandLine::Action::kHelp;
    } else if (name == "--version") {
      line.action = CommandLine::Action::kVersion;
    } else if (name == "--plain") {
      line.plain = true;
    } else if (name == "--warn-dead-ends") {
      line.start.warn_dead_ends = true;
    } else if (name == "--seed") {
      std::uint32_t seed = 0;
      if (!value || !ParseNumber<std::uint32_t>(*value, 0, 4294967295u, seed))
        return UsageError("fablemoor: --seed needs a number from 0 to 4294967295");
      line.start.game.seed = seed;
    } else if (name == "--key") {
      std::uint8_t key = 0;
      if (value && *value == "auto") {
        // start.key keeps its value as the fallback for a failed detection: "--key 7 --key auto"
        // falls back to 7, while "--key auto --key 7" switches detection off again.
        line.detect_key = true;
      } else if (!value || !ParseNumber<std::uint8_t>(*value, 0, 255, key)) {
        return UsageError("fablemoor: --key needs a number from 0 to 255, or auto");
      } else {
        line.start.key = key;
        line.detect_key = false;
      }
    } else if (name == "--transcript") {
      if (!value || value->empty()) return UsageError("fablemoor: --transcript needs a file name");
      line.transcript = *value;
    } else if (name == "--autosave") {
      // An unset optional also differs from false, so this sets true unless --no-autosave came
      // earlier; that option therefore wins in either order.
      if (line.autosave != false) line.autosave = true;
    } else if (name == "--no-autosave") {
      line.autosave = false;
    } else if (name == "--resume" || name == "--new") {
      const ResumeAnswer answer = name == "--resume" ? ResumeAnswer::kResume : ResumeAnswer::kNew;
      // Repeating the same option is fine; only a different answer already stored is an error.
      if (line.start.resume != ResumeAnswer::kAsk && line.start.resume != answer)
        return UsageError("fablemoor: --resume and --new exclude each other");
      line.start.resume = answer;
    }
  }
  const std::vector<std::string>& names = parsed.operands;
  // Help and version need no name. The usage text loses its final line feed here because the error
  // is kept without one.
  if (names.empty() && line.action == CommandLine::Action::kPlay)
    return UsageError("fablemoor: name the adventure to play\n\n" +
                      UsageText().substr(0, UsageText().size() - 1));
  // One blank goes between words: the arguments old and castle give "old castle", hence the file
  // name "old castle.ADV".
  for (std::size_t k = 0; k < names.size(); ++k)
    line.start.command_tail += (k ? " " : "") + names[k];
  return line;
}

// Reads the face from the parameter and not from line.plain, so the caller must pass the face
// really in use, which can be plain without the option.
bool WantsAutosave(const CommandLine& line, bool plain) {
  return line.autosave.value_or(!plain);
}

std::uint8_t ChosenScrambleKey(const CommandLine& line) {
  if (!line.detect_key) return line.start.key;
  std::string bytes;
  try {
    bytes = ReadFileUpTo(FindAdventureFile(line.start.command_tail), MaxDatabaseBytes);
  } catch (const Failure&) {
    // The failure is swallowed here on purpose of the fallback: start.key is the default or the
    // last number given with --key.
    return line.start.key;
  }
  return DetectScrambleKey(bytes).value_or(line.start.key);
}

}  // namespace fablemoor
