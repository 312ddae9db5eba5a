/*
 * Runs one command line of the database tool and gives its exit status: it packs a source, unpacks
 * a database, checks either, searches for a winning route or draws the map. RunDatabaseTool parses
 * the arguments, refuses outputs that collide with the input or each other, and calls one function
 * per command. File bytes become a DatabaseImage through ReadSource or ReadDatabase; solve and map
 * then pack that image in memory and load it as the player does. Messages go to the error stream,
 * apart from results, and failures travel as UsageError or ToolError.
 */
#include "authoring/tool/database_tool.h"

#include <charconv>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "authoring/analysis/adventure_check.h"
#include "authoring/analysis/adventure_map.h"
#include "authoring/analysis/playable_adventure.h"
#include "authoring/analysis/solve_report.h"
#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "database/key_detection.h"
#include "database/scramble.h"
#include "database/scrambled_reader.h"
#include "files/file_replace.h"
#include "files/input_file.h"
#include "files/same_file.h"
#include "model/failure.h"
#include "options/option_table.h"
#include "solver/solver.h"

namespace fablemoor::authoring {

namespace {

// The exit statuses the usage text promises. Scripts can rely on them, so the numbers and that
// text have to change together.
constexpr int kOk = 0;
// Also the status of a solve that ends without a win.
constexpr int kWarnings = 1;
constexpr int kErrors = 2;

// A source of the largest database, every line at its longest under a field
// name, stays below a tenth of this; the rest leaves room for comments.
constexpr std::size_t kMaxSourceBytes = 64u << 20;

// The command line after ParseArguments has checked it. An empty optional means the option was not
// given, and the default is filled in where the value is used, so the commands can tell a default
// from a choice.
struct ToolArguments {
  std::string command;
  std::string input;
  // When empty, pack derives a name from the input, while unpack, solve and map fall back to the
  // output stream.
  std::optional<std::string> output;
  // Empty for --key auto as well as for no --key; ReadDatabase then detects the constant and
  // PackKey looks in the image.
  std::optional<std::uint8_t> key;
  std::optional<std::uint64_t> max_states;   // solve, map --analysis
  std::optional<std::uint64_t> full_states;  // solve, map --analysis
  std::optional<std::uint64_t> threads;      // solve, map --analysis
  std::optional<std::string> svg;            // map
  bool analysis = false;                     // map
};

// Beyond this the state numbers would not fit the solver's tables.
constexpr std::uint64_t MaxStatesLimit = 4'000'000'000;
// Small enough that SearchOptions can narrow the count to unsigned without loss.
constexpr std::uint64_t MaxThreads = 64;

// The command line itself is wrong. It is thrown while parsing, before a file is read.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line is sound but the work cannot be done: a file that cannot be read or written,
// bytes of the wrong kind, a search that fails. The message has to stand alone, as it is printed
// as one line after the tool's name.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tool's options, in the order of the usage text. The help is answered
// before the arguments are parsed.
const std::string kMaxStatesHelp =
    "solve, map --analysis: store at most N states in a\nsearch (default " +
    std::to_string(DefaultMaxStates) + ")";
// Both help strings are built at start-up and must stay above kToolOptions, since objects in one
// file are initialized in the order of their definitions.
const std::string kFullStatesHelp =
    "solve, map --analysis: at most N of them in the first\nsearch (default " +
    std::to_string(DefaultFullStates) + ")";
// One table drives both ParseOptions and the option list in the usage text. An empty third column
// marks a flag without a value. ParseArguments picks options by their long name and ignores a name
// it has no branch for, so a new row needs a branch there too.
const Option kToolOptions[] = {
    {"--output", 'o', "FILE", "the file to write"},
    {"--key", 0, "K",
     "the scramble constant, 0..255 or auto; pack uses the\nsource's key line, else 250; unpack "
     "and check of a\ndatabase detect it"},
    {"--max-states", 0, "N", kMaxStatesHelp},
    {"--full-states", 0, "N", kFullStatesHelp},
    {"--threads", 0, "N",
     "solve, map --analysis: the search's worker threads,\n1..64 (default: one per core)"},
    {"--svg", 0, "FILE", "map: also draw the graph as SVG with Graphviz's dot"},
    {"--analysis", 0, "",
     "map: solve the adventure and mark the places where a\ngame is lost and those left to luck"},
    {"--help", 'h', "", "show this help and exit"},
    {"--version", 0, "", "show the version and exit"},
};

// Works in two passes: the loop checks each option's value by itself, then the lines after it
// check the command, the number of files and which options go with which command. The second pass
// needs all options read first, because --analysis changes what map accepts.
ToolArguments ParseArguments(const std::vector<std::string>& arguments) {
  ToolArguments parsed;
  ParsedArguments given;
  try {
    given = ParseOptions(kToolOptions, arguments);
  } catch (const OptionError& error) {
    // Rethrown as UsageError so that RunDatabaseTool has a single kind of command line error to
    // report.
    throw UsageError(error.what());
  }
  // When an option occurs twice in this list, the later value replaces the earlier one.
  for (const auto& [option, spelled, value] : given.options) {
    const std::string_view name = option->name;
    if (name == "--analysis") parsed.analysis = true;
    if (option->value.empty()) continue;  // a flag: --analysis, or --help answered before
    if (!value) throw UsageError(spelled + " needs a value");
    const std::string& text = *value;
    if (name == "--output") {
      parsed.output = text;
    } else if (name == "--key") {
      if (text == "auto") {
        // Clears a number set by an earlier --key, so the last one given decides here too.
        parsed.key.reset();
        continue;
      }
      // Parsed wider than the eight bits it is stored in, so that 256 is seen as too large instead
      // of wrapping to 0.
      unsigned number = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
      // The whole text must be the number: "250" passes, "25x" stops before the x, "-1" is refused
      // because an unsigned parse takes no sign, and an empty text yields no number.
      if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
          number > 255)
        throw UsageError("--key needs a number from 0 to 255, or auto");
      parsed.key = static_cast<std::uint8_t>(number);
    } else if (name == "--max-states" || name == "--full-states" || name == "--threads") {
      std::uint64_t number = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
      // The three counts share one parser and differ only in their upper limit. A number too long
      // for 64 bits is caught by the error code, not by the comparison with the limit.
      const std::uint64_t limit = name == "--threads" ? MaxThreads : MaxStatesLimit;
      if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
          number == 0 || number > limit)
        throw UsageError(std::string(name) + " needs a number from 1 to " + std::to_string(limit));
      (name == "--max-states"    ? parsed.max_states
       : name == "--full-states" ? parsed.full_states
                                 : parsed.threads) = number;
    } else if (name == "--svg") {
      parsed.svg = text;
    }
  }
  const std::vector<std::string>& positional = given.operands;
  if (positional.empty()) throw UsageError("no command given (try --help)");
  parsed.command = positional[0];
  if (parsed.command != "pack" && parsed.command != "unpack" && parsed.command != "check" &&
      parsed.command != "solve" && parsed.command != "map")
    throw UsageError("unknown command '" + parsed.command + "' (try --help)");
  // The command is an operand as well, so two operands mean one command and one file.
  if (positional.size() != 2) throw UsageError(parsed.command + " takes one file");
  if (parsed.command == "check" && parsed.output) throw UsageError("check writes no file");
  if (parsed.analysis && parsed.command != "map")
    throw UsageError("--analysis is an option of map");
  // From here --analysis implies map, since the check above has refused it elsewhere. That is why
  // this test needs no look at the command for it.
  const bool searches = parsed.command == "solve" || parsed.analysis;
  if ((parsed.max_states || parsed.full_states) && !searches)
    throw UsageError("--max-states and --full-states are options of solve and map --analysis");
  if (parsed.threads && !searches)
    throw UsageError("--threads is an option of solve and map --analysis");
  if (parsed.svg && parsed.command != "map") throw UsageError("--svg is an option of map");
  parsed.input = positional[1];
  return parsed;
}

