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
  for (std::size_t i = 0; i < lines.size() && i < 5; ++i) text[2 + i] = std::move(lines[i]);
  return *this;
}

PlaceSpec& PlaceSpec::Exit(int direction, std::string to, std::string rule, std::string value) {
  exits[direction] = {std::move(to), std::move(rule), std::move(value)};
  return *this;
}

PlaceSpec& PlaceSpec::Hints(std::string first, std::string second) {
  text[7] = std::move(first);
  text[8] = std::move(second);
  return *this;
}

PlaceSpec& PlaceSpec::Line(int k, std::string value) {
  text[static_cast<std::size_t>(k)] = std::move(value);
  return *this;
}

RecordSpec& RecordSpec::Field(int k, std::string value) {
  fields.at(static_cast<std::size_t>(k)) = std::move(value);
  return *this;
}

TestAdventure::TestAdventure() { finale_[1] = "0"; }

PlaceSpec& TestAdventure::Place(int p, std::string short_text, std::vector<std::string> long_text) {
  PlaceSpec& place = places_[p];
  place.text[1] = std::move(short_text);
  place.Long(std::move(long_text));
  return place;
}

RecordSpec& TestAdventure::Object(int o, std::string description, std::string noun,
                                  std::string place) {
  RecordSpec& object = objects_[o];
  object.fields.assign(ObjectFields + 1, "");
  object.fields[1] = std::move(description);
  object.fields[2] = std::move(noun);
  object.fields[5] = std::move(place);
  object.fields[6] = "0";
  return object;
}

RecordSpec& TestAdventure::Rule(int r, std::string place, std::string second_place) {
  RecordSpec& rule = rules_[r];
  rule.fields.assign(RuleFields + 1, "");
  rule.fields[1] = "rule " + std::to_string(r);
  rule.fields[2] = std::move(place);
  rule.fields[3] = std::move(second_place);
  return rule;
}

void TestAdventure::Finale(std::string place, std::string object, std::string rule,
                           std::vector<std::string> text) {
  finale_[1] = std::move(place);
  finale_[2] = std::move(object);
  finale_[3] = std::move(rule);
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) finale_[4 + i] = std::move(text[i]);
}

void TestAdventure::Intro(std::vector<std::string> lines) {
  for (std::size_t i = 0; i < lines.size() && i < 20; ++i) intro_[1 + i] = std::move(lines[i]);
}

std::vector<std::string> TestAdventure::Lines() const {
  std::vector<std::string> lines{header_};
  for (int p = 1; p <= PlaceCount; ++p) {
    const auto found = places_.find(p);
    if (found == places_.end()) {
      lines.emplace_back("*");
      continue;
    }
    for (int k = 1; k <= 10; ++k) lines.push_back(found->second.text[static_cast<std::size_t>(k)]);
    for (int d = 1; d <= DirectionCount; ++d) {
      const auto exit = found->second.exits.find(d);
      for (int i = 0; i < 3; ++i)
        lines.push_back(exit == found->second.exits.end() ? "0" : exit->second[i]);
    }
  }
  const auto add_records = [&lines](const std::map<int, RecordSpec>& records, int count) {
    for (int slot = 1; slot <= count; ++slot) {
      const auto found = records.find(slot);
      if (found == records.end()) {
        lines.emplace_back("*");
        continue;
      }
      lines.insert(lines.end(), found->second.fields.begin() + 1, found->second.fields.end());
    }
  };
  add_records(objects_, ObjectCount);
  add_records(rules_, RuleCount);
  lines.insert(lines.end(), finale_.begin() + 1, finale_.end());
  lines.insert(lines.end(), intro_.begin() + 1, intro_.end());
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
  return LoadAdventureDatabase(Write(directory.Path()) + ".ADV", DefaultScrambleKey);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fablemoor-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace fablemoor::testing
