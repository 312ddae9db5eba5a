// Builds small adventure databases for tests from a compact description and
// writes them scrambled, as an author's tool would.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/record_layout.h"

namespace fablemoor {
struct Adventure;
}

namespace fablemoor::testing {

struct PlaceSpec {
  std::array<std::string, fablemoor::Line(PlaceLine::kFirstExit)>
      text;                                         // lines 1..10, by PlaceLine
  std::map<int, std::array<std::string, 3>> exits;  // direction -> destination, rule, value

  PlaceSpec& Long(std::vector<std::string> lines);
  PlaceSpec& Exit(int direction, int to) { return Exit(direction, std::to_string(to), "0", "0"); }
  PlaceSpec& Exit(int direction, std::string to, std::string rule, std::string value);
  PlaceSpec& Hints(std::string first, std::string second);
  PlaceSpec& Dark(std::string flag = "YES") { return Line(PlaceLine::kDark, std::move(flag)); }
  PlaceSpec& Deadly(std::string flag = "YES") { return Line(PlaceLine::kDeadly, std::move(flag)); }
  PlaceSpec& Line(PlaceLine line, std::string value) {
    return Line(fablemoor::Line(line), std::move(value));
  }
  PlaceSpec& Line(int k, std::string value);
};

struct RecordSpec {
  std::vector<std::string> fields;  // fields 1..N at index 1..N
  RecordSpec& Field(ObjectLine line, std::string value);
  RecordSpec& Field(RuleLine line, std::string value);
  RecordSpec& Field(int k, std::string value);
};

class TestAdventure {
 public:
  TestAdventure();

  // A place with a short description and optional long description lines.
  PlaceSpec& Place(int p, std::string short_text, std::vector<std::string> long_text = {});
  // An object with its description, noun and starting place (field 5).
  RecordSpec& Object(int o, std::string description, std::string noun, std::string place);
  RecordSpec& Object(int o, std::string description, std::string noun, int place) {
    return Object(o, std::move(description), std::move(noun), std::to_string(place));
  }
  // A rule with its two place fields; other fields via Field().
  RecordSpec& Rule(int r, std::string place, std::string second_place = "");
  void Finale(std::string place, std::string object = "0", std::string rule = "0",
              std::vector<std::string> text = {});
  void Intro(std::vector<std::string> lines);
  void Header(std::string header) { header_ = std::move(header); }

  // The unscrambled lines of the database file.
  std::vector<std::string> Lines() const;
  // Writes NAME.ADV into `directory` (scrambled with `key`) and returns the
  // name to give the player (the path without ".ADV").
  std::string Write(const std::string& directory, const std::string& name = "TEST",
                    std::uint8_t key = 250) const;
  // Writes the database into a temporary directory and loads it with the player's loader.
  std::unique_ptr<const Adventure> Load() const;

 private:
  std::string header_ = "test adventure";
  std::map<int, PlaceSpec> places_;
  std::map<int, RecordSpec> objects_;
  std::map<int, RecordSpec> rules_;
  std::array<std::string, FinaleLineCount + 1> finale_;
  std::array<std::string, IntroLineCount + 1> intro_;
};

// Writes raw bytes to a file.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The names of the entries of a directory, to show what a test left there.
std::set<std::string> NamesIn(const std::string& directory);
// The lines, each followed by `end`.
std::string JoinedLines(const std::vector<std::string>& lines, const std::string& end = "\r\n");

// A fresh empty directory for one test, removed with everything in it at the end.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace fablemoor::testing