// The whole file at `path`, a regular file of at most `bound` bytes.
std::string ReadInput(const std::string& path, std::size_t bound) {
  try {
    // The bound comes from the caller because it depends on what the file is expected to be:
    // MaxDatabaseBytes for a database, kMaxSourceBytes for a source.
    return ReadWholeFile(path, bound);
  } catch (const FileFailure& failure) {
    throw ToolError("cannot read " + path + ": " + failure.Reason());
  }
}

// Refuses to write `path` when it leads to the file `input`, which the
// command reads: through a link, a hard link, another folder, or a name in
// another case where the file system folds case.
void RefuseInput(const std::string& path, const std::string& input) {
  if (NamesSameFile(path, input))
    throw ToolError("cannot write " + path + ": it is the input file " + input +
                    "; nothing was written");
}

// Whether two outputs are one file: one that exists, or the one a name
// leads to once links and folders are followed, whether or not it exists.
bool OneFile(const std::string& a, const std::string& b) {
  // This settles outputs that already exist. The path comparison below is for names with no file
  // behind them yet, which have no identity on disk to compare.
  if (NamesSameFile(a, b)) return true;
  try {
    std::error_code first_error, second_error;
    const auto first = std::filesystem::weakly_canonical(FollowLinks(a), first_error);
    const auto second = std::filesystem::weakly_canonical(FollowLinks(b), second_error);
    // An error on either side counts as two different files, so a path that cannot be resolved
    // does not block the command here.
    return !first_error && !second_error && first == second;
  } catch (const Failure&) {
    return false;  // a loop of links, which writing reports
  }
}

