/*
 * Turns a description of an adventure, built up slot by slot, into the lines of a database file
 * and puts them on disk. The builder calls fill maps keyed by slot number and hand back references
 * for further chained settings; Lines then walks the file layout and asks those maps for the text
 * at each address. Write encodes the lines with a key, and Load sends the result through the real
 * loader by way of a temporary directory.
 */
#include "test_adventure.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "database/adventure_loader.h"
#include "database/scramble.h"
#include "model/adventure_model.h"

namespace fablemoor::testing {

PlaceSpec& PlaceSpec::Long(std::vector<std::string> lines) {
  const std::size_t first = Index(PlaceLine::kLong1);
  // Lines past kLong5 are dropped, and a shorter list leaves the remaining long lines as they
  // were.
  for (std::size_t i = 0; i < lines.size() && first + i <= Index(PlaceLine::kLong5); ++i)
    text[first + i] = std::move(lines[i]);
  return *this;
}

PlaceSpec& PlaceSpec::Exit(int direction, std::string to, std::string rule, std::string value) {
  // The order destination, rule, value matters: Lines picks among the three by position. A second
  // call for the same direction replaces the first.
  exits[direction] = {std::move(to), std::move(rule), std::move(value)};
  return *this;
}

PlaceSpec& PlaceSpec::Hints(std::string first, std::string second) {
  text[Index(PlaceLine::kHint1)] = std::move(first);
  text[Index(PlaceLine::kHint2)] = std::move(second);
  return *this;
}

RecordSpec& RecordSpec::Field(ObjectLine line, std::string value) {
  return Field(fablemoor::Line(line), std::move(value));
}

RecordSpec& RecordSpec::Field(RuleLine line, std::string value) {
  return Field(fablemoor::Line(line), std::move(value));
}

PlaceSpec& PlaceSpec::Line(int k, std::string value) {
  text[static_cast<std::size_t>(k)] = std::move(value);
  return *this;
}

RecordSpec& RecordSpec::Field(int k, std::string value) {
  // The vector has to be sized before this, as Object and Rule do; at() throws for an index
  // outside it.
  fields.at(static_cast<std::size_t>(k)) = std::move(value);
  return *this;
}

TestAdventure::TestAdventure() {
  finale_[Index(FinaleField::kPlace)] = "0";
}

PlaceSpec& TestAdventure::Place(int p, std::string short_text, std::vector<std::string> long_text) {
  // Naming a place again returns the same entry with its exits, hints and flags kept. The
  // reference stays valid while more places are added, since a std::map does not move its
  // elements.
  PlaceSpec& place = places_[p];
  place.text[1] = std::move(short_text);
  place.Long(std::move(long_text));
  return place;
}

RecordSpec& TestAdventure::Object(int o, std::string description, std::string noun,
                                  std::string place) {
  RecordSpec& object = objects_[o];
  // Unlike Place, naming an object again clears what was set before. The extra element leaves
  // index 0 unused, so that field numbers serve as indexes.
  object.fields.assign(ObjectFields + 1, "");
  object.Field(ObjectLine::kDescription, std::move(description));
  object.Field(ObjectLine::kNoun, std::move(noun));
  object.Field(ObjectLine::kPlace, std::move(place));
  object.Field(ObjectLine::kAppearRule, "0");
  return object;
}

RecordSpec& TestAdventure::Rule(int r, std::string place, std::string second_place) {
  RecordSpec& rule = rules_[r];
  rule.fields.assign(RuleFields + 1, "");
  rule.Field(RuleLine::kNote, "rule " + std::to_string(r));
  rule.Field(RuleLine::kPlace, std::move(place));
  rule.Field(RuleLine::kPlace2, std::move(second_place));
  return rule;
}

void TestAdventure::Finale(std::string place, std::string object, std::string rule,
                           std::vector<std::string> text) {
  finale_[Index(FinaleField::kPlace)] = std::move(place);
  finale_[Index(FinaleField::kObject)] = std::move(object);
  finale_[Index(FinaleField::kRule)] = std::move(rule);
  const std::size_t first_text = Index(FinaleField::kText);
  for (std::size_t i = 0; i < text.size() && first_text + i < finale_.size(); ++i)
    finale_[first_text + i] = std::move(text[i]);
}

void TestAdventure::Intro(std::vector<std::string> lines) {
  // Index 0 stays unused here too, so the first line lands at 1; lines beyond IntroLineCount are
  // dropped.
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(IntroLineCount); ++i)
    intro_[1 + i] = std::move(lines[i]);
}

std::vector<std::string> TestAdventure::Lines() const {
  std::vector<std::string> lines;
  const auto record = [](const std::map<int, RecordSpec>& records, int slot) {
    const auto found = records.find(slot);
    return found == records.end() ? nullptr : &found->second;
  };
  // The walk decides the order of sections, slots and lines; the callback adds exactly one line
  // for each address it is given, and its answer tells the walk whether the slot is empty.
  WalkDatabase([&](const LineAddress& at) {
    const auto k = static_cast<std::size_t>(at.line);
    const RecordSpec* slot_record = nullptr;
    switch (at.section) {
      case Section::kHeader:
        lines.push_back(header_);
        return WalkStep::kNext;
      case Section::kFinale:
        lines.push_back(finale_[k]);
        return WalkStep::kNext;
      case Section::kIntro:
        lines.push_back(intro_[k]);
        return WalkStep::kNext;
      case Section::kPlace: {
        const auto place = places_.find(at.slot);
        // Leaves slot_record null, so an undescribed place gets the same marker below as an
        // undescribed object or rule.
        if (place == places_.end()) break;
        if (at.line < Line(PlaceLine::kFirstExit)) {
          lines.push_back(place->second.text[k]);
        } else {
          // Exits take three lines per direction. With from_first 4, 4 / 3 + 1 gives direction 2
          // and 4 % 3 gives element 1, its rule. A direction that was not set reads "0" on all
          // three lines.
          const int from_first = at.line - Line(PlaceLine::kFirstExit);
          const auto exit = place->second.exits.find(from_first / 3 + 1);
          lines.push_back(exit == place->second.exits.end()
                              ? "0"
                              : exit->second[static_cast<std::size_t>(from_first % 3)]);
        }
        return WalkStep::kNext;
      }
      case Section::kObject:
        slot_record = record(objects_, at.slot);
        break;
      case Section::kRule:
        slot_record = record(rules_, at.slot);
        break;
    }
    if (slot_record == nullptr) {
      lines.emplace_back(EmptySlotMarker);
      return WalkStep::kEmptySlot;
    }
    lines.push_back(slot_record->fields[k]);
    return WalkStep::kNext;
  });
  return lines;
}

std::string TestAdventure::Write(const std::string& directory, const std::string& name,
                                 std::uint8_t key) const {
  const std::string base = directory + "/" + name;
  WriteFile(base + ".ADV", EncodeDatabase(Lines(), key));
  return base;
}

std::unique_ptr<const Adventure> TestAdventure::Load() const {
  TempDirectory directory;
  // Write uses its own default key here, which has to equal DefaultScrambleKey for the loader to
  // read the file. The directory is removed only after the return value has been made.
  return LoadAdventureDatabase(Write(directory.Path()) + ".ADV", DefaultScrambleKey);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open as well, because writing to a stream that did not open leaves it in a
  // failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

std::string JoinedLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fablemoor-test-XXXXXX").string();
  // mkdtemp creates the directory and overwrites the X's in the buffer, so the path is copied only
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Entries cannot be removed from a directory its owner may not write, so the rights come back
  // first. Both calls take an error code, which keeps file system errors from being thrown out of
  // the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace fablemoor::testing
