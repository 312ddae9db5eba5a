/*
 * Turns the bytes of a database file into an image of its lines and back, and names records and
 * fields for messages. Unpacking and packing both follow the line order that WalkDatabase gives
 * and leave an empty slot after its marker, so they agree on which record a file line belongs to.
 * Unpacking splits off a line with its line end, unscrambles it and moves it into place; packing
 * checks a line, scrambles its text and appends its own line end. The field tables serve both the
 * messages and the source format.
 */
#include "authoring/source/database_image.h"

#include "database/adventure_loader.h"
#include "database/scramble.h"
#include "database/scrambled_reader.h"
#include "model/conversions.h"

namespace fablemoor::authoring {

namespace {

// The line accessors return references, so their empty answer must be an object that outlives the
// call.
const std::string kEmptyText;

// The fields of each record as the source format names them.
constexpr FieldSpec kPlaceFields[] = {{"short", Line(PlaceLine::kShort), 1},
                                      {"long", Line(PlaceLine::kLong1), 5},
                                      {"hint", Line(PlaceLine::kHint1), 2},
                                      {"dark", Line(PlaceLine::kDark), 1},
                                      {"deadly", Line(PlaceLine::kDeadly), 1}};
// An entry holds the name, the first record line, how many lines the field may fill and what kind
// of record its names refer to. Where the last part is left out, the reference is kNone and the
// text is stored as written.
constexpr FieldSpec kObjectFields[] = {
    {"description", Line(ObjectLine::kDescription), 1},
    {"noun", Line(ObjectLine::kNoun), 1},
    {"examine", Line(ObjectLine::kExamine1), 2},
    {"place", Line(ObjectLine::kPlace), 1, Reference::kPlace},
    {"appear-rule", Line(ObjectLine::kAppearRule), 1, Reference::kRule},
    {"link-place", Line(ObjectLine::kLinkPlace), 1, Reference::kPlace},
    {"link-rule", Line(ObjectLine::kLinkRule), 1, Reference::kRule},
    {"link-sense", Line(ObjectLine::kLinkSense), 1},
    {"kind", Line(ObjectLine::kKind), 1},
    {"verb", Line(ObjectLine::kVerb), 1},
    {"verb-reply", Line(ObjectLine::kVerbReply1), 2}};
constexpr FieldSpec kRuleFields[] = {
    {"note", Line(RuleLine::kNote), 1},
    {"place", Line(RuleLine::kPlace), 1, Reference::kPlace},
    {"place2", Line(RuleLine::kPlace2), 1, Reference::kPlace},
    {"on-text", Line(RuleLine::kOnText1), 2},
    {"off-text", Line(RuleLine::kOffText1), 2},
    {"verb", Line(RuleLine::kVerb), 1},
    {"noun", Line(RuleLine::kNoun), 1},
    {"needs", Line(RuleLine::kNeeds), 1, Reference::kObject},
    {"needs2", Line(RuleLine::kNeeds2), 1, Reference::kObject},
    {"result", Line(RuleLine::kResult), 1, Reference::kObject},
    {"reply", Line(RuleLine::kReply1), 2},
    {"refusal", Line(RuleLine::kRefusal1), 2},
    {"undo-verb", Line(RuleLine::kUndoVerb), 1},
    {"undo-noun", Line(RuleLine::kUndoNoun), 1},
    {"undo-needs", Line(RuleLine::kUndoNeeds), 1, Reference::kObject},
    {"undo-needs2", Line(RuleLine::kUndoNeeds2), 1, Reference::kObject},
    {"undo-result", Line(RuleLine::kUndoResult), 1, Reference::kObject},
    {"undo-reply", Line(RuleLine::kUndoReply1), 2},
    {"undo-refusal", Line(RuleLine::kUndoRefusal1), 2}};
constexpr FieldSpec kFinaleFields[] = {
    {"place", Line(FinaleField::kPlace), 1, Reference::kPlace},
    {"object", Line(FinaleField::kObject), 1, Reference::kObject},
    {"rule", Line(FinaleField::kRule), 1, Reference::kRule},
    {"text", Line(FinaleField::kText), 8}};
constexpr FieldSpec kIntroFields[] = {{"text", 1, IntroLineCount}};

// Sizes each slot's fields to one more than the record's line count, so that line k sits at index
// k and index 0 stays unused. With the full size set here, the readers can write fields[k] without
// growing the vector.
void InitSlots(auto& table, int lines) {
  for (ImageSlot& slot : table) {
    slot.used = false;
    slot.fields.assign(static_cast<std::size_t>(lines) + 1, ImageLine{});
  }
}

const std::string& SlotLine(const ImageSlot& slot, int k) {
  // The used flag is tested as well as the bounds because an empty slot has a full set of fields
  // too; their texts do not count while the slot holds just its marker.
  if (!slot.used || k < 1 || k >= static_cast<int>(slot.fields.size())) return kEmptyText;
  return slot.fields[static_cast<std::size_t>(k)].text;
}

// Image may be const or not, so one walk serves both ForEachLine overloads and the visitor gets
// its line with the same constness.
template <typename Image, typename Visit>
void VisitLines(Image& image, const Visit& visit) {
  WalkDatabase([&](const LineAddress& at) {
    const auto k = static_cast<std::size_t>(at.line);
    switch (at.section) {
      case Section::kHeader:
        visit(image.header, at);
        break;
      case Section::kFinale:
        visit(image.finale[k], at);
        break;
      case Section::kIntro:
        visit(image.intro[k], at);
        break;
      case Section::kPlace:
      case Section::kObject:
      case Section::kRule: {
        auto& slot = *FindSlot(image, at.section, at.slot);
        // An empty slot takes a single line in the file. Its marker is visited in place of field
        // 1, and kEmptySlot tells the walk to go on with the next slot instead of the remaining
        // fields.
        if (!slot.used) {
          visit(slot.marker, at);
          return WalkStep::kEmptySlot;
        }
        visit(slot.fields[k], at);
        break;
      }
    }
    return WalkStep::kNext;
  });
}

std::string LowerDirection(int d) {
  return LowerCase(DirectionName[static_cast<std::size_t>(d)]);
}

}  // namespace

DatabaseImage::DatabaseImage() {
  InitSlots(places, PlaceLines);
  InitSlots(objects, ObjectFields);
  InitSlots(rules, RuleFields);
}

// Gives an empty text both for a number that names no slot and for a slot that is not in use;
// ObjectLine and RuleLine do the same.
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

// The spans view tables with static storage, so callers may keep them. The header has no named
// fields and gives an empty span, which makes a loop over its fields do nothing.
std::span<const FieldSpec> FieldsOf(Section section) {
  switch (section) {
    case Section::kPlace:
      return kPlaceFields;
    case Section::kObject:
      return kObjectFields;
    case Section::kRule:
      return kRuleFields;
    case Section::kFinale:
      return kFinaleFields;
    case Section::kIntro:
      return kIntroFields;
    case Section::kHeader:
      return {};
  }
  return {};
}

// The header, finale and introduction have no slots and give nullptr whatever the number.
// DescribeSlot and PackDatabase rely on this to tell records from the other sections.
ImageSlot* FindSlot(DatabaseImage& image, Section section, int slot) {
  switch (section) {
    case Section::kPlace:
      return SlotOrNull(image.places, slot);
    case Section::kObject:
      return SlotOrNull(image.objects, slot);
    case Section::kRule:
      return SlotOrNull(image.rules, slot);
    case Section::kHeader:
    case Section::kFinale:
    case Section::kIntro:
      return nullptr;
  }
  return nullptr;
}

// The mutable overload looks a slot up and changes nothing, and the return type makes the result
// const again, so the image is not modified through this cast.
const ImageSlot* FindSlot(const DatabaseImage& image, Section section, int slot) {
  return FindSlot(const_cast<DatabaseImage&>(image), section, slot);
}

// The address must be one that a walk over this image could produce: neither the array index nor
// the slot pointer is checked. For an empty slot the line number is ignored.
const ImageLine& LineAt(const DatabaseImage& image, const LineAddress& address) {
  switch (address.section) {
    case Section::kHeader:
      return image.header;
    case Section::kFinale:
      return image.finale[static_cast<std::size_t>(address.line)];
    case Section::kIntro:
      return image.intro[static_cast<std::size_t>(address.line)];
    default: {
      const ImageSlot& slot = *FindSlot(image, address.section, address.slot);
      return slot.used ? slot.fields[static_cast<std::size_t>(address.line)] : slot.marker;
    }
  }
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
    case Section::kHeader:
      return "header";
    case Section::kPlace:
      return "place";
    case Section::kObject:
      return "object";
    case Section::kRule:
      return "rule";
    case Section::kFinale:
      return "finale";
    case Section::kIntro:
      return "intro";
  }
  return "";
}