// Replaces the file at `path` (or the file a link there leads to) as SAVE
// does: the old file stays whole until the new one is complete. The input
// `input` is never replaced.
void WriteOutput(const std::string& path, const std::string& input, const std::string& bytes) {
  // RunDatabaseTool has asked this before the work began; it is asked again because the files may
  // have changed during a long search.
  RefuseInput(path, input);
  try {
    ReplaceFile(FollowLinks(path), bytes);
  } catch (const FileFailure& failure) {
    throw ToolError("cannot write " + path + ": " + failure.Reason());
  }
}

// Goes by the last four characters alone, in either letter case, and never opens the file.
bool NamesDatabase(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view extension = path.substr(path.size() - 4);
  // Setting bit 0x20 folds an ASCII capital to its small letter: 'A' is 0x41 and becomes 0x61,
  // 'a'. The dot is compared as it is.
  return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'a' &&
         (extension[2] | 0x20) == 'd' && (extension[3] | 0x20) == 'v';
}

// Swaps the extension for .ADV, or adds it when there is none: "games/cave.fab" gives
// "games/cave.ADV" and "cave" gives "cave.ADV".
std::string DefaultDatabaseName(const std::string& source) {
  const std::size_t slash = source.find_last_of('/');
  const std::size_t dot = source.find_last_of('.');
  // A dot counts only in the last path component. In "set.1/cave" the dot comes before the slash,
  // so the result is "set.1/cave.ADV" and not "set.ADV".
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? source.substr(0, dot) : source) + ".ADV";
}

// Writes one line in the form FILE:LINE: error: WHERE: MESSAGE. A source_line of 0 means there is
// no line to name, and it is left out, as an empty `where` is.
void Print(std::ostream& err, const std::string& file, const Diagnostic& diagnostic) {
  err << file;
  if (diagnostic.source_line) err << ":" << diagnostic.source_line;
  err << (diagnostic.severity == Diagnostic::Severity::kError ? ": error: " : ": warning: ");
  if (!diagnostic.where.empty()) err << diagnostic.where << ": ";
  err << diagnostic.message << "\n";
}

// Prints the diagnostics; true when one of them is an error.
bool PrintAll(std::ostream& err, const std::string& file,
              const std::vector<Diagnostic>& diagnostics) {
  bool errors = false;
  for (const Diagnostic& diagnostic : diagnostics) {
    Print(err, file, diagnostic);
    // Keeps going after the first error, so the author sees the whole list in one run.
    errors = errors || diagnostic.severity == Diagnostic::Severity::kError;
  }
  return errors;
}

