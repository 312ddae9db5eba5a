// The layout of an adventure database: its sections, the slot counts, every
// numbered line of a place, object and rule record and of the finale, named
// with the number it has in the file, and one walk over the file's lines in
// order that every reader and writer of the file shares.
#pragma once

#include <cstddef>
#include <string_view>

namespace fablemoor {

inline constexpr int PlaceCount = 200;
inline constexpr int ObjectCount = 120;
inline constexpr int RuleCount = 200;
inline constexpr int DirectionCount = 15;
inline constexpr int FinaleLineCount = 11;
inline constexpr int IntroLineCount = 20;

// The line that stands for an empty place, object or rule slot.
inline constexpr std::string_view EmptySlotMarker = "*";

// The lines of a place record. Lines 1..6 are texts, 7..10 the place's
// information, then three lines for each direction (see ExitLine).
enum class PlaceLine : int {
  kShort = 1,
  kLong1 = 2,  // the long description: lines 2..6
  kLong5 = 6,
  kHint1 = 7,
  kHint2 = 8,
  kDark = 9,     // YES in any letter case: dark
  kDeadly = 10,  // YES in any letter case: the player dies there
  kFirstExit = 11,
};
inline constexpr int PlaceTextFields = 6;                   // PlaceText[p][1..6]: lines 1..6
inline constexpr int PlaceInfoFields = 4;                   // PlaceInfo[p][1..4]: lines 7..10
inline constexpr int PlaceLines = 10 + 3 * DirectionCount;  // 55

// The three lines of an exit, in file order.
enum class ExitPart : int { kDestination = 0, kRule = 1, kValue = 2 };

// The record line of direction 1..15's part.
constexpr int ExitLine(int direction, ExitPart part = ExitPart::kDestination) {
  return static_cast<int>(PlaceLine::kFirstExit) + 3 * (direction - 1) + static_cast<int>(part);
}

// The lines of an object record.
enum class ObjectLine : int {
  kDescription = 1,  // "There is <description> here."
  kNoun = 2,
  kExamine1 = 3,
  kExamine2 = 4,
  kPlace = 5,       // the starting place; 0 makes the object fixed at kLinkPlace
  kAppearRule = 6,  // 0, or the rule whose first action brings it to kPlace
  kLinkPlace = 7,
  kLinkRule = 8,   // 0, or the rule whose actions move it to or from kLinkPlace
  kLinkSense = 9,  // 1: the first action brings it, 0: the second
  kKind = 10,      // A edible, B a light
  kVerb = 11,      // the object's own verb
  kVerbReply1 = 12,
  kVerbReply2 = 13,
};
inline constexpr int ObjectFields = 13;

// The lines of an action rule record: the places, the texts of the place
// display, then the first action (8..16) and the second (17..25).
enum class RuleLine : int {
  kNote = 1,
  kPlace = 2,  // 0 makes the rule's actions apply everywhere
  kPlace2 = 3,
  kOnText1 = 4,  // shown at the place while the flag is 1
  kOnText2 = 5,
  kOffText1 = 6,  // shown at the place while the flag is 0
  kOffText2 = 7,
  kVerb = 8,
  kNoun = 9,
  kNeeds = 10,
  kNeeds2 = 11,
  kResult = 12,
  kReply1 = 13,
  kReply2 = 14,
  kRefusal1 = 15,
  kRefusal2 = 16,
  kUndoVerb = 17,
  kUndoNoun = 18,
  kUndoNeeds = 19,
  kUndoNeeds2 = 20,
  kUndoResult = 21,
  kUndoReply1 = 22,
  kUndoReply2 = 23,
  kUndoRefusal1 = 24,
  kUndoRefusal2 = 25,
};
inline constexpr int RuleFields = 25;

// The lines of one of a rule's two actions.
struct RuleAction {
  RuleLine verb;
  RuleLine noun;
  RuleLine needs;
  RuleLine needs2;  // consulted only when `needs` is not 0
  RuleLine result;  // -1 used up; above 0 used up and that object handed over
  RuleLine replies[2];
  RuleLine refusals[2];
};
inline constexpr RuleAction FirstAction = {RuleLine::kVerb,
                                           RuleLine::kNoun,
                                           RuleLine::kNeeds,
                                           RuleLine::kNeeds2,
                                           RuleLine::kResult,
                                           {RuleLine::kReply1, RuleLine::kReply2},
                                           {RuleLine::kRefusal1, RuleLine::kRefusal2}};
inline constexpr RuleAction SecondAction = {RuleLine::kUndoVerb,
                                            RuleLine::kUndoNoun,
                                            RuleLine::kUndoNeeds,
                                            RuleLine::kUndoNeeds2,
                                            RuleLine::kUndoResult,
                                            {RuleLine::kUndoReply1, RuleLine::kUndoReply2},
                                            {RuleLine::kUndoRefusal1, RuleLine::kUndoRefusal2}};

// The lines of the finale: the winning condition, then its text.
enum class FinaleField : int { kPlace = 1, kObject = 2, kRule = 3, kText = 4 };

// The lines that play reads as numbers. The loader converts each once, as
// NumericValue reads it, and keeps its text too, for the lines that play also
// shows or compares as text.
inline constexpr ObjectLine ObjectNumberLines[] = {ObjectLine::kPlace, ObjectLine::kAppearRule,
                                                   ObjectLine::kLinkPlace, ObjectLine::kLinkRule,
                                                   ObjectLine::kLinkSense};
inline constexpr RuleLine RuleNumberLines[] = {
    RuleLine::kPlace,  RuleLine::kPlace2,    RuleLine::kNeeds,      RuleLine::kNeeds2,
    RuleLine::kResult, RuleLine::kUndoNeeds, RuleLine::kUndoNeeds2, RuleLine::kUndoResult};
inline constexpr FinaleField FinaleNumberLines[] = {FinaleField::kPlace, FinaleField::kObject,
                                                    FinaleField::kRule};

// The line number a name stands for.
constexpr int Line(PlaceLine line) {
  return static_cast<int>(line);
}
constexpr int Line(ObjectLine line) {
  return static_cast<int>(line);
}
constexpr int Line(RuleLine line) {
  return static_cast<int>(line);
}
constexpr int Line(FinaleField line) {
  return static_cast<int>(line);
}
constexpr std::size_t Index(PlaceLine line) {
  return static_cast<std::size_t>(line);
}
constexpr std::size_t Index(ObjectLine line) {
  return static_cast<std::size_t>(line);
}
constexpr std::size_t Index(RuleLine line) {
  return static_cast<std::size_t>(line);
}
constexpr std::size_t Index(FinaleField line) {
  return static_cast<std::size_t>(line);
}

// The sections of the file, in file order.
enum class Section { kHeader, kPlace, kObject, kRule, kFinale, kIntro };

// Where one line of the database lies: its section, slot (1.., 0 for the
// header, finale and introduction) and line within the record (1..).
struct LineAddress {
  Section section = Section::kHeader;
  int slot = 0;
  int line = 1;
};

// The lines of a used record of the section (the finale and introduction are
// one record each).
constexpr int RecordLines(Section section) {
  switch (section) {
    case Section::kHeader:
      return 1;
    case Section::kPlace:
      return PlaceLines;
    case Section::kObject:
      return ObjectFields;
    case Section::kRule:
      return RuleFields;
    case Section::kFinale:
      return FinaleLineCount;
    case Section::kIntro:
      return IntroLineCount;
  }
  return 0;
}

// The slots of the section, or 0 for the sections that have none.
constexpr int SlotCount(Section section) {
  switch (section) {
    case Section::kPlace:
      return PlaceCount;
    case Section::kObject:
      return ObjectCount;
    case Section::kRule:
      return RuleCount;
    case Section::kHeader:
    case Section::kFinale:
    case Section::kIntro:
      return 0;
  }
  return 0;
}

// What a visitor of the walk says about the line it was given.
enum class WalkStep {
  kNext,       // go on
  kEmptySlot,  // the first line of a slot is the empty-slot marker: the slot ends there
  kStop,       // the file holds no more: the walk ends
};

namespace layout_detail {

// One section's lines; the section is a constant, so that a visitor's choice
// by section folds away.
template <Section S, typename Visit>
bool WalkSection(Visit& visit) {
  constexpr int lines = RecordLines(S);
  if constexpr (SlotCount(S) == 0) {
    for (int line = 1; line <= lines; ++line)
      if (visit(LineAddress{S, 0, line}) == WalkStep::kStop) return false;
  } else {
    for (int slot = 1; slot <= SlotCount(S); ++slot) {
      for (int line = 1; line <= lines; ++line) {
        const WalkStep step = visit(LineAddress{S, slot, line});
        if (step == WalkStep::kStop) return false;
        if (step == WalkStep::kEmptySlot && line == 1) break;
      }
    }
  }
  return true;
}

}  // namespace layout_detail

// Walks the lines of a database file in file order: the header, the place,
// object and rule slots, the finale and the introduction. `visit(address)`
// reads, writes or checks that line and says how to go on; an empty slot is
// one line. True when the walk reached the end of the introduction.
template <typename Visit>
bool WalkDatabase(Visit&& visit) {
  using layout_detail::WalkSection;
  return WalkSection<Section::kHeader>(visit) && WalkSection<Section::kPlace>(visit) &&
         WalkSection<Section::kObject>(visit) && WalkSection<Section::kRule>(visit) &&
         WalkSection<Section::kFinale>(visit) && WalkSection<Section::kIntro>(visit);
}

}  // namespace fablemoor
