/*
 * Reads the text form of an adventure into a database image and writes an image back as such text.
 * Reading splits the text into statements and goes over them in passes: slots and names are
 * declared first, then fields are filled in, then line ends are applied, so a name may be used
 * before its declaration. A fault is thrown as a SourceError and caught per statement, which lets
 * one run report several in line order. Writing goes through the same field tables and quotes a
 * text where the reader would otherwise change it or take it for a name.
 */
#include "authoring/source/source_format.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>

#include "authoring/source/word_suggestion.h"
#include "model/conversions.h"

namespace fablemoor::authoring {

namespace {

// Words that reference fields accept besides names and numbers.
struct ReservedWord {
  // The text is what the field stores in place of the word. 'carried' and 'used-up' both end up as
  // -1 and cannot be told apart afterwards; the writer gives back the number.
  std::string_view word;
  std::string_view text;
};
constexpr ReservedWord kReservedWords[] = {
    {"none", "0"}, {"everywhere", "0"}, {"carried", "-1"}, {"used-up", "-1"}};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// Tests plain ASCII ranges, so the locale plays no part and bytes above 127 are not letters.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// A digit or '-' may stand inside a name but not begin it, which keeps '-1' and '12' free to be
// numbers.
bool IsNameCharacter(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '-';
}

bool IsName(std::string_view word) {
  if (word.empty() || !IsLetter(word[0])) return false;
  for (char c : word)
    if (!IsNameCharacter(c)) return false;
  return true;
}

// Resolve looks at the reserved words before the declared names, so a slot could never be reached
// by such a name; DeclareSlot uses this test to refuse it.
bool IsReserved(std::string_view word) {
  for (const ReservedWord& reserved : kReservedWords)
    if (reserved.word == word) return true;
  return false;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  // from_chars accepts a minus sign but no plus or leading blanks, and reports numbers too large
  // for an int. It stops at the first character that does not fit, so the end pointer is compared
  // as well: '12a' is no number.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
    return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One value as written: a quoted text with escapes, or a bare word or text.
struct Value {
  std::string text;
  // Kept because quoting changes the meaning: Resolve leaves a quoted text as it is, and a slot
  // declaration takes it for neither a number nor a name.
  bool quoted = false;
};

// Thrown from deep in the reading of a statement without a line number; Attempt catches it and
// adds the line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a quoted text starting at text[i] == '"'; leaves i after the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& i) {
  std::string result;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      ++i;
      return result;
    }
    if (c != '\\') {
      result.push_back(c);
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text counts as unclosed.
    if (++i == text.size()) break;
    switch (text[i]) {
      case '"':
        result.push_back('"');
        break;
      case '\\':
        result.push_back('\\');
        break;
      case 't':
        result.push_back('\t');
        break;
      case 'x': {
        // `i` stands on the 'x', so the digits are the next two characters; a missing one counts
        // as -1. The digits 41 give 4 * 16 + 1 = 65, 'A'.
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw SourceError("\\x needs two hexadecimal digits");
        result.push_back(static_cast<char>(high * 16 + low));
        // Steps onto the second digit; the loop's own increment then leaves it.
        i += 2;
        break;
      }
      default:
        throw SourceError(std::string("unknown escape \\") + text[i] +
                          " (use \\\", \\\\, \\t or \\xHH)");
    }
  }
  throw SourceError("the quoted text has no closing quote");
}

// The value of a one-text field: a quoted text, or the rest of the line
// without its leading and trailing blanks.
Value ReadSingleValue(std::string_view rest) {
  rest = TrimBlanks(rest);
  // Without a leading quote the text is taken literally: backslashes, later quotes and '#' stand
  // for themselves. This is what lets the writer leave plain texts unquoted.
  if (rest.empty() || rest[0] != '"') return Value{std::string(rest), false};
  std::size_t i = 0;
  Value value{ReadQuoted(rest, i), true};
  if (!TrimBlanks(rest.substr(i)).empty())
    throw SourceError("only blanks may follow the closing quote");
  return value;
}

// The words of a line: quoted texts or runs of characters without blanks.
std::vector<Value> ReadWords(std::string_view rest) {
  // A quote opens a quoted text only at the start of a word; inside a bare word it is an ordinary
  // character. So hall if 3 is "a b" gives five words, the last one quoted.
  std::vector<Value> words;
  std::size_t i = 0;
  while (true) {
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    if (i == rest.size()) return words;
    if (rest[i] == '"') {
      words.push_back(Value{ReadQuoted(rest, i), true});
      if (i < rest.size() && !IsBlank(rest[i]))
        throw SourceError("a blank must follow the closing quote");
      continue;
    }
    const std::size_t start = i;
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    words.push_back(Value{std::string(rest.substr(start, i - start)), false});
  }
}

Section ReferenceSection(Reference reference) {
  switch (reference) {
    case Reference::kPlace:
      return Section::kPlace;
    case Reference::kObject:
      return Section::kObject;
    case Reference::kRule:
      return Section::kRule;
    case Reference::kNone:
      return Section::kHeader;
  }
  return Section::kHeader;
}

// One line of the source that is neither blank nor a comment. `rest` points into the text given to
// Parse, which must stay alive until parsing ends.
struct Statement {
  int line = 0;
  std::string word;       // the field name or the statement's first word
  std::string_view rest;  // after the colon of a field, or after the word
  bool is_field = false;
  int block = -1;  // index into blocks_, -1 at the top level
};

// A place, object or rule whose declaration failed also gets slot 0; Assign then skips its fields
// instead of putting them in the block before it.
struct Block {
  Section section;
  int slot = 0;  // 0 for the finale and the introduction
  int line = 0;
  std::map<std::string, int, std::less<>> counts;  // occurrences of each field
};

// Waits until the declarations are done, because a line end for a slot applies to a field if the
// slot is used and to the marker if not.
struct PendingLineEnd {
  int line;
  std::string_view target;
  std::string_view form;
};

// Made for a single text: the members collect statements, blocks and names, and Parse moves the
// image and the errors out at its end.
class SourceParser {
 public:
  SourceResult Parse(std::string_view text) {
    SplitLines(text);
    // Fields may name slots declared further down, so the declarations have to be finished before
    // the first value is resolved.
    for (Statement& statement : statements_) Attempt(statement.line, [&] { Declare(statement); });
    for (const Statement& statement : statements_) {
      if (statement.is_field) Attempt(statement.line, [&] { Assign(statement); });
    }
    for (const PendingLineEnd& pending : line_ends_)
      Attempt(pending.line, [&] { ApplyLineEnd(pending); });
    // The passes report errors in their own order, so they are sorted by line at the end; the
    // stable sort keeps the order of several errors on one line.
    std::stable_sort(errors_.begin(), errors_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.source_line < b.source_line;
    });
    return SourceResult{std::move(image_), std::move(errors_)};
  }

