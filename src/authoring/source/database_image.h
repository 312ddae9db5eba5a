// An adventure database as its exact lines: every field's text as stored, the
// line end each line had in the file and the bytes after the last line read.
// Packing an image and unpacking the bytes give each other back exactly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/stored_lines.h"
#include "model/adventure_model.h"

namespace fablemoor::authoring {

struct ImageLine {
  std::string text;
  LineEnd end;
  int source_line = 0;  // where the source gave it, 0 when it did not
};

// One place, object or rule slot.
struct ImageSlot {
  bool used = false;
  ImageLine marker{"*", LineEnd{}, 0};  // the only line of an empty slot
  std::vector<ImageLine> fields;        // a used slot: fields 1..N at index 1..N
  std::string name;                     // the symbolic name a source gave it
  int source_line = 0;                  // where a source declared it
};

struct DatabaseImage {
  std::optional<std::uint8_t> key;  // the scramble constant a source asks for
  ImageLine header;
  std::array<ImageSlot, PlaceCount + 1> places;
  std::array<ImageSlot, ObjectCount + 1> objects;
  std::array<ImageSlot, RuleCount + 1> rules;
  std::array<ImageLine, FinaleLineCount + 1> finale;  // 1..11
  std::array<ImageLine, IntroLineCount + 1> intro;    // 1..20
  int finale_source_line = 0;
  int intro_source_line = 0;
  std::string tail;  // raw bytes after the last line, never read by the player

  // An empty image: every slot empty, every line empty with the usual line end.
  DatabaseImage();

  // The text of a used slot's field, or an empty text for an empty slot.
  const std::string& PlaceLine(int p, int k) const;
  const std::string& ObjectLine(int o, int k) const;
  const std::string& RuleLine(int r, int k) const;
};

// The slot of a place, object or rule, or nullptr when `slot` names none.
ImageSlot* FindSlot(DatabaseImage& image, Section section, int slot);
const ImageSlot* FindSlot(const DatabaseImage& image, Section section, int slot);

// The line at `address`, as the file holds it: an empty slot is its marker.
const ImageLine& LineAt(const DatabaseImage& image, const LineAddress& address);

// Visits every line of the database in file order.
void ForEachLine(const DatabaseImage& image,
                 const std::function<void(const ImageLine&, const LineAddress&)>& visit);
void ForEachLine(DatabaseImage& image,
                 const std::function<void(ImageLine&, const LineAddress&)>& visit);

// What a field's symbolic names in a source stand for.
enum class Reference { kNone, kPlace, kObject, kRule };

// A field as the source format names it: the lines it fills, one per
// occurrence in the source.
struct FieldSpec {
  std::string_view name;
  int first_line;
  int count;
  Reference reference = Reference::kNone;
};

// The named fields of a record of the section, in record order; the exits of
// a place, written by direction, are not among them.
std::span<const FieldSpec> FieldsOf(Section section);

// The name of a record line as the source format writes it ("short", "north").
std::string FieldName(Section section, int line);
// "place 5 (cellar), north" or "finale, text": where a line lies, for messages.
std::string DescribeLine(const DatabaseImage& image, const LineAddress& address);
std::string DescribeSlot(const DatabaseImage& image, Section section, int slot);
std::string_view SectionWord(Section section);

// A message about an image or a source, with where it points.
struct Diagnostic {
  enum class Severity { kWarning, kError };
  Severity severity = Severity::kError;
  int source_line = 0;  // 0 when there is no source line
  std::string where;    // the record and field, when known
  std::string message;
};

// A line's text cannot be stored with `key`: the reason, or nothing when it can.
// `first_in_file`: the header, the one line that no line end precedes.
std::optional<std::string> UnstorableReason(std::string_view text, std::uint8_t key,
                                            bool first_in_file);

struct PackResult {
  std::string bytes;
  std::vector<Diagnostic> errors;  // the bytes are only valid when there are none
};
// The database file for the image, scrambled with `key`.
PackResult PackDatabase(const DatabaseImage& image, std::uint8_t key);

struct UnpackResult {
  std::optional<DatabaseImage> image;
  std::string error;  // why the bytes are no database for this key
};
// Reads the bytes as the player's loader does, keeping every line end and the
// tail. Fails where the loader fails for a file's structure (too short, a line
// longer than 255 characters, a byte above the key); numbers are not read.
UnpackResult UnpackDatabase(std::string_view bytes, std::uint8_t key);

}  // namespace fablemoor::authoring