// Looks for an exit first, since exits are not in the field tables, and then for the field whose
// range of lines holds this one. A line that belongs to neither gives an empty name.
std::string FieldName(Section section, int line) {
  if (section == Section::kHeader) return "header";
  if (section == Section::kPlace && line >= Line(PlaceLine::kFirstExit) && line <= PlaceLines) {
    static const char* const kParts[] = {"destination", "rule", "value"};
    // Each direction takes three lines in a row. An offset of 4 from the first exit line gives
    // direction 4 / 3 + 1 = 2 and part 4 % 3 = 1, the rule of the second direction.
    const int from_first = line - Line(PlaceLine::kFirstExit);
    return LowerDirection(from_first / 3 + 1) + " " + kParts[from_first % 3];
  }
  for (const FieldSpec& field : FieldsOf(section))
    if (line >= field.first_line && line < field.first_line + field.count)
      return std::string(field.name);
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
  // An empty slot has one line in the file, so a field name would mislead; the marker is named
  // instead.
  const ImageSlot* slot = FindSlot(image, address.section, address.slot);
  if (slot && !slot->used) return text + ", empty-slot marker";
  return text + ", line " + std::to_string(address.line) + " (" +
         FieldName(address.section, address.line) + ")";
}

std::optional<std::string> UnstorableReason(std::string_view text, std::uint8_t key,
                                            bool first_in_file) {
  // A character is stored as the key minus its code, so what can be stored depends on the key.
  // With key 100, 'Z' (90) would become byte 10, a line feed, and 'W' (87) byte 13, a carriage
  // return, while 'e' (101) has no stored form at all.
  if (text.size() > MaxDatabaseLine)
    return "the line is " + std::to_string(text.size()) +
           " characters long; the player reads at most " + std::to_string(MaxDatabaseLine);
  // Only the very first line of the file may begin with the stored byte 10:
  // after a line end the player skips it as a line feed.
  std::size_t from = 0;
  if (first_in_file) {
    while (from < text.size() && static_cast<unsigned char>(text[from]) == key - LineFeed) ++from;
  }
  // CanScramble makes the decision; the loop below only looks for the first character to blame.
  if (CanScramble(text.substr(from), key)) return std::nullopt;
  // The index counts from the start of the full text, not of the part checked, so the reported
  // column matches the line as written.
  for (std::size_t i = from; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    const int stored = key - code;
    const bool line_feed_first = i == 0 && stored == LineFeed;
    if (code <= key && stored != CarriageReturn && stored != EndOfFileMark && !line_feed_first)
      continue;
    const std::string shown =
        "character " + std::to_string(code) + " (at column " + std::to_string(i + 1) + ")";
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
  // Reached when the loop blames no character, so a refusal by CanScramble still comes back with a
  // reason.
  return "the line cannot be stored with the scramble constant " + std::to_string(key);
}

// Checks and encodes in one walk. A line with an error is encoded all the same and the walk goes
// on, so that one call reports the faults of the whole image; the caller must look at the errors
// before using the bytes.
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
    if (slot && slot->used && address.line == 1 && line.text == EmptySlotMarker)
      error(line, address,
            "a first field of '*' would read as an empty slot and shift every line after it");
    if (!line.end.carriage_return && line.end.line_feeds > 0)
      error(line, address, "a line end of line feeds needs a CR before them");
    if (!line.end.carriage_return && !is_last)
      error(line, address, "only the last line of the file may go without a line end");
    // A last line without a line end runs up to the end-of-file mark or the end of the bytes. An
    // empty one would leave nothing to read, and a tail that begins with another byte would be
    // taken as more of its text.
    if (!line.end.carriage_return && is_last) {
      if (line.text.empty())
        error(line, address, "the last line is empty, so it needs a line end to be read at all");
      if (!image.tail.empty() && static_cast<unsigned char>(image.tail[0]) != EndOfFileMark)
        error(line, address,
              "without a line end the tail must begin with byte 1A, or it joins the last line");
    }
    // Encodes the line on its own so that its recorded line end can replace the usual one: a CR
    // with two line feeds must come out as bytes 13, 10, 10.
    std::string stored = EncodeDatabase({line.text}, key);
    stored.resize(stored.size() - 2);  // the CR LF that EncodeDatabase adds
    result.bytes += stored;
    // Line ends are written unscrambled, since the reader splits the file into lines before it
    // unscrambles their text.
    if (line.end.carriage_return) result.bytes.push_back(static_cast<char>(CarriageReturn));
    // A negative count would turn into a huge size in the cast, so it is taken as zero.
    result.bytes.append(static_cast<std::size_t>(std::max(line.end.line_feeds, 0)),
                        static_cast<char>(LineFeed));
  });
  result.bytes += image.tail;
  return result;
}