 private:
  template <typename Step>
  void Attempt(int line, const Step& step) {
    // An error ends this statement alone and the pass goes on with the next. What the step had
    // changed before the throw stays changed.
    try {
      step();
    } catch (const SourceError& error) {
      errors_.push_back(Diagnostic{Diagnostic::Severity::kError, line, "", error.what()});
    }
  }

  void SplitLines(std::string_view text) {
    // Blank and comment lines are counted too, so the numbers in messages match the source.
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::size_t i = 0;
      while (i < line.size() && IsBlank(line[i])) ++i;
      // A '#' opens a comment only as the first character after the blanks; later in a line it is
      // part of the value.
      if (i == line.size() || line[i] == '#') continue;
      const std::size_t word_start = i;
      while (i < line.size() && !IsBlank(line[i]) && line[i] != ':') ++i;
      Statement statement;
      statement.line = number;
      statement.word = std::string(line.substr(word_start, i - word_start));
      while (i < line.size() && IsBlank(line[i])) ++i;
      // A line end has its colon after the target, as in 'line-end header: cr', so it is no field
      // even if a colon directly follows the word.
      statement.is_field = i < line.size() && line[i] == ':' && statement.word != "line-end";
      // For 'short: A hall' the rest is ' A hall', from behind the colon; for 'place 5 cellar' it
      // starts at the 5.
      statement.rest = line.substr(statement.is_field ? i + 1 : i);
      statements_.push_back(statement);
    }
  }

  // Declares the slots, names and blocks, and ties each field to its block.
  void Declare(Statement& statement) {
    if (statement.is_field) {
      // A field belongs to the block declared last before it, which is why declarations must run
      // in source order. Before the first block, 0 - 1 gives -1, the top level. A top-level field
      // keeps its -1 even inside a block and does not end that block.
      if (!IsTopLevel(statement.word)) statement.block = static_cast<int>(blocks_.size()) - 1;
      return;
    }
    DeclareStatement(statement, statement.word);
  }

  // Takes the word apart from the statement so that DeclareUnknown can pass in the corrected
  // spelling of a mistyped keyword.
  void DeclareStatement(const Statement& statement, const std::string& word) {
    if (word == "place" || word == "object" || word == "rule") {
      const Section section = word == "place"    ? Section::kPlace
                              : word == "object" ? Section::kObject
                                                 : Section::kRule;
      try {
        DeclareSlot(statement, section);
      } catch (const SourceError&) {
        // The fields that follow belong to no slot; they are skipped unread,
        // and the name on the line raises no errors where it is used.
        blocks_.push_back(Block{section, 0, statement.line, {}});
        for (const std::string& name : NamesOnLine(statement.rest)) unresolved_names_.insert(name);
        throw;
      }
      return;
    }
    if (word == "finale" || word == "intro") {
      const Section section = word == "finale" ? Section::kFinale : Section::kIntro;
      if (!TrimBlanks(statement.rest).empty())
        throw SourceError("'" + word + "' takes nothing after it on its line");
      int& seen =
          section == Section::kFinale ? image_.finale_source_line : image_.intro_source_line;
      if (seen)
        throw SourceError("a second " + word + " block (the first is at line " +
                          std::to_string(seen) + ")");
      // The line doubles as the mark that the block was given, since line numbers start at 1.
      seen = statement.line;
      blocks_.push_back(Block{section, 0, statement.line, {}});
      return;
    }
    if (word == "line-end") {
      // Splits at the first colon; both halves are read later by ApplyLineEnd.
      const std::size_t colon = statement.rest.find(':');
      if (colon == std::string_view::npos)
        throw SourceError("a line end is written 'line-end WHERE: FORM'");
      line_ends_.push_back(PendingLineEnd{statement.line, statement.rest.substr(0, colon),
                                          statement.rest.substr(colon + 1)});
      return;
    }
    DeclareUnknown(statement);
  }

  // ---- Recovering from a mistyped keyword or field name ----
  //
  // One slip gives one error: a keyword in the wrong case or a letter off is
  // named with the word that was meant and read as that word, and a line that
  // is no statement at all hides the fields after it, so that neither they nor
  // the names it declared produce errors of their own.

  static constexpr std::string_view kStatementWords[] = {"place",  "object", "rule",
                                                         "finale", "intro",  "line-end"};
  static constexpr std::string_view kTopLevelWords[] = {"header", "key", "tail"};

  void ReportError(int line, std::string message) {
    errors_.push_back(Diagnostic{Diagnostic::Severity::kError, line, "", std::move(message)});
  }

  // The field names of a block, the exit directions of a place and the
  // statements outside blocks: what a field line may begin with there.
  static std::vector<std::string_view> FieldWords(Section section) {
    std::vector<std::string_view> words;
    for (const FieldSpec& field_kind : FieldsOf(section)) words.push_back(field_kind.name);
    // The words returned are views, so the lower-case direction names need storage that outlives
    // the call; the static list gives it and is built once.
    static const std::vector<std::string> directions = [] {
      std::vector<std::string> names;
      for (int d = 1; d <= DirectionCount; ++d)
        names.push_back(LowerCase(DirectionName[static_cast<std::size_t>(d)]));
      return names;
    }();
    if (section == Section::kPlace)
      for (const std::string& direction : directions) words.push_back(direction);
    for (std::string_view word : kTopLevelWords) words.push_back(word);
    return words;
  }

  static std::string DidYouMean(const std::optional<std::string>& word) {
    return word ? ": did you mean '" + *word + "'?" : "";
  }

  void DeclareUnknown(const Statement& statement) {
    const std::string& word = statement.word;
    // A field name without its colon, inside the block it belongs to.
    const Section current = blocks_.empty() ? Section::kHeader : blocks_.back().section;
    // Before the first block the section is the header, which has no fields, so just the top-level
    // words are tried.
    const std::vector<std::string_view> fields = FieldWords(current);
    if (std::find(fields.begin(), fields.end(), word) != fields.end())
      throw SourceError("'" + word + "' needs a colon after it: '" + word + ": VALUE'");
    const std::optional<std::string> meant = ClosestWord(word, kStatementWords);
    if (meant) {
      // Recorded without a throw so that the statement can still be carried out. A further fault
      // on the line, such as a slot number out of range, is then reported as well.
      ReportError(statement.line, "unknown statement '" + word + "'" + DidYouMean(meant));
      DeclareStatement(statement, *meant);
      return;
    }
    // Read nothing until the next block, and take the names on the line as declared.
    blocks_.push_back(Block{Section::kPlace, 0, statement.line, {}});
    // Slot 0 in the block just added makes Assign pass over the fields that follow, and Resolve
    // answers the names collected here with 0.
    for (const std::string& name : NamesOnLine(statement.rest)) unresolved_names_.insert(name);
    throw SourceError("unknown statement '" + word +
                      "' (expected a field 'name: value', or place, object, rule, finale, "
                      "intro or line-end)");
  }

  static std::vector<std::string> NamesOnLine(std::string_view rest) {
    std::vector<std::string> names;
    // The line is already in error, so a quote left open here just yields no names.
    try {
      for (const Value& value : ReadWords(rest))
        if (!value.quoted && IsName(value.text)) names.push_back(value.text);
    } catch (const SourceError&) {
    }
    return names;
  }

  static bool IsTopLevel(std::string_view word) {
    return word == "key" || word == "header" || word == "tail";
  }

  void DeclareSlot(const Statement& statement, Section section) {
    // Accepts a number, a name, both in that order, or neither.
    const std::vector<Value> words = ReadWords(statement.rest);
    const std::string kind(SectionWord(section));
    const int count = section == Section::kPlace    ? PlaceCount
                      : section == Section::kObject ? ObjectCount
                                                    : RuleCount;
    int& last = last_slot_[static_cast<int>(section)];
    // Without a number the slot after the last one declared in this section is taken: 'place
    // cellar' following 'place 5' becomes place 6. The map starts at 0, so the first default is
    // slot 1.
    int slot = last + 1;
    std::string name;
    std::size_t next = 0;
    if (next < words.size() && !words[next].quoted) {
      if (const auto number = ParseWholeNumber(words[next].text)) {
        slot = *number;
        ++next;
      }
    }
    if (next < words.size()) {
      if (words[next].quoted || !IsName(words[next].text))
        throw SourceError("'" + words[next].text + "' is not a slot number or a name (a name " +
                          "begins with a letter and holds letters, digits, '-' and '_')");
      name = words[next++].text;
    }
    if (next < words.size())
      throw SourceError(kind + " takes a slot number and a name, nothing more");
    // The range is checked before FindSlot is called, because its result is used without a null
    // test.
    if (slot < 1) throw SourceError(kind + " slots are numbered from 1");
    if (slot > count)
      throw SourceError(kind + " slot " + std::to_string(slot) + " is beyond the " +
                        std::to_string(count) + " " + kind + " slots");
    if (!name.empty() && IsReserved(name))
      throw SourceError("'" + name + "' is a reserved word and cannot name a " + kind);
    ImageSlot& target = *FindSlot(image_, section, slot);
    if (target.used)
      throw SourceError(kind + " " + std::to_string(slot) + " is declared twice (first at line " +
                        std::to_string(target.source_line) + ")");
    // Names are kept per section, so a place and an object may share one.
    auto& names = names_[static_cast<int>(section)];
    if (!name.empty()) {
      if (const auto found = names.find(name); found != names.end())
        throw SourceError("duplicate " + kind + " name '" + name + "' (first at line " +
                          std::to_string(FindSlot(image_, section, found->second)->source_line) +
                          ")");
      names.emplace(name, slot);
    }
    // The slot is taken after the last check has passed: a refused declaration neither uses it up
    // nor moves the default number on.
    last = slot;
    target.used = true;
    target.name = name;
    target.source_line = statement.line;
    // Until a field is given, its lines point at the declaration, so that errors PackDatabase
    // finds in them still have a source line.
    for (ImageLine& line : target.fields) line.source_line = statement.line;
    blocks_.push_back(Block{section, slot, statement.line, {}});
  }

  // The text a reference field stores for a value: a name's slot number, a
  // reserved word's number, or the value itself.
  std::string Resolve(const Value& value, Reference reference) const {
    // Numbers, quoted texts and anything else that does not begin with a letter are stored as they
    // stand; whether they name an existing slot is not checked here.
    if (reference == Reference::kNone || value.quoted || value.text.empty() ||
        !IsLetter(value.text[0]))
      return value.text;
    for (const ReservedWord& reserved : kReservedWords)
      if (reserved.word == value.text) return std::string(reserved.text);
    const Section section = ReferenceSection(reference);
    const auto& names = names_.at(static_cast<int>(section));
    // With the name cellar declared for place 5, a place reference to cellar stores the text '5'.
    if (const auto found = names.find(value.text); found != names.end())
      return std::to_string(found->second);
    if (unresolved_names_.contains(value.text)) return "0";  // its declaration failed already
    throw SourceError("unknown " + std::string(SectionWord(section)) + " name '" + value.text +
                      "' (quote a text that is not a name)");
  }

  void Assign(const Statement& statement) {
    // A top-level word concerns the whole file wherever it stands. Other fields before the first
    // block go the same way and are refused there.
    if (statement.block < 0 || IsTopLevel(statement.word)) return AssignTopLevel(statement);
    Block& block = blocks_[static_cast<std::size_t>(statement.block)];
    const bool slotted = block.section == Section::kPlace || block.section == Section::kObject ||
                         block.section == Section::kRule;
    // The declaration failed and has been reported, so its fields are dropped without further
    // errors.
    if (slotted && block.slot == 0) return;
    const std::string where = std::string(SectionWord(block.section)) +
                              (block.slot ? " " + std::to_string(block.slot) : "");
    // Counts the uses of this word in the block and, being a reference, also serves below as the
    // offset of the field's next line.
    int& seen = block.counts[statement.word];
    if (block.section == Section::kPlace) {
      for (int d = 1; d <= DirectionCount; ++d) {
        if (statement.word != LowerCase(DirectionName[static_cast<std::size_t>(d)])) continue;
        if (seen++) throw SourceError(where + " has its " + statement.word + " exit twice");
        return AssignExit(statement, block, ExitLine(d));
      }
    }
    for (const FieldSpec& field_kind : FieldsOf(block.section)) {
      if (field_kind.name != statement.word) continue;
      if (seen >= field_kind.count)
        throw SourceError(field_kind.count == 1
                              ? where + " has the field '" + statement.word + "' twice"
                              : where + " has more than " + std::to_string(field_kind.count) +
                                    " '" + statement.word + "' lines");
      // The n-th use fills the n-th line of the field: the third 'long' has seen == 2 and goes to
      // first_line + 2. The count moves on before the value is read, so a bad value still takes
      // its line and later ones keep their places.
      ImageLine& line = Line(block, field_kind.first_line + seen++);
      line.text = Resolve(ReadSingleValue(statement.rest), field_kind.reference);
      line.source_line = statement.line;
      return;
    }
    throw SourceError("'" + statement.word + "' is not a field of " +
                      WithArticle(SectionWord(block.section)) +
                      DidYouMean(ClosestWord(statement.word, FieldWords(block.section))));
  }

  static std::string WithArticle(std::string_view word) {
    const bool vowel =
        !word.empty() && std::string_view("aeiou").find(word[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(word);
  }

  // `k` counts from 1 within the record. The slot pointer is used untested, so a record block with
  // slot 0 must be turned away before, as Assign does.
  ImageLine& Line(const Block& block, int k) {
    switch (block.section) {
      case Section::kFinale:
        return image_.finale[static_cast<std::size_t>(k)];
      case Section::kIntro:
        return image_.intro[static_cast<std::size_t>(k)];
      default:
        return FindSlot(image_, block.section, block.slot)->fields[static_cast<std::size_t>(k)];
    }
  }

  void AssignExit(const Statement& statement, const Block& block, int first_line) {
    const std::vector<Value> words = ReadWords(statement.rest);
    // Parts that are not given stay empty, so an exit with no words after its colon stores three
    // empty lines.
    std::string texts[3];
    if (words.size() == 1 || words.size() == 5) {
      texts[0] = Resolve(words[0], Reference::kPlace);
    }
    // For 'north: hall if 3 is 1' the destination is the slot of hall, the rule 3 and the value 1.
    // 'if' and 'is' must be unquoted, and the value is stored as written, without a look at the
    // names.
    if (words.size() == 5 && !words[1].quoted && words[1].text == "if" && !words[3].quoted &&
        words[3].text == "is") {
      texts[1] = Resolve(words[2], Reference::kRule);
      texts[2] = words[4].text;
    } else if (words.size() > 1) {
      throw SourceError("an exit is written 'DESTINATION' or 'DESTINATION if RULE is VALUE'");
    }
    // The lines follow one another in the record as destination, rule and value, the order
    // FieldName counts on.
    for (int part = 0; part < 3; ++part) {
      ImageLine& line = Line(block, first_line + part);
      line.text = texts[part];
      line.source_line = statement.line;
    }
  }

  void AssignTopLevel(const Statement& statement) {
    if (statement.word == "header") {
      // A flag marks the header as given, since an empty text is a valid header and cannot serve
      // as the mark.
      if (header_seen_) throw SourceError("the header is given twice");
      header_seen_ = true;
      image_.header.text = ReadSingleValue(statement.rest).text;
      image_.header.source_line = statement.line;
    } else if (statement.word == "key") {
      const auto key = ParseWholeNumber(TrimBlanks(statement.rest));
      // The key is held in one byte, so the range is checked before the cast could cut the number
      // down.
      if (!key || *key < 0 || *key > 255)
        throw SourceError("the scramble constant is a number from 0 to 255");
      image_.key = static_cast<std::uint8_t>(*key);
    } else if (statement.word == "tail") {
      // Several tail lines add up in source order, which lets the writer break a long tail into
      // rows. The word 1A gives 1 * 16 + 10 = 26.
      for (const Value& word : ReadWords(statement.rest)) {
        const std::string& hex = word.text;
        if (word.quoted || hex.size() != 2 || HexDigit(hex[0]) < 0 || HexDigit(hex[1]) < 0)
          throw SourceError("the tail is written as bytes of two hexadecimal digits, '" + hex +
                            "' is not one");
        image_.tail.push_back(static_cast<char>(HexDigit(hex[0]) * 16 + HexDigit(hex[1])));
      }
    } else {
      std::optional<std::string> meant = ClosestWord(statement.word, kTopLevelWords);
      throw SourceError("'" + statement.word + "' is a field outside any place, object, rule, " +
                        "finale or intro" + DidYouMean(meant));
    }
  }

  void ApplyLineEnd(const PendingLineEnd& pending) {
    const std::vector<Value> where = ReadWords(pending.target);
    // Gives an empty text past the last word, so the comparisons below need no length check.
    const auto word = [&](std::size_t i) { return i < where.size() ? where[i].text : ""; };
    ImageLine* line = nullptr;
    std::size_t next = 1;
    const auto line_number = [&](int count) {
      if (word(next) != "line") {
        if (next == where.size() && count == 1) return 1;
        throw SourceError("a line end names its line: 'line N'");
      }
      const auto k = ParseWholeNumber(word(next + 1));
      if (!k || *k < 1 || *k > count)
        throw SourceError("the line number must lie in 1.." + std::to_string(count));
      next += 2;
      return *k;
    };
    if (word(0) == "header") {
      line_number(1);
      line = &image_.header;
    } else if (word(0) == "finale" || word(0) == "intro") {
      const bool finale = word(0) == "finale";
      const int k = line_number(finale ? FinaleLineCount : IntroLineCount);
      line = finale ? &image_.finale[static_cast<std::size_t>(k)]
                    : &image_.intro[static_cast<std::size_t>(k)];
    } else if (word(0) == "place" || word(0) == "object" || word(0) == "rule") {
      const Section section = word(0) == "place"    ? Section::kPlace
                              : word(0) == "object" ? Section::kObject
                                                    : Section::kRule;
      const Reference reference = section == Section::kPlace    ? Reference::kPlace
                                  : section == Section::kObject ? Reference::kObject
                                                                : Reference::kRule;
      if (where.size() < 2) throw SourceError("a line end names its slot");
      // The slot may be given by number or by declared name. Text that is no number ends in the
      // same error as a number without a slot.
      const auto slot_number = ParseWholeNumber(Resolve(where[1], reference));
      ImageSlot* slot = slot_number ? FindSlot(image_, section, *slot_number) : nullptr;
      if (!slot) throw SourceError("'" + word(1) + "' names no " + word(0) + " slot");
      next = 2;
      // The declarations have run by now, so `used` is final: an empty slot has its marker as its
      // single line, a used one the full record.
      const int k = line_number(slot->used ? RecordLines(section) : 1);
      line = slot->used ? &slot->fields[static_cast<std::size_t>(k)] : &slot->marker;
    } else {
      throw SourceError(
          "a line end belongs to the header, a place, object or rule, the finale "
          "or the intro");
    }
    if (next != where.size()) throw SourceError("unexpected '" + word(next) + "' in a line end");
    line->end = ReadLineEndForm(pending.form);
  }

  static LineEnd ReadLineEndForm(std::string_view form) {
    const std::vector<Value> words = ReadWords(form);
    // 'none' must stand alone. Otherwise the form begins with 'cr': 'cr' by itself gives no line
    // feeds, 'cr lf' the usual end and 'cr lf lf' two.
    if (words.size() == 1 && words[0].text == "none") return LineEnd{false, 0};
    if (words.empty() || words[0].text != "cr")
      throw SourceError("a line end is 'none' or 'cr' followed by any number of 'lf'");
    LineEnd end{true, 0};
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (words[i].text != "lf")
        throw SourceError("a line end is 'none' or 'cr' followed by any number of 'lf'");
      ++end.line_feeds;
    }
    return end;
  }

  DatabaseImage image_;
  std::vector<Diagnostic> errors_;
  std::vector<Statement> statements_;
  // Statements refer to blocks by index, which stays right while the vector grows.
  std::vector<Block> blocks_;
  std::vector<PendingLineEnd> line_ends_;
  // The three sections are entered from the start because Resolve is const and reads the map with
  // at(), which throws for a missing key.
  std::map<int, std::map<std::string, int, std::less<>>> names_{
      {static_cast<int>(Section::kPlace), {}},
      {static_cast<int>(Section::kObject), {}},
      {static_cast<int>(Section::kRule), {}}};
  std::map<int, int> last_slot_;
  std::set<std::string, std::less<>> unresolved_names_;  // declared on a line in error
  bool header_seen_ = false;
};