// Whether a file's bytes are not the text a source is written in: a
// scrambled database stores most characters above 126, other binary files
// hold control codes. A source may hold a few such bytes in its texts.
bool LooksBinary(std::string_view bytes) {
  std::size_t odd = 0;
  std::size_t counted = 0;
  for (char c : bytes) {
    // Plain char may be signed; without the cast a byte above 127 would be negative and the
    // comparisons below would judge it wrongly.
    const auto code = static_cast<unsigned char>(c);
    // Line ends are left out of both counts, so many short lines do not hide odd bytes.
    if (c == '\n' || c == '\r') continue;
    ++counted;
    // A single zero byte decides at once, whatever the rest of the file holds.
    if (code == 0) return true;
    if ((code < 32 && c != '\t') || code > 126) ++odd;
  }
  // More than half must be odd: with 10 counted bytes, 5 odd ones still pass as text and 6 do not.
  // An empty file, or one of line ends alone, is not binary.
  return counted > 0 && odd * 2 > counted;
}

// The one-line refusal of a file that is no source, or nothing when the
// bytes may be a source. `parsed_badly` says whether reading them as a source
// failed, which is when a database that happens to look like text shows.
std::optional<std::string> NotASource(const std::string& path, std::string_view bytes,
                                      bool parsed_badly) {
  // The database test comes before the plain binary one because a scrambled database is usually
  // both, and its message tells the author which command to use. A name ending in .ADV is enough
  // for it, whatever the bytes are; otherwise a key is only searched for when the bytes look
  // binary or failed to parse.
  const bool binary = LooksBinary(bytes);
  if (NamesDatabase(path) || ((binary || parsed_badly) && DetectScrambleKey(bytes)))
    return path + " is an adventure database, not a source (fablemoor-db unpack " + path +
           " -o SOURCE.fab writes its source)";
  if (binary) return path + " is not an adventure source: it is not a text file";
  return std::nullopt;
}

// A source read into an image, or nothing after its errors were printed.
std::optional<DatabaseImage> ReadSource(const std::string& path, std::ostream& err) {
  const std::string bytes = ReadInput(path, kMaxSourceBytes);
  // Asked before parsing, so that a binary file gives one clear refusal instead of a long list of
  // syntax errors.
  if (auto refusal = NotASource(path, bytes, false)) throw ToolError(*refusal);
  SourceResult source = ParseAdventureSource(bytes);
  // Asked again with parsed_badly set, now that there are errors: a database whose bytes pass for
  // text is recognized here, before its meaningless parse errors are printed.
  if (!source.errors.empty())
    if (auto refusal = NotASource(path, bytes, true)) throw ToolError(*refusal);
  // Only diagnostics of error severity stop the read; warnings are printed and the image is still
  // returned.
  if (PrintAll(err, path, source.errors)) return std::nullopt;
  return std::move(source.image);
}

// Whether `check` reads the file as a database: by its name, or by its bytes.
bool IsDatabaseFile(const std::string& path) {
  // The name decides without reading the file. Otherwise the bytes must look binary and yield a
  // key; a database that looks like text gets past this test and is refused in ReadSource once it
  // fails to parse.
  if (NamesDatabase(path)) return true;
  const std::string bytes = ReadInput(path, kMaxSourceBytes);
  return LooksBinary(bytes) && DetectScrambleKey(bytes).has_value();
}

// The line that ends a check: the file and how many warnings it gave.
void PrintSummary(std::ostream& out, const std::string& file, std::size_t warnings) {
  out << file << ": ";
  if (warnings == 0)
    out << "clean\n";
  else
    out << warnings << (warnings == 1 ? " warning\n" : " warnings\n");
}

// A database read into an image with the constant given or detected.
DatabaseImage ReadDatabase(const std::string& path, std::optional<std::uint8_t> key,
                           std::ostream& err) {
  const std::string bytes = ReadInput(path, MaxDatabaseBytes);
  if (!key) {
    // A key given on the command line is taken at its word and skips this search, so a wrong one
    // ends in the unpack error below and not in a silent second guess.
    key = DetectScrambleKey(bytes);
    if (!key) throw ToolError(path + " is no adventure database under any scramble constant");
    // Goes to the error stream because unpack may be writing the source to the output stream. The
    // cast makes the constant print as a number; a std::uint8_t would print as a character.
    err << "fablemoor-db: " << path << ": scramble constant " << static_cast<int>(*key)
        << " (detected)\n";
  }
  UnpackResult unpacked = UnpackDatabase(bytes, *key);
  if (!unpacked.image)
    throw ToolError(path + " is no adventure database with the scramble constant " +
                    std::to_string(*key) + ": " + unpacked.error);
  return std::move(*unpacked.image);
}

