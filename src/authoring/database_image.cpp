/*
 * Holds a database file as addressable lines and converts between that form and the scrambled
 * bytes. VisitLines fixes the order for packing: header, places, objects, rules, finale, intro.
 * UnpackDatabase reads in the same order through loops of its own, so the two have to change
 * together. An unused slot takes a single marker line in the file, a used one all the lines of its
 * record. Line ends and the bytes after the last line are kept as found, which lets packing write
 * them back.
 */
#include "authoring/database_image.h"

#include "database/adventure_loader.h"
#include "database/scramble.h"
#include "database/scrambled_reader.h"
#include "model/conversions.h"

namespace fablemoor::authoring {

namespace {

// The line accessors return references, so the empty answer has to be an object that outlives the
// call.
const std::string kEmptyText;

// One element more than the record has lines, so that a field's index is its line number from 1;
// element 0 stays unused.
void InitSlots(auto& table, int lines) {
  for (ImageSlot& slot : table) {
    slot.used = false;
    slot.fields.assign(static_cast<std::size_t>(lines) + 1, ImageLine{});
  }
}

// An unused slot or a line number outside the record gives the empty text, so callers need no
// check of their own.
const std::string& SlotLine(const ImageSlot& slot, int k) {
  if (!slot.used || k < 1 || k >= static_cast<int>(slot.fields.size())) return kEmptyText;
  return slot.fields[static_cast<std::size_t>(k)].text;
}

// A template so that the const and the mutable ForEachLine share one walk and cannot drift apart
// in order or addresses.
template <typename Image, typename Visit>
void VisitLines(Image& image, const Visit& visit) {
  visit(image.header, LineAddress{Section::kHeader, 0, 1});
  const auto visit_table = [&](auto& table, Section section) {
    for (int s = 1; s < static_cast<int>(table.size()); ++s) {
      auto& slot = table[static_cast<std::size_t>(s)];
      if (!slot.used) {
        visit(slot.marker, LineAddress{section, s, 1});
        continue;
      }
      for (int k = 1; k <= RecordLines(section); ++k)
        visit(slot.fields[static_cast<std::size_t>(k)], LineAddress{section, s, k});
    }
  };
  visit_table(image.places, Section::kPlace);
  visit_table(image.objects, Section::kObject);
  visit_table(image.rules, Section::kRule);
  for (int k = 1; k <= FinaleLineCount; ++k)
    visit(image.finale[static_cast<std::size_t>(k)], LineAddress{Section::kFinale, 0, k});
  for (int k = 1; k <= IntroLineCount; ++k)
    visit(image.intro[static_cast<std::size_t>(k)], LineAddress{Section::kIntro, 0, k});
}

std::string LowerDirection(int d) { return LowerCase(DirectionName[static_cast<std::size_t>(d)]); }

// The raw lines of a database file, split as the player splits them.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes) : bytes_(bytes) {}

  // The end-of-file mark ends the lines even when more bytes follow it; those are left for Rest.
  bool AtEnd() const { return position_ >= bytes_.size() || Byte(position_) == EndOfFileMark; }

  // The stored bytes of the next line and its line end; the caller checks AtEnd first.
  std::string_view Next(LineEnd& end) {
    // A line runs up to a carriage return, the end-of-file mark or the end of the bytes. The line
    // feeds right after the carriage return belong to its line end: for AB, CR, LF, LF, CD it
    // returns AB with two line feeds, and the next call starts at C. A line feed with no carriage
    // return before it stays in the line as a stored byte.
    const std::size_t start = position_;
    while (position_ < bytes_.size() && Byte(position_) != CarriageReturn &&
           Byte(position_) != EndOfFileMark)
      ++position_;
    const std::string_view stored = bytes_.substr(start, position_ - start);
    end = LineEnd{false, 0};
    if (position_ < bytes_.size() && Byte(position_) == CarriageReturn) {
      ++position_;
      end.carriage_return = true;
      while (position_ < bytes_.size() && Byte(position_) == LineFeed) {
        ++position_;
        ++end.line_feeds;
      }
    }
    return stored;
  }

  // Begins at the end-of-file mark when that is what stopped the lines, so the mark is part of the
  // result.
  std::string_view Rest() const { return bytes_.substr(std::min(position_, bytes_.size())); }