// ---- Writing ---------------------------------------------------------------

bool NeedsQuotes(std::string_view text, bool reference, bool word) {
  // After a field's colon, nothing at all already reads as an empty text. Among the words of an
  // exit an empty text has to be written as "", or the word would be missing.
  if (text.empty()) return word;
  // ReadSingleValue would trim the outer blanks and take a leading quote as the start of a quoted
  // text.
  if (text[0] == '"' || IsBlank(text.front()) || IsBlank(text.back())) return true;
  // Resolve takes an unquoted text that begins with a letter for a name, so such a text in a
  // reference field must be quoted to come back unchanged.
  if (reference && IsLetter(text[0])) return true;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes outside printable ASCII go into escapes, which keeps the source plain text; a bare
    // newline would also end the statement.
    if (code < 32 || code > 126) return true;
    if (word && IsBlank(c)) return true;
  }
  return false;
}

std::string Quote(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (char c : text) {
    // Bytes above 127 may be negative as a plain char and would then give a wrong index into kHex;
    // as unsigned, byte 233 gives 14 and 9, written E9.
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (code < 32 || code > 126) {
      quoted += "\\x";
      quoted += kHex[code >> 4];
      quoted += kHex[code & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Written(std::string_view text, bool reference, bool word) {
  return NeedsQuotes(text, reference, word) ? Quote(text) : std::string(text);
}

// Serves for one call of Write, which moves the text out. It keeps a reference to the image, so
// the image must outlive it.
class SourceWriter {
 public:
  explicit SourceWriter(const DatabaseImage& image) : image_(image) {}

  std::string Write() {
    out_ += "# Adventure source written by fablemoor-db unpack.\n";
    if (image_.key) out_ += "key: " + std::to_string(*image_.key) + "\n";
    out_ += "header:" + Spaced(Written(image_.header.text, false, false)) + "\n";
    WriteTable(image_.places, Section::kPlace);
    WriteTable(image_.objects, Section::kObject);
    WriteTable(image_.rules, Section::kRule);
    out_ += "\nfinale\n";
    WriteFields(Section::kFinale, [&](int k) -> const std::string& {
      return image_.finale[static_cast<std::size_t>(k)].text;
    });
    out_ += "\nintro\n";
    WriteFields(Section::kIntro, [&](int k) -> const std::string& {
      return image_.intro[static_cast<std::size_t>(k)].text;
    });
    // Line ends can come last since the reader holds them back until its other passes are done.
    WriteLineEnds();
    WriteTail();
    return std::move(out_);
  }

 private:
  static std::string Spaced(const std::string& text) { return text.empty() ? "" : " " + text; }

  template <typename Table>
  void WriteTable(const Table& table, Section section) {
    // Index 0 is no slot. Empty slots are left out, because the reader leaves a slot without a
    // declaration empty.
    for (std::size_t s = 1; s < table.size(); ++s) {
      const ImageSlot& slot = table[s];
      if (!slot.used) continue;
      // The number is written out because a gap would otherwise shift the slots after it. Symbolic
      // names are not written; references appear as the numbers stored.
      out_ += "\n" + std::string(SectionWord(section)) + " " + std::to_string(s) + "\n";
      const auto text = [&](int k) -> const std::string& {
        return slot.fields[static_cast<std::size_t>(k)].text;
      };
      WriteFields(section, text);
      if (section == Section::kPlace) WriteExits(text);
    }
  }

  template <typename Text>
  void WriteFields(Section section, const Text& text) {
    for (const FieldSpec& field_kind : FieldsOf(section)) {
      int last = 0;  // the last line of the field that holds text
      for (int n = 1; n <= field_kind.count; ++n)
        if (!text(field_kind.first_line + n - 1).empty()) last = n;
      for (int n = 1; n <= last; ++n) {
        const bool reference = field_kind.reference != Reference::kNone;
        out_ += "  " + std::string(field_kind.name) + ":" +
                Spaced(Written(text(field_kind.first_line + n - 1), reference, false)) + "\n";
      }
    }
  }

  template <typename Text>
  void WriteExits(const Text& text) {
    for (int d = 1; d <= DirectionCount; ++d) {
      const int first = ExitLine(d);
      const std::string& to = text(first);
      const std::string& rule = text(ExitLine(d, ExitPart::kRule));
      const std::string& value = text(ExitLine(d, ExitPart::kValue));
      // An exit with three empty parts reads back the same from no line at all.
      if (to.empty() && rule.empty() && value.empty()) continue;
      out_ += "  " + LowerCase(DirectionName[static_cast<std::size_t>(d)]) + ": " +
              Written(to, true, true);
      // A condition needs all five words, so an empty part is written as "": with no destination,
      // rule 3 and value 1 the line reads north: "" if 3 is 1.
      if (!rule.empty() || !value.empty())
        out_ += " if " + Written(rule, true, true) + " is " + Written(value, false, true);
      out_ += "\n";
    }
  }

  void WriteLineEnds() {
    // Makes the heading appear with the first unusual line end, and not at all when there is none.
    bool first = true;
    ForEachLine(image_, [&](const ImageLine& line, const LineAddress& address) {
      if (line.end.IsUsual()) return;
      if (first) out_ += "\n# Line ends other than CR LF.\n";
      first = false;
      out_ += "line-end " + std::string(SectionWord(address.section));
      if (address.slot) out_ += " " + std::to_string(address.slot);
      if (address.section != Section::kHeader) out_ += " line " + std::to_string(address.line);
      out_ += ":";
      if (!line.end.carriage_return)
        out_ += " none";
      else
        out_ += " cr";
      for (int n = 0; n < line.end.line_feeds; ++n) out_ += " lf";
      out_ += "\n";
    });
  }

  void WriteTail() {
    if (image_.tail.empty()) return;
    static const char kHex[] = "0123456789ABCDEF";
    out_ += "\n# Bytes after the last line, never read by the player.\n";
    // A row holds up to sixteen bytes, so a tail of 20 gives rows of 16 and 4; the reader joins
    // them again.
    for (std::size_t i = 0; i < image_.tail.size(); i += 16) {
      out_ += "tail:";
      for (std::size_t j = i; j < std::min(i + 16, image_.tail.size()); ++j) {
        const auto code = static_cast<unsigned char>(image_.tail[j]);
        out_ += ' ';
        out_ += kHex[code >> 4];
        out_ += kHex[code & 15];
      }
      out_ += "\n";
    }
  }

  const DatabaseImage& image_;
  std::string out_;
};

}  // namespace

SourceResult ParseAdventureSource(std::string_view text) {
  return SourceParser().Parse(text);
}

// Symbolic names and comments of an earlier source are not kept: the text is built from the key,
// the stored lines, their line ends and the tail.
std::string WriteAdventureSource(const DatabaseImage& image) {
  return SourceWriter(image).Write();
}

}  // namespace fablemoor::authoring