// The command line wins over the image, and the image over the default. With --key 7 and a source
// that names 100 the result is 7; without the option it is 100.
std::uint8_t PackKey(const ToolArguments& arguments, const DatabaseImage& image) {
  return arguments.key.value_or(image.key.value_or(DefaultScrambleKey));
}

// Writes the database only when neither the load check nor the packing reports an error, so an
// existing output file stays untouched by a failed run.
int Pack(const ToolArguments& arguments, std::ostream& err) {
  const std::optional<DatabaseImage> image = ReadSource(arguments.input, err);
  if (!image) return kErrors;
  const PackResult packed = PackDatabase(*image, PackKey(arguments, *image));
  const bool load_errors = PrintAll(err, arguments.input, LoadErrors(*image));
  // PrintAll stands left of the || so that it runs even when load_errors is already true; the
  // other way round the packing errors would go unprinted.
  if (PrintAll(err, arguments.input, packed.errors) || load_errors) return kErrors;
  WriteOutput(arguments.output.value_or(DefaultDatabaseName(arguments.input)), arguments.input,
              packed.bytes);
  return kOk;
}

// Takes the database apart and writes its source. The file name is optional because the source is
// the only thing sent to the output stream.
int Unpack(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const DatabaseImage image = ReadDatabase(arguments.input, arguments.key, err);
  const std::string source = WriteAdventureSource(image);
  if (arguments.output)
    WriteOutput(*arguments.output, arguments.input, source);
  else
    out << source;
  return kOk;
}

// A source goes through one step more than a database: it is packed as a trial, and the bytes are
// dropped, to bring out the errors that pack would report. Both then go through CheckAdventure.
int Check(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  std::optional<DatabaseImage> image;
  bool errors = false;
  if (IsDatabaseFile(arguments.input)) {
    image = ReadDatabase(arguments.input, arguments.key, err);
  } else {
    image = ReadSource(arguments.input, err);
    if (!image) return kErrors;
    errors =
        PrintAll(err, arguments.input, PackDatabase(*image, PackKey(arguments, *image)).errors);
  }
  const std::vector<Diagnostic> diagnostics = CheckAdventure(*image);
  // The call comes first in the || for the same reason as in Pack: errors found earlier must not
  // suppress these messages.
  errors = PrintAll(err, arguments.input, diagnostics) || errors;
  if (errors) return kErrors;
  // Any error has returned by now, so the diagnostics left to count are all warnings.
  PrintSummary(out, arguments.input, diagnostics.size());
  return diagnostics.empty() ? kOk : kWarnings;
}

// The adventure in a source or a database, as an image and as the player loads it.
struct ReadAdventure {
  // Used for the report and the map, while the search and the replay run on `adventure`.
  DatabaseImage image;
  std::unique_ptr<const Adventure> adventure;
};

// Returns nothing once errors have been printed, and throws ToolError when the input is refused
// outright. A database is packed again like a source, so that both reach the solver by the same
// path.
std::optional<ReadAdventure> ReadForPlay(const ToolArguments& arguments, std::ostream& err) {
  std::optional<DatabaseImage> image;
  if (IsDatabaseFile(arguments.input)) {
    image = ReadDatabase(arguments.input, arguments.key, err);
  } else {
    image = ReadSource(arguments.input, err);
    if (!image) return std::nullopt;
  }
  // The same constant must go to PackDatabase and LoadPlayable, or the load would unscramble the
  // bytes with another value than they were written with.
  const std::uint8_t key = PackKey(arguments, *image);
  const PackResult packed = PackDatabase(*image, key);
  const bool load_errors = PrintAll(err, arguments.input, LoadErrors(*image));
  if (PrintAll(err, arguments.input, packed.errors) || load_errors) return std::nullopt;
  try {
    std::unique_ptr<const Adventure> adventure = LoadPlayable(packed.bytes, key);
    // The image is moved only here, after packing and LoadErrors have finished reading it.
    return ReadAdventure{std::move(*image), std::move(adventure)};
  } catch (const Failure& failure) {
    throw ToolError(arguments.input + " cannot be loaded as the player loads it: " +
                    std::string(FailureName(failure.Code())));
  }
}