 private:
  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace

// Every slot gets its full set of fields at once, so UnpackDatabase can write fields by index
// without resizing.
DatabaseImage::DatabaseImage() {
  InitSlots(places, PlaceLines);
  InitSlots(objects, ObjectLines);
  InitSlots(rules, RuleLines);
}

const std::string& DatabaseImage::PlaceLine(int p, int k) const {
  const ImageSlot* slot = FindSlot(*this, Section::kPlace, p);
  return slot ? SlotLine(*slot, k) : kEmptyText;
}
const std::string& DatabaseImage::ObjectLine(int o, int k) const {
  const ImageSlot* slot = FindSlot(*this, Section::kObject, o);
  return slot ? SlotLine(*slot, k) : kEmptyText;
}
const std::string& DatabaseImage::RuleLine(int r, int k) const {
  const ImageSlot* slot = FindSlot(*this, Section::kRule, r);
  return slot ? SlotLine(*slot, k) : kEmptyText;
}

// These counts drive both the walk over an image and the reading of a file, so a change here
// alters the file layout itself.
int RecordLines(Section section) {
  switch (section) {
    case Section::kHeader: return 1;
    case Section::kPlace: return PlaceLines;
    case Section::kObject: return ObjectLines;
    case Section::kRule: return RuleLines;
    case Section::kFinale: return FinaleLineCount;
    case Section::kIntro: return IntroLineCount;
  }
  return 0;
}

// The header, the finale and the intro have no slots and give null. Callers use this to tell the
// two kinds of section apart, as DescribeSlot does when it leaves out the number.
ImageSlot* FindSlot(DatabaseImage& image, Section section, int slot) {
  switch (section) {
    case Section::kPlace: return SlotOrNull(image.places, slot);
    case Section::kObject: return SlotOrNull(image.objects, slot);
    case Section::kRule: return SlotOrNull(image.rules, slot);
    case Section::kHeader:
    case Section::kFinale:
    case Section::kIntro: return nullptr;
  }
  return nullptr;
}

// Casting const away is sound as long as the other overload only looks the slot up; the result
// becomes const again on return.
const ImageSlot* FindSlot(const DatabaseImage& image, Section section, int slot) {
  return FindSlot(const_cast<DatabaseImage&>(image), section, slot);
}

void ForEachLine(const DatabaseImage& image,
                 const std::function<void(const ImageLine&, const LineAddress&)>& visit) {
  VisitLines(image, visit);
}

void ForEachLine(DatabaseImage& image,
                 const std::function<void(ImageLine&, const LineAddress&)>& visit) {
  VisitLines(image, visit);
}

std::string_view SectionWord(Section section) {
  switch (section) {
    case Section::kHeader: return "header";
    case Section::kPlace: return "place";
    case Section::kObject: return "object";
    case Section::kRule: return "rule";
    case Section::kFinale: return "finale";
    case Section::kIntro: return "intro";
  }
  return "";
}

std::string FieldName(Section section, int line) {
  static const char* const kObjectNames[] = {
      "",           "description", "noun",      "examine",    "examine",
      "place",      "appear-rule", "link-place", "link-rule", "link-sense",
      "kind",       "verb",        "verb-reply", "verb-reply"};
  static const char* const kRuleNames[] = {
      "",         "note",        "place",        "place2",       "on-text",
      "on-text",  "off-text",    "off-text",     "verb",         "noun",
      "needs",    "needs2",      "result",       "reply",        "reply",
      "refusal",  "refusal",     "undo-verb",    "undo-noun",    "undo-needs",
      "undo-needs2", "undo-result", "undo-reply", "undo-reply",  "undo-refusal",
      "undo-refusal"};
  switch (section) {
    case Section::kHeader: return "header";
    case Section::kPlace:
      if (line == 1) return "short";
      if (line <= 6) return "long";
      if (line <= 8) return "hint";
      if (line == 9) return "dark";
      if (line == 10) return "deadly";
      if (line <= PlaceLines) {
        static const char* const kParts[] = {"destination", "rule", "value"};
        return LowerDirection((line - 11) / 3 + 1) + " " + kParts[(line - 11) % 3];
      }
      return "";
    case Section::kObject: return line >= 1 && line <= ObjectLines ? kObjectNames[line] : "";
    case Section::kRule: return line >= 1 && line <= RuleLines ? kRuleNames[line] : "";
    case Section::kFinale:
      return line == 1 ? "place" : line == 2 ? "object" : line == 3 ? "rule" : "text";
    case Section::kIntro: return "text";
  }
  return "";
}

std::string DescribeSlot(const DatabaseImage& image, Section section, int slot) {
  std::string text(SectionWord(section));
  if (const ImageSlot* found = FindSlot(image, section, slot)) {
    text += " " + std::to_string(slot);
    if (!found->name.empty()) text += " (" + found->name + ")";
  }
  return text;
}

std::string DescribeLine(const DatabaseImage& image, const LineAddress& address) {
  std::string text = DescribeSlot(image, address.section, address.slot);
  if (address.section == Section::kHeader) return text;
  const ImageSlot* slot = FindSlot(image, address.section, address.slot);
  // The only line of an unused slot is its marker, so a line number or field name would mislead.
  if (slot && !slot->used) return text + ", empty-slot marker";
  return text + ", line " + std::to_string(address.line) + " (" +
         FieldName(address.section, address.line) + ")";
}

// Gives the reason for the first character that cannot be stored, or nothing when the text fits.
// The length is checked first, as it holds whatever the key.
std::optional<std::string> UnstorableReason(std::string_view text, std::uint8_t key,
                                            bool first_in_file) {
  if (text.size() > MaxDatabaseLine)
    return "the line is " + std::to_string(text.size()) +
           " characters long; the player reads at most " + std::to_string(MaxDatabaseLine);
  // Only the very first line of the file may begin with the stored byte 10:
  // after a line end the player skips it as a line feed.
  std::size_t from = 0;
  // Leading characters that would be stored as line feeds are passed over here, so neither
  // CanScramble nor the loop below objects to them.
  if (first_in_file) {
    while (from < text.size() && static_cast<unsigned char>(text[from]) == key - LineFeed) ++from;
  }
  if (CanScramble(text.substr(from), key)) return std::nullopt;
  for (std::size_t i = from; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    // A character is stored as key minus its code. With key 100, code 90 becomes 10, a line feed,
    // and is refused only at the start of a line; code 87 becomes 13, a carriage return, and is
    // refused anywhere; code 101 would fall below 0.
    const int stored = key - code;
    const bool line_feed_first = i == 0 && stored == LineFeed;
    if (code <= key && stored != CarriageReturn && stored != EndOfFileMark && !line_feed_first)
      continue;
    const std::string shown = "character " + std::to_string(code) + " (at column " +
                              std::to_string(i + 1) + ")";
    // Tested first because stored is negative here and would make no sense in the messages that
    // follow.
    if (code > key)
      return shown + " cannot be stored with the scramble constant " + std::to_string(key) +
             ", which stores only codes up to " + std::to_string(key);
    if (line_feed_first)
      return shown + " cannot begin a line with the scramble constant " + std::to_string(key) +
             ": it would be stored as a line feed";
    return shown + " cannot be stored with the scramble constant " + std::to_string(key) +
           ": it would be stored as byte " + std::to_string(stored) +
           (stored == CarriageReturn ? ", a line end" : ", the end-of-file mark");
  }
  // Keeps a refusal by CanScramble from being lost when the loop finds no character to blame.
  return "the line cannot be stored with the scramble constant " + std::to_string(key);
}

// Problems are gathered in errors while the bytes are being built, so a caller has to look at
// errors before using the bytes.
PackResult PackDatabase(const DatabaseImage& image, std::uint8_t key) {
  PackResult result;
  const LineAddress last{Section::kIntro, 0, IntroLineCount};
  const auto error = [&](const ImageLine& line, const LineAddress& address, std::string message) {
    result.errors.push_back(Diagnostic{Diagnostic::Severity::kError, line.source_line,
                                       DescribeLine(image, address), std::move(message)});
  };
  ForEachLine(image, [&](const ImageLine& line, const LineAddress& address) {
    const bool first = address.section == Section::kHeader;
    const bool is_last = address.section == last.section && address.line == last.line;
    if (auto reason = UnstorableReason(line.text, key, first)) error(line, address, *reason);
    const ImageSlot* slot = FindSlot(image, address.section, address.slot);
    // The reader decides by the first line whether a slot is empty. Taking this one for a marker,
    // it would read the record's second line as the first line of the next slot.
    if (slot && slot->used && address.line == 1 && line.text == EmptySlotMarker)
      error(line, address,
            "a first field of '*' would read as an empty slot and shift every line after it");
    // The splitter counts line feeds only after a carriage return; without one they would be read
    // as part of a line.
    if (!line.end.carriage_return && line.end.line_feeds > 0)
      error(line, address, "a line end of line feeds needs a CR before them");
    if (!line.end.carriage_return && !is_last)
      error(line, address, "only the last line of the file may go without a line end");
    if (!line.end.carriage_return && is_last) {
      // With nothing stored and no line end, the reader is already at the end when it comes to
      // this line and reports it as absent.
      if (line.text.empty())
        error(line, address, "the last line is empty, so it needs a line end to be read at all");
      if (!image.tail.empty() && static_cast<unsigned char>(image.tail[0]) != EndOfFileMark)
        error(line, address,
              "without a line end the tail must begin with byte 1A, or it joins the last line");
    }
    // The text is encoded as a one-line database and stripped of its standard line end, because
    // the line's own end, which may differ, is written next.
    std::string stored = EncodeDatabase({line.text}, key);
    stored.resize(stored.size() - 2);  // the CR LF that EncodeDatabase adds
    result.bytes += stored;
    if (line.end.carriage_return) result.bytes.push_back(static_cast<char>(CarriageReturn));
    // A negative count is raised to 0, since converting it to an unsigned size would ask for an
    // enormous string.
    result.bytes.append(static_cast<std::size_t>(std::max(line.end.line_feeds, 0)),
                        static_cast<char>(LineFeed));
  });
  result.bytes += image.tail;
  return result;
}

// The lines are still scrambled, and they are views into bytes, which must outlive them.
std::vector<std::string_view> SplitStoredLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  LineSplitter splitter(bytes);
  LineEnd end;
  while (!splitter.AtEnd()) lines.push_back(splitter.Next(end));
  return lines;
}

UnpackResult UnpackDatabase(std::string_view bytes, std::uint8_t key) {
  UnpackResult result;
  DatabaseImage image;
  image.key = key;
  LineSplitter splitter(bytes);
  int file_line = 0;
  std::string failure;
  // Reads the next line into its field, or sets failure and returns false. The callers stop at the
  // first false, so failure keeps the first problem found.
  const auto read = [&](ImageLine& line) {
    ++file_line;
    if (splitter.AtEnd()) {
      failure = "the file ends before line " + std::to_string(file_line) + ", which it must hold";
      return false;
    }
    const std::string_view stored = splitter.Next(line.end);
    if (stored.size() > MaxDatabaseLine) {
      failure = "line " + std::to_string(file_line) + " is longer than " +
                std::to_string(MaxDatabaseLine) + " characters";
      return false;
    }
    line.text.clear();
    for (char c : stored) {
      const int character = Unscramble(static_cast<unsigned char>(c), key);
      // A negative result marks a byte above the key, which no character could have produced: with
      // key 100, byte 101 is refused.
      if (character < 0) {
        failure = "line " + std::to_string(file_line) + " holds the byte " +
                  std::to_string(static_cast<unsigned char>(c)) +
                  ", above the scramble constant " + std::to_string(key);
        return false;
      }
      line.text.push_back(static_cast<char>(character));
    }
    return true;
  };
  const auto read_table = [&](auto& table, Section section) {
    for (std::size_t s = 1; s < table.size(); ++s) {
      ImageSlot& slot = table[s];
      // Read into a temporary because its text decides where it belongs: the marker of an empty
      // slot or field 1 of a used one.
      ImageLine first;
      if (!read(first)) return false;
      if (first.text == EmptySlotMarker) {
        slot.marker = first;
        continue;
      }
      slot.used = true;
      slot.fields[1] = first;
      for (int k = 2; k <= RecordLines(section); ++k)
        if (!read(slot.fields[static_cast<std::size_t>(k)])) return false;
    }
    return true;
  };
  // The chain stops at the first failure, so no later section is read from a wrong position; the
  // loops below test complete for the same reason.
  bool complete = read(image.header) && read_table(image.places, Section::kPlace) &&
                  read_table(image.objects, Section::kObject) &&
                  read_table(image.rules, Section::kRule);
  for (int k = 1; complete && k <= FinaleLineCount; ++k)
    complete = read(image.finale[static_cast<std::size_t>(k)]);
  for (int k = 1; complete && k <= IntroLineCount; ++k)
    complete = read(image.intro[static_cast<std::size_t>(k)]);
  // A partly filled image is dropped: the result then holds the error and no image.
  if (!complete) {
    result.error = failure;
    return result;
  }
  // Keeps whatever follows the last intro line, including an end-of-file mark, for PackDatabase to
  // append unchanged.
  image.tail = std::string(splitter.Rest());
  result.image = std::move(image);
  return result;
}

}  // namespace fablemoor::authoring
