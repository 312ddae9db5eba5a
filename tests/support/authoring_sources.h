// Adventures for the tests of the authors' tools: the sources in the tree,
// a small clean source, sources parsed and images packed with every mistake
// reported as a test failure, and databases written as no packer would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/source/database_image.h"
#include "authoring/source/source_format.h"
#include "database/scramble.h"
#include "model/record_layout.h"

namespace fablemoor::testing {

// A file of the source tree, such as "adventures/demo.fab".
inline std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(FABLEMOOR_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string DemoSource() {
  return SourceFile("adventures/demo.fab");
}

// A clean little adventure that each warning case spoils in one way.
inline const std::string kClean =
    "place 1\n  short: start\n  north: 2\n"
    "place 2\n  short: end\n  south: 1\n"
    "object 1\n  noun: lamp\n  place: 1\n"
    "rule 1\n  place: 2\n  verb: wave\n  noun: lamp\n"
    "finale\n  place: 2\n  object: 1\n  rule: 1\n";

// The image of a source that must have no errors.
inline authoring::DatabaseImage Parsed(const std::string& source) {
  authoring::SourceResult result = authoring::ParseAdventureSource(source);
  for (const authoring::Diagnostic& error : result.errors)
    ADD_FAILURE() << "line " << error.source_line << ": " << error.message;
  return std::move(result.image);
}

// The database of an image that must pack without errors.
inline std::string Packed(const authoring::DatabaseImage& image, std::uint8_t key) {
  authoring::PackResult packed = authoring::PackDatabase(image, key);
  for (const authoring::Diagnostic& error : packed.errors)
    ADD_FAILURE() << error.where << ": " << error.message;
  return packed.bytes;
}

// Writes databases as no packer would: every character the constant can
// store, odd numbers, markers that are not markers, line ends of every form
// and bytes after the last line.
class OddDatabase {
 public:
  OddDatabase(unsigned seed, std::uint8_t key) : random_(seed), key_(key) {}

  std::string Bytes() {
    std::string bytes;
    Line(bytes, Text(true), true);
    for (int p = 1; p <= PlaceCount; ++p) Slot(bytes, PlaceLines, true);
    for (int o = 1; o <= ObjectCount; ++o) Slot(bytes, ObjectFields, false);
    for (int r = 1; r <= RuleCount; ++r) Slot(bytes, RuleFields, false);
    for (int k = 1; k < FinaleLineCount + IntroLineCount; ++k) Line(bytes, Text());
    const int ending = Pick(4);
    std::string last = Text();
    if (last.empty()) last = "x";
    if (ending == 0) return bytes + Scrambled(last);  // the file ends there
    if (ending == 1)
      return bytes + Scrambled(last) +
             "\x1A"
             "after";  // byte 26 ends it
    Line(bytes, last);
    if (ending == 2) bytes += std::string("\x00\x0D\x1A\xFF", 4);  // never read
    return bytes;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Scrambled(const std::string& text) {
    std::string stored = EncodeDatabase({text}, key_);
    return stored.substr(0, stored.size() - 2);
  }

  // A line and its line end: CR LF mostly, sometimes CR alone or CR and LFs.
  void Line(std::string& bytes, const std::string& text, bool first = false) {
    if (!first) {
      EXPECT_TRUE(CanScramble(text, key_)) << text;
    }
    bytes += Scrambled(text);
    const int form = Pick(10);
    bytes += form == 0 ? "\r" : form == 1 ? "\r\n\n\n" : "\r\n";
  }

  std::string Text(bool first = false) {
    static const char* const kOdd[] = {
        "",     "2.5", "12abc", "trailing  ",     "  7", "-1",   "*", "* ", " *", "\"quoted",
        "a\\b", "3.5", "1e2",   "#not a comment", "-0",  "if is"};
    if (Pick(3) > 0) return kOdd[Pick(sizeof kOdd / sizeof kOdd[0])];
    std::string text;
    const int length = Pick(3) == 0 ? 255 : Pick(20);
    while (static_cast<int>(text.size()) < length) {
      const char c = static_cast<char>(Pick(key_ + 1));
      // Every character the constant can store, a line feed's too where the
      // line end does not swallow it (inside a line, or at the file's start).
      if (CanScramble(std::string("x") + c, key_) &&
          (first || !text.empty() || CanScramble(std::string(1, c), key_)))
        text.push_back(c);
    }
    return text;
  }

  void Slot(std::string& bytes, int lines, bool place) {
    if (Pick(6) != 0) return Line(bytes, "*");
    std::string first = Text();
    if (first == "*") first = "* ";
    Line(bytes, first);
    for (int k = 2; k <= lines; ++k) {
      const bool number = place && k >= 11;
      Line(bytes, number ? std::vector<std::string>{"", "2.5", "12abc", "-3", " 200", "7 "}[Pick(6)]
                         : Text());
    }
  }

  std::mt19937 random_;
  std::uint8_t key_;
};

}  // namespace fablemoor::testing