// The solver's options from the command line, its progress lines to `err`.
SolveOptions SearchOptions(const ToolArguments& arguments, std::ostream& err) {
  // The options hold a callback that refers to `err`, so they must not outlive that stream.
  SolveOptions options;
  options.max_states = arguments.max_states.value_or(DefaultMaxStates);
  options.full_states = arguments.full_states.value_or(DefaultFullStates);
  // 0 stands for no choice; the usage text gives one thread per core as the default.
  options.threads = static_cast<unsigned>(arguments.threads.value_or(0));
  // Ends each line with std::endl, not "\n", so that it is flushed and shows up while the search
  // is still running.
  options.progress = [&err](const SolveProgress& progress) {
    err << "fablemoor-db: solve" << (progress.without_drop ? " without DROP: " : ": ")
        << progress.states << " states found, " << progress.expanded << " explored, "
        << progress.depth << " commands deep, " << static_cast<int>(progress.seconds) << " s"
        << std::endl;
  };
  return options;
}

SolveResult Search(const ToolArguments& arguments, const Adventure& adventure,
                   const SolveOptions& options) {
  // std::bad_alloc is itself a std::exception, so its handler must come first for the advice about
  // --max-states to be given.
  try {
    return Solve(adventure, options);
  } catch (const std::bad_alloc&) {
    throw ToolError(arguments.input + ": out of memory; a smaller --max-states needs less");
  } catch (const std::exception& error) {
    throw ToolError(arguments.input + ": " + error.what());
  }
}

// Searches, replays a sure route to confirm it, then writes the route and last the report. Without
// a win no route file is written, but the report still is.
int SolveCommand(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::optional<ReadAdventure> read = ReadForPlay(arguments, err);
  if (!read) return kErrors;
  const SolveOptions options = SearchOptions(arguments, err);
  const SolveResult result = Search(arguments, *read->adventure, options);
  // A route that rests on draws cannot be replayed without them: only a sure one is.
  if (result.won && result.route_sure && !ReplayWins(*read->adventure, result.route))
    throw ToolError(arguments.input + ": the route found does not replay to a win");
  if (result.won) {
    if (arguments.output)
      WriteOutput(*arguments.output, arguments.input, WalkthroughText(result.route));
    else
      out << WalkthroughText(result.route) << std::flush;
  }
  // Gets the state budget actually used, default included, rather than the optional from the
  // command line.
  err << SolveReport(arguments.input, read->image, result, options.max_states);
  return result.won ? kOk : kWarnings;
}

// What dot said on stderr, each line named as dot's.
void PrintDotMessages(std::ostream& err, std::string_view said) {
  while (!said.empty()) {
    const std::size_t end = said.find('\n');
    err << "fablemoor-db: dot: " << said.substr(0, end) << "\n";
    // The last line may lack a newline: substr with npos has then already printed all that was
    // left. A text that does end in a newline leaves an empty view, which ends the loop without a
    // blank line.
    if (end == std::string_view::npos) break;
    said.remove_prefix(end + 1);
  }
}

// Draws from the image and the loaded adventure. The search runs only with --analysis, and its
// result is passed by pointer, null when there is none.
int MapCommand(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::optional<ReadAdventure> read = ReadForPlay(arguments, err);
  if (!read) return kErrors;
  std::optional<SolveResult> analysis;
  if (arguments.analysis)
    analysis = Search(arguments, *read->adventure, SearchOptions(arguments, err));
  const std::string dot =
      AdventureMapDot(read->image, *read->adventure, analysis ? &*analysis : nullptr);
  // The drawing first: when dot fails, neither file is written.
  std::string svg;
  if (arguments.svg) {
    std::string said;
    try {
      svg = RenderSvg(dot, &said);
    } catch (const std::runtime_error& error) {
      // dot's own messages are printed before the throw, because the error carries only what
      // RenderSvg reported.
      PrintDotMessages(err, said);
      throw ToolError(std::string("--svg: ") + error.what());
    }
    PrintDotMessages(err, said);
  }
  if (arguments.output) WriteOutput(*arguments.output, arguments.input, dot);
  if (arguments.svg) WriteOutput(*arguments.svg, arguments.input, svg);
  // With --svg alone the DOT text is not printed, so the output stream stays empty.
  if (!arguments.output && !arguments.svg) out << dot;
  return kOk;
}

}  // namespace