// Builds the image aside and hands it over after the complete walk, so a result holds either an
// image or an error and never a half-read database.
UnpackResult UnpackDatabase(std::string_view bytes, std::uint8_t key) {
  UnpackResult result;
  DatabaseImage image;
  image.key = key;
  StoredLineSplitter splitter(bytes);
  // Counts lines of the file, not fields: an empty slot adds one line, a used slot a full record.
  int file_line = 0;
  std::string failure;
  // Reads the next file line into `line`, with its line end. On failure it puts the reason in
  // `failure` and returns false, and the walk then stops.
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
      // A stored byte above the key has no character, since the subtraction would go below zero:
      // with key 100, byte 120 is refused and byte 35 gives 65, 'A'.
      const int character = Unscramble(static_cast<unsigned char>(c), key);
      if (character < 0) {
        failure = "line " + std::to_string(file_line) + " holds the byte " +
                  std::to_string(static_cast<unsigned char>(c)) + ", above the scramble constant " +
                  std::to_string(key);
        return false;
      }
      line.text.push_back(static_cast<char>(character));
    }
    return true;
  };
  // What a line means follows from its position alone, so exactly one line is read per address,
  // and nothing after a failed read could be placed.
  const bool complete = WalkDatabase([&](const LineAddress& at) {
    ImageLine line;
    if (!read(line)) return WalkStep::kStop;
    const auto k = static_cast<std::size_t>(at.line);
    switch (at.section) {
      case Section::kHeader:
        image.header = std::move(line);
        break;
      case Section::kFinale:
        image.finale[k] = std::move(line);
        break;
      case Section::kIntro:
        image.intro[k] = std::move(line);
        break;
      case Section::kPlace:
      case Section::kObject:
      case Section::kRule: {
        ImageSlot& slot = *FindSlot(image, at.section, at.slot);
        if (at.line == 1 && line.text == EmptySlotMarker) {
          slot.marker = std::move(line);
          return WalkStep::kEmptySlot;
        }
        slot.used = true;
        slot.fields[k] = std::move(line);
        break;
      }
    }
    return WalkStep::kNext;
  });
  if (!complete) {
    result.error = failure;
    return result;
  }
  // Must come after the walk: what the splitter has left then is the part of the file behind the
  // last line.
  image.tail = std::string(splitter.Rest());
  result.image = std::move(image);
  return result;
}

}  // namespace fablemoor::authoring
