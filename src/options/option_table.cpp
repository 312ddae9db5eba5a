/*
 * Splits raw arguments into options and operands by looking names up in a table, and lays out the
 * same table as help text. Parsing goes once from left to right, and a value given as a separate
 * argument is consumed together with its option. The parsed options point into the table, so the
 * table must outlive the result.
 */
#include "options/option_table.h"

#include <algorithm>

namespace fablemoor {

namespace {

// Where every description starts.
constexpr std::size_t kHelpColumn = 23;

const Option* Find(std::span<const Option> table, std::string_view name) {
  for (const Option& option : table) {
    if (option.name == name) return &option;
    if (option.short_name != 0 && name.size() == 2 && name[0] == '-' &&
        name[1] == option.short_name)
      return &option;
  }
  return nullptr;
}

}  // namespace

ParsedArguments ParseOptions(std::span<const Option> table,
                             const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" are operands by their length. "-5" is looked up as an
    // option unless it follows "--" or is taken as a value.
    if (options_done || argument.size() < 2 || argument[0] != '-') {
      parsed.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_done = true;
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = std::string_view(argument).substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const Option* option = Find(table, name);
    if (option == nullptr) throw OptionError("unknown option '" + argument + "' (try --help)");
    if (option->value.empty() && value)
      throw OptionError("option '" + std::string(name) + "' takes no value");
    // The next argument is taken whatever it looks like, even "--". After "--seed=" the value is
    // present though empty, so nothing more is taken.
    if (!option->value.empty() && !value && i + 1 < arguments.size()) value = arguments[++i];
    parsed.options.push_back({option, std::string(name), std::move(value)});
  }
  return parsed;
}

std::string OptionsHelp(std::span<const Option> table) {
  std::string text;
  for (const Option& option : table) {
    std::string line = "  ";
    line += option.short_name != 0 ? std::string{'-', option.short_name, ',', ' '} : "    ";
    line += option.name;
    if (!option.value.empty()) line += " " + std::string(option.value);
    // "  -s, --seed N" is 14 wide and gets 9 spaces; a line of 23 or more gets one, so the name
    // never touches its description.
    line += std::string(line.size() < kHelpColumn ? kHelpColumn - line.size() : 1, ' ');
    std::string_view help = option.help;
    for (bool first = true; first || !help.empty(); first = false) {
      const std::size_t end = std::min(help.find('\n'), help.size());
      text +=
          (first ? line : std::string(kHelpColumn, ' ')) + std::string(help.substr(0, end)) + "\n";
      help.remove_prefix(std::min(end + 1, help.size()));
    }
  }
  return text;
}

}  // namespace fablemoor