// The option list comes from kToolOptions, the table the parser uses, so those two cannot drift
// apart. The rest is written by hand: a change to the commands, the defaults or the exit statuses
// has to be repeated here.
std::string DatabaseToolUsage() {
  return "Usage: fablemoor-db COMMAND FILE [OPTIONS]\n"
         "Writes, reads and checks adventure databases.\n"
         "\n"
         "Commands:\n"
         "  pack SOURCE [-o FILE.ADV]   pack an adventure source into a database\n"
         "                              (default output: SOURCE with the extension .ADV)\n"
         "  unpack FILE.ADV [-o SOURCE] write the source of a database (default: to stdout)\n"
         "  check SOURCE|FILE.ADV       report what an author should know\n"
         "  solve SOURCE|FILE.ADV [-o FILE] [--max-states N] [--full-states N]\n"
         "                              [--threads N]\n"
         "                              find the shortest winning command list\n"
         "  map SOURCE|FILE.ADV [-o FILE.dot] [--svg FILE.svg] [--analysis]\n"
         "                              [--max-states N] [--full-states N] [--threads N]\n"
         "                              draw the places and exits as a Graphviz graph\n"
         "\n"
         "Options:\n" +
         OptionsHelp(kToolOptions) +
         "\n"
         "solve plays the adventure with the player's own engine from a new game,\n"
         "breadth first, and gives every state a verdict: sure (some commands win\n"
         "whatever the draws), lucky (a win needs a draw to go one way) or lost (a\n"
         "dead end). It tries from every state every command of the dispatch table\n"
         "that can change the game (every direction word, EAT, DROP and TAKE with\n"
         "every object noun) and the verb and noun of every action rule. A command\n"
         "that draws (moving in the dark without a light, resurrection) leads to\n"
         "each of its outcomes. Reductions, each keeping every verdict:\n"
         "  - a canonical bit-packed state: the player's place, the objects' places,\n"
         "    the flags; the score, visited places, description length and colour\n"
         "    only change what is shown; the place moved from is kept only where a\n"
         "    death can read it (a dark place, a deadly one while carrying);\n"
         "  - inert objects (no rule, link, light or finale needs them, their noun\n"
         "    is their own): not carried, they count as out of play, as taking\n"
         "    them only fills a hand; carried, only how many counts, as they\n"
         "    differ in nothing but their texts;\n"
         "  - idle flags (read by no exit and not the finale, their rule moves no\n"
         "    object): they count as never set, as they only refuse their rule;\n"
         "  - still objects (fixed, moved by nothing but their link rule): their\n"
         "    place follows from that rule's flag and is not kept;\n"
         "  - parts of the map walked freely (ungated exits both ways, nothing dark\n"
         "    or deadly, not the finale's place): an object lying in one counts as\n"
         "    lying at its first place, as the player fetches it from anywhere there\n"
         "    without a draw;\n"
         "  - the player's part of the map as the gates stand (the same places, the\n"
         "    exits open in the state): the player counts as standing at its first\n"
         "    place, as every place of it is walked to and back without a draw, a\n"
         "    death or a win, so all have the same verdict; a route is played back\n"
         "    step by step, walks included, so it replays exactly;\n"
         "  - a command whose draws can end the game is never part of a sure win:\n"
         "    its outcomes are kept as steps that only luck takes;\n"
         "  - commands that cannot change anything in a state are not played there\n"
         "    (taking what is not here, dropping what is not carried, a move with no\n"
         "    way in a lit place, a rule that refuses), and in the dark one of the\n"
         "    moves that lead nowhere, which all have the same outcomes.\n"
         "The search uses every core (--threads N for fewer).\n"
         "\n"
         "When the whole reachable space is explored, the report lists the dead\n"
         "ends (the shortest commands into each way in, and what its last command\n"
         "lost), counts the lucky states (with the shortest way into one) and names\n"
         "the places, objects and rules never reached. The route is one that wins\n"
         "whatever the draws whenever there is one, else the one resting on the\n"
         "fewest draws, and the report says which. When the budget runs out first,\n"
         "a second search that never drops anything and follows no draw looks for\n"
         "a route; its route is the shortest of those that drop nothing, and the\n"
         "report says what it could not prove and how many commands the first\n"
         "search proved any win needs.\n"
         "\n"
         "The route is replayed before it is written, to the -o file or else to\n"
         "stdout, one command a line, ready for: fablemoor --plain NAME < FILE.\n"
         "The report goes to stderr, with a progress line every second of a\n"
         "longer search.\n"
         "\n"
         "map writes DOT (to the -o file, else to stdout unless --svg is given):\n"
         "gated exits dashed with their rule and value, dark places filled grey,\n"
         "deadly places red octagons, place 1 green, the finale's place gold and the\n"
         "places of the finale's object and rule outlined. The texts are written in\n"
         "UTF-8 as the player shows them. A dot that fails (a status other than 0,\n"
         "killed, a drawing that is no UTF-8 text) fails the map, which then writes\n"
         "no file; dot is stopped with map.\n"
         "\n"
         "map --analysis first runs solve's search (with its --max-states,\n"
         "--full-states and --threads) and says in the graph's label what it\n"
         "explored. When it explored every reachable state, a place where some\n"
         "dead-end state has the player gets the class lost, a red double border\n"
         "and the note \"a game is lost here (N dead ends)\"; one where some lucky\n"
         "state has the player the class lucky, a dashed orange border and a note\n"
         "of how many. A search that ran out of budget proves neither: the label\n"
         "says so and no place is marked.\n"
         "\n"
         "No file written may be the input file, under any name (a link, a hard\n"
         "link, another folder): the command then writes nothing, with status 2.\n"
         "\n"
         "Exit status: 0 done (solve: a win found), 1 check found warnings (solve: no\n"
         "win found), 2 errors.\n";
}

