// A program's command-line options as one table: the parser of the arguments
// and the options part of the usage text both come from it, so that every
// program of the project takes and describes its options the same way.
// Long options take their value as --name VALUE or --name=VALUE, short ones
// as -x VALUE; "--" ends the options, and "-" is an operand.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fablemoor {

struct Option {
  std::string_view name;   // the long name, with its dashes: "--seed"
  char short_name;         // the letter of -x, or 0
  std::string_view value;  // what the value stands for in the usage ("N"), or "" for none
  std::string_view help;   // the usage's description; '\n' starts a continuation line
};

// An option met on the command line; `value` is nothing when the option
// takes one but the arguments ended before it.
struct OptionUse {
  const Option* option;
  std::string spelled;  // as the arguments named it: "-s" or "--seed"
  std::optional<std::string> value;
};

struct ParsedArguments {
  std::vector<OptionUse> options;     // in the order given
  std::vector<std::string> operands;  // the rest, in order
};

// An argument that is no option of the table, or a value given to an option
// that takes none: what is wrong, in a sentence that names the argument.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits `arguments` (without the program's name) into options and operands;
// raises OptionError.
ParsedArguments ParseOptions(std::span<const Option> table,
                             const std::vector<std::string>& arguments);

// The options' lines of a usage text, one an option with its description at
// one column, continuation lines under it.
std::string OptionsHelp(std::span<const Option> table);

}  // namespace fablemoor