// Answers help and version first, then parses, checks the outputs and runs the command. Only
// UsageError and ToolError become a message with status 2, so a command has to turn other failures
// into one of these two to be reported that way.
int RunDatabaseTool(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
  // Looks at every argument before any parsing, so help is shown even when the rest of the line is
  // wrong.
  for (const std::string& argument : arguments) {
    if (argument == "-h" || argument == "--help") {
      out << DatabaseToolUsage();
      return kOk;
    }
  }
  // A second loop, not a second test in the first, so that help wins whichever of the two comes
  // first.
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      // FABLEMOOR_VERSION has to be a string literal, as it is joined to its neighbours at compile
      // time.
      out << "fablemoor-db " FABLEMOOR_VERSION "\n";
      return kOk;
    }
  }
  try {
    const ToolArguments parsed = ParseArguments(arguments);
    // Before any work, so that a long solve is not refused only at its end.
    if (parsed.command == "pack")
      RefuseInput(parsed.output.value_or(DefaultDatabaseName(parsed.input)), parsed.input);
    else if (parsed.output)
      RefuseInput(*parsed.output, parsed.input);
    if (parsed.svg) RefuseInput(*parsed.svg, parsed.input);
    // Without this the drawing, written second, would replace the DOT text just written to the
    // same file.
    if (parsed.output && parsed.svg && OneFile(*parsed.output, *parsed.svg))
      throw ToolError("cannot write " + *parsed.svg +
                      ": -o names that file too; nothing was written");
    if (parsed.command == "pack") return Pack(parsed, err);
    if (parsed.command == "unpack") return Unpack(parsed, out, err);
    if (parsed.command == "solve") return SolveCommand(parsed, out, err);
    if (parsed.command == "map") return MapCommand(parsed, out, err);
    // ParseArguments lets through five commands and four are handled above, so only check is left.
    // A new command needs its own line before this one.
    return Check(parsed, out, err);
  } catch (const UsageError& error) {
    // Printed without a source position, unlike a Diagnostic, since it concerns the run as a
    // whole.
    err << "fablemoor-db: " << error.what() << "\n";
    return kErrors;
  } catch (const ToolError& error) {
    err << "fablemoor-db: " << error.what() << "\n";
    return kErrors;
  }
}

}  // namespace fablemoor::authoring
