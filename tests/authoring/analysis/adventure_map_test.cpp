// The map of small adventures, read back as a graph (every mark a place can
// carry, gates, ways that lead nowhere, the finale's places, the finale's
// object where the player shows it), its DOT text in full once, and the SVG
// drawing handed to a stand-in for Graphviz's dot found on the PATH.
#include "authoring/analysis/adventure_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "dot_graph.h"
#include "scripted_run.h"
#include "test_adventure.h"
#include "tool_run.h"
#include "working_directory.h"

namespace fablemoor::authoring {
namespace {

using fablemoor::testing::Graph;
using fablemoor::testing::HasClass;
using fablemoor::testing::InDirectory;
using fablemoor::testing::ParseDot;
using fablemoor::testing::ReadFile;
using fablemoor::testing::RunTool;
using fablemoor::testing::ScopedEnvironment;
using fablemoor::testing::ScriptedRun;
using fablemoor::testing::TempDirectory;
using fablemoor::testing::TestAdventure;
using fablemoor::testing::ToolRun;
using fablemoor::testing::WriteFile;

constexpr int kNorth = 1, kEast = 5, kWest = 7;
const std::vector<std::string> kFinale = {"You made it out.", "The end."};

const std::string kHead =
    "digraph adventure {\n"
    "  graph [rankdir=\"TB\", fontname=\"Helvetica\"];\n"
    "  node [shape=\"box\", style=\"rounded,filled\", fillcolor=\"white\", "
    "fontname=\"Helvetica\"];\n"
    "  edge [fontname=\"Helvetica\", fontsize=\"10\"];\n";

// The map of a source text, as `map` writes it to stdout.
std::string MapOfSource(const std::string& source) {
  TempDirectory directory;
  const std::string path = directory.File("map.fab");
  WriteFile(path, source);
  const ToolRun run = RunTool({"map", path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

std::string MapOfDatabase(const TestAdventure& adventure) {
  TempDirectory directory;
  const ToolRun run = RunTool({"map", adventure.Write(directory.Path()) + ".ADV"});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

TEST(AdventureMap, NamedPlacesWithTheStartTheGoalDarkDeadlyAndAGate) {
  const std::string dot = MapOfSource(
      "place hall\n  short: in the hall.\n  east: corridor\n  in: corridor\n  north: pit\n"
      "place corridor\n  short: in a corridor.\n  dark: yes\n  west: hall\n"
      "  south: vault if pull-lever is 1\n"
      "place pit\n  short: in a pit.\n  deadly: yes\n"
      "place vault\n  short: in the vault.\n"
      "rule pull-lever\n  place: corridor\n  verb: pull\n  noun: lever\n"
      "finale\n  place: vault\n  rule: pull-lever\n");
  EXPECT_EQ(dot, kHead +
                     "  p1 [label=\"hall (1)\\nin the hall.\\nSTART\", class=\"start\", "
                     "penwidth=\"3\", fillcolor=\"palegreen\"];\n"
                     "  p2 [label=\"corridor (2)\\nin a corridor.\\nthe finale's rule 1 "
                     "(pull-lever) is done here\\n(dark)\", class=\"finale dark\", "
                     "color=\"goldenrod\", penwidth=\"3\", fillcolor=\"gray35\", "
                     "fontcolor=\"white\"];\n"
                     "  p3 [label=\"pit (3)\\nin a pit.\\n(deadly)\", class=\"deadly\", "
                     "shape=\"octagon\", color=\"red\", fontcolor=\"red\"];\n"
                     "  p4 [label=\"vault (4)\\nin the vault.\\nFINALE\", class=\"goal\", "
                     "peripheries=\"2\", penwidth=\"3\", fillcolor=\"gold\"];\n"
                     "  p1 -> p2 [label=\"east, in\"];\n"
                     "  p1 -> p3 [label=\"north\"];\n"
                     "  p2 -> p1 [label=\"west\"];\n"
                     "  p2 -> p4 [label=\"south\\nif rule 1 (pull-lever) is 1\", "
                     "style=\"dashed\", class=\"gated\"];\n"
                     "}\n");
}

// Place 1 is the start, the goal, dark and deadly at once; an exit leads to
// the empty slot 5 plainly, through two gates of the same rule and value and
// through a gate of a rule that does not exist; ways to -1 and 201 lead
// nowhere. The finale's object is fixed at place 3, where its rule is done
// (named twice, noted once).
TEST(AdventureMap, EveryMarkAtOncePlacesWithoutTextAndGatesByDestination) {
  const Graph graph = ParseDot(MapOfSource(
      "place 1 cellar\n"
      "  short: \"in the \\\"dim\\\" cellar\\\\vault.\"\n"
      "  dark: yes\n  deadly: YES\n"
      "  north: 5\n  south: 5 if 999 is 0\n  east: 5 if lever is 0\n  west: 5 if lever is 0\n"
      "  up: 3\n  down: -1\n  in: 201\n"
      "place 3\n  down: cellar\n"
      "rule lever\n  place: 3\n  place2: 3\n  verb: pull\n  noun: lever\n"
      "object crown\n  noun: crown\n  place: none\n  link-place: 3\n"
      "finale\n  place: cellar\n  object: crown\n  rule: lever\n"));
  ASSERT_EQ(graph.nodes.size(), 3u);
  const auto& cellar = graph.nodes.at("p1");
  EXPECT_EQ(cellar.at("label"),
            "cellar (1)\nin the \"dim\" cellar\\vault.\nSTART\nFINALE\n(dark)\n(deadly)");
  EXPECT_EQ(cellar.at("class"), "start goal dark deadly");
  // The last of the marks' looks wins: dark's fill, deadly's shape, white writing.
  EXPECT_EQ(cellar.at("fillcolor"), "gray35");
  EXPECT_EQ(cellar.at("shape"), "octagon");
  EXPECT_EQ(cellar.at("fontcolor"), "white");
  EXPECT_EQ(cellar.at("peripheries"), "2");
  const auto& three = graph.nodes.at("p3");
  EXPECT_EQ(three.at("label"),
            "place 3\nthe finale's object 1 (crown) starts here\nthe finale's rule 1 (lever) is "
            "done here");
  EXPECT_EQ(three.at("class"), "finale");
  EXPECT_EQ(three.at("color"), "goldenrod");
  EXPECT_EQ(graph.nodes.at("p5").at("label"), "place 5\nempty slot");
  EXPECT_EQ(graph.nodes.at("p5").at("class"), "");
  EXPECT_EQ(graph.Labels("p1", "p3"), std::vector<std::string>{"up"});
  EXPECT_EQ(graph.Labels("p1", "p5"),
            (std::vector<std::string>{"north", "east, west\nif rule 1 (lever) is 0",
                                      "south\nif rule 999, which is none is 0"}));
  EXPECT_EQ(graph.Labels("p3", "p1"), std::vector<std::string>{"down"});
  EXPECT_EQ(graph.every_edge.size(), 5u);
  for (const auto& edge : graph.every_edge)
    EXPECT_EQ(edge.attributes.count("style") ? edge.attributes.at("style") : "",
              edge.attributes.at("label").find("\nif ") != std::string::npos ? "dashed" : "")
        << edge.attributes.at("label");
}

// A database without names: places by number; a line break in a text becomes
// \n; "yes" in small letters marks dark; a finale at place 0, an object that
// starts nowhere and a rule that applies everywhere mark no place.
TEST(AdventureMap, ADatabaseWithoutNamesAndAFinaleThatMarksNothing) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kNorth, 3);
  adventure.Place(2, "in the yard.").Exit(kWest, 1).Dark("yes").Deadly("NO");
  adventure.Place(3, "on the roof.").Deadly("Yes");
  adventure.Object(1, "a crown", "CROWN", "0").Field(ObjectLine::kLinkPlace, "0");
  adventure.Rule(1, "0").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "LEVER");
  adventure.Finale("0", "1", "1", {"The end."});
  const Graph graph = ParseDot(MapOfDatabase(adventure));
  ASSERT_EQ(graph.nodes.size(), 3u);
  EXPECT_EQ(graph.nodes.at("p1").at("label"), "place 1\nin the hall.\nSTART");
  EXPECT_EQ(graph.nodes.at("p1").at("class"), "start");
  EXPECT_EQ(graph.nodes.at("p2").at("label"), "place 2\nin the yard.\n(dark)");
  EXPECT_EQ(graph.nodes.at("p2").at("class"), "dark");
  EXPECT_EQ(graph.nodes.at("p3").at("label"), "place 3\non the roof.\n(deadly)");
  EXPECT_EQ(graph.nodes.at("p3").at("class"), "deadly");
  EXPECT_EQ(graph.Labels("p1", "p2"), std::vector<std::string>{"east"});
  EXPECT_EQ(graph.Labels("p1", "p3"), std::vector<std::string>{"north"});
  EXPECT_EQ(graph.Labels("p2", "p1"), std::vector<std::string>{"west"});
  EXPECT_EQ(graph.every_edge.size(), 3u);
}

// The finale's object and rule by their slot fields: out of the table or 0,
// nothing is marked.
TEST(AdventureMap, TheFinalesObjectAndRuleOutsideTheirTablesMarkNothing) {
  struct Case {
    const char* object;
    const char* rule;
    bool marked;
  };
  const Case cases[] = {
      {"1", "1", true}, {"0", "0", false}, {"121", "201", false}, {"-1", "-1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.rule);
    TestAdventure adventure;
    adventure.Place(1, "in the hall.").Exit(kEast, 2);
    adventure.Place(2, "in the yard.");
    adventure.Object(1, "a crown", "CROWN", 2);
    adventure.Rule(1, "2").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "LEVER");
    adventure.Finale("1", c.object, c.rule, {"The end."});
    const Graph graph = ParseDot(MapOfDatabase(adventure));
    const auto& yard = graph.nodes.at("p2");
    EXPECT_EQ(yard.at("label"),
              c.marked ? "place 2\nin the yard.\nthe finale's object 1 starts here\nthe finale's "
                         "rule 1 is done here"
                       : "place 2\nin the yard.");
    EXPECT_EQ(yard.at("class"), c.marked ? "finale" : "");
  }
}

// The edges of a place by destination first, then by gate; a gate of a rule
// below 1 names no rule.
TEST(AdventureMap, EdgesInTheOrderOfTheirDestinationsAndGatesOfNoRule) {
  TestAdventure adventure;
  adventure.Place(1, "in the hall.")
      .Exit(kNorth, 3)
      .Exit(kEast, "2", "-1", "0")
      .Exit(kWest, "2", "1", "1");
  adventure.Place(2, "in the yard.");
  adventure.Place(3, "on the roof.");
  adventure.Rule(1, "2").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "LEVER");
  adventure.Finale("3");
  const std::string dot = MapOfDatabase(adventure);
  const std::string edges =
      "  p1 -> p2 [label=\"east\\nif rule -1, which is none is 0\", style=\"dashed\", "
      "class=\"gated\"];\n"
      "  p1 -> p2 [label=\"west\\nif rule 1 is 1\", style=\"dashed\", class=\"gated\"];\n"
      "  p1 -> p3 [label=\"north\"];\n"
      "}\n";
  ASSERT_GE(dot.size(), edges.size());
  EXPECT_EQ(dot.substr(dot.size() - edges.size()), edges) << dot;
}

// The last place slot drawn like any other: in use with no way in, or empty
// with a way in; the finale's rule in the last slots of the rule table.
TEST(AdventureMap, TheLastPlaceAndTheLastRules) {
  struct Case {
    bool used;
    std::string rule;
    std::string last_place;  // its label
    std::pair<std::string, std::string> edge;
    std::string direction;
  };
  const Case cases[] = {
      {true, "150", "place 200\nat the end.", {"p200", "p1"}, "west"},
      {false, "200", "place 200\nempty slot", {"p1", "p200"}, "east"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TestAdventure adventure;
    auto& hall = adventure.Place(1, "in the hall.");
    if (c.used)
      adventure.Place(PlaceCount, "at the end.").Exit(kWest, 1);
    else
      hall.Exit(kEast, PlaceCount);
    adventure.Place(2, "in the yard.");
    adventure.Rule(std::stoi(c.rule), "2")
        .Field(RuleLine::kVerb, "PULL")
        .Field(RuleLine::kNoun, "LEVER");
    adventure.Finale("0", "0", c.rule);
    const Graph graph = ParseDot(MapOfDatabase(adventure));
    ASSERT_EQ(graph.nodes.size(), 3u);
    EXPECT_EQ(graph.nodes.at("p1").at("class"), "start");
    EXPECT_EQ(graph.nodes.at("p2").at("label"),
              "place 2\nin the yard.\nthe finale's rule " + c.rule + " is done here");
    EXPECT_EQ(graph.nodes.at("p2").at("class"), "finale");
    EXPECT_EQ(graph.nodes.at("p200").at("label"), c.last_place);
    EXPECT_EQ(graph.nodes.at("p200").at("class"), "");
    ASSERT_EQ(graph.every_edge.size(), 1u);
    EXPECT_EQ(graph.Labels(c.edge.first, c.edge.second), std::vector<std::string>{c.direction});
  }
}

// A text with every character of the code page that a database scrambled
// with 250 can hold past the ASCII letters, an ASCII '&' in the forms
// Graphviz would read as entities, and one control code.
std::string CodePageText() {
  std::string text = "caf\x82 & &#1; &nbsp; \x01 ";
  for (int c = 127; c <= 250; ++c)
    if (c != 250 - '\n' && c != 250 - '\r' && c != 250 - 26) text += static_cast<char>(c);
  return text;
}

TestAdventure CodePageAdventure() {
  TestAdventure adventure;
  adventure.Place(1, CodePageText());
  return adventure;
}

// The finale's object is marked where the player shows it: at a new game
// where it starts, and where a rule's action brings it when that action is
// done, by an appear rule or by a link; the player, playing the same
// database, shows it there at the same moments.
TEST(AdventureMap, TheFinalesObjectIsMarkedWhereThePlayerShowsIt) {
  struct Case {
    const char* name;
    const char* place;
    const char* appear_rule;
    const char* link_rule;
    const char* link_sense;
    bool starts_in_cellar;
    bool brought_to_cellar;  // by the rule's first action
    bool in_cellar_after_rule;
  };
  const Case cases[] = {
      {"appear rule", "2", "1", "0", "0", false, true, true},
      {"link rule bringing it", "0", "0", "1", "1", false, true, true},
      {"link rule taking it away", "0", "0", "1", "0", true, false, false},
      {"no rule", "2", "0", "0", "0", true, false, true},
      {"carried without a link", "-1", "0", "0", "0", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    TestAdventure adventure;
    adventure.Place(1, "in the hall.").Exit(kEast, 2);
    adventure.Place(2, "in the cellar.").Exit(kWest, 1);
    adventure.Object(1, "a gem", "GEM", c.place)
        .Field(ObjectLine::kAppearRule, c.appear_rule)
        .Field(ObjectLine::kLinkPlace, "2")
        .Field(ObjectLine::kLinkRule, c.link_rule)
        .Field(ObjectLine::kLinkSense, c.link_sense);
    adventure.Rule(1, "1")
        .Field(RuleLine::kVerb, "PULL")
        .Field(RuleLine::kNoun, "LEVER")
        .Field(RuleLine::kReply1, "Click.");
    adventure.Finale("1", "1", "0", kFinale);
    const ToolRun run = RunTool({"map", adventure.Write(directory.Path()) + ".ADV"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Graph graph = ParseDot(run.out);
    const auto& cellar = graph.nodes.at("p2");
    const std::string& label = cellar.at("label");
    EXPECT_EQ(label.find("the finale's object 1 starts here") != std::string::npos,
              c.starts_in_cellar)
        << label;
    EXPECT_EQ(
        label.find("the finale's object 1 appears here when rule 1 is done") != std::string::npos,
        c.brought_to_cellar)
        << label;
    EXPECT_EQ(HasClass(cellar, "finale"), c.starts_in_cellar || c.brought_to_cellar);

    ScriptedRun at_start(adventure, {"E"});
    at_start.UntilScriptEnds();
    EXPECT_EQ(at_start.FindLine("There is a gem here.") >= 0, c.starts_in_cellar)
        << at_start.TranscriptText();
    ScriptedRun after_rule(adventure, {"PULL LEVER", "E"});
    after_rule.UntilScriptEnds();
    EXPECT_EQ(after_rule.FindLine("There is a gem here.") >= 0, c.in_cellar_after_rule)
        << after_rule.TranscriptText();
  }
}

// A finale place or rule place of 2.5 is never the place the player stands
// in (play compares them whole): the map marks no place for it, and the player
// never wins there.
TEST(AdventureMap, AWayThePlayerNeverMatchesMarksNoPlace) {
  struct Case {
    const char* finale_place;
    const char* finale_rule;
    bool goal_marked;  // place 2
  };
  const Case cases[] = {{"2.5", "0", false}, {"2", "1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finale_place);
    TestAdventure adventure;
    adventure.Place(1, "in the hall.").Exit(kEast, 2);
    adventure.Place(2, "in the yard.").Exit(kWest, 1);
    adventure.Rule(1, "2.5", "2.5").Field(RuleLine::kVerb, "PULL").Field(RuleLine::kNoun, "LEVER");
    adventure.Finale(c.finale_place, "0", c.finale_rule, kFinale);
    const Graph graph = ParseDot(MapOfDatabase(adventure));
    EXPECT_FALSE(HasClass(graph.nodes.at("p1"), "goal"));
    EXPECT_EQ(HasClass(graph.nodes.at("p2"), "goal"), c.goal_marked);
    for (const char* node : {"p1", "p2"}) EXPECT_FALSE(HasClass(graph.nodes.at(node), "finale"));
    ScriptedRun run(adventure, {"E", "PULL LEVER"});
    run.UntilScriptEnds();
    EXPECT_EQ(run.FindLine(kFinale.back()), -1) << run.TranscriptText();
  }
}

// A hall with a one-way drop into a cellar (a dead end) and a dark cave on
// the way out, which only a draw crosses without a light.
const std::string kAnalysedSource =
    "place hall\n  short: in the hall.\n  east: cave\n  down: cellar\n"
    "place cellar\n  short: in a cellar.\n"
    "place cave\n  short: in a cave.\n  dark: yes\n  west: hall\n  east: garden\n"
    "place garden\n  short: in the garden.\n"
    "finale\n  place: garden\n";

ToolRun MapOfAnalysedSource(const std::vector<std::string>& options) {
  TempDirectory directory;
  const std::string path = directory.File("cave.fab");
  WriteFile(path, kAnalysedSource);
  std::vector<std::string> arguments = {"map", path};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunTool(arguments);
}

TEST(AdventureMap, TheAnalysisMarksWhereAGameIsLostAndWhereAWinNeedsLuck) {
  const ToolRun run = MapOfAnalysedSource({"--analysis", "--threads", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Graph graph = ParseDot(run.out);
  EXPECT_TRUE(
      graph.attributes.at("label").starts_with("the analysis explored every reachable state ("))
      << run.out;
  EXPECT_NE(graph.attributes.at("label").find(": 1 dead end, "), std::string::npos) << run.out;
  EXPECT_EQ(graph.attributes.at("rankdir"), "TB");  // the first graph statement still holds

  // The cellar: once dropped into, the game is lost.
  const auto& cellar = graph.nodes.at("p2");
  EXPECT_TRUE(HasClass(cellar, "lost")) << run.out;
  EXPECT_FALSE(HasClass(cellar, "lucky"));
  EXPECT_EQ(cellar.at("label"), "cellar (2)\nin a cellar.\na game is lost here (1 dead end)");
  EXPECT_EQ(cellar.at("peripheries"), "2");
  EXPECT_EQ(cellar.at("color"), "red3");

  // The dark cave: crossing it rests on a draw, so does every win from the
  // hall; neither is lost.
  for (const char* lucky : {"p1", "p3"}) {
    const auto& node = graph.nodes.at(lucky);
    EXPECT_TRUE(HasClass(node, "lucky")) << lucky << "\n" << run.out;
    EXPECT_FALSE(HasClass(node, "lost")) << lucky;
    EXPECT_NE(node.at("label").find("\na win may need luck here ("), std::string::npos);
    EXPECT_EQ(node.at("style"), "rounded,filled,dashed");
  }
  EXPECT_TRUE(HasClass(graph.nodes.at("p3"), "dark"));  // its own marks stay
  EXPECT_EQ(graph.nodes.at("p3").at("color"), "darkorange");
  // The finale's place: the game is won there, neither lost nor lucky.
  EXPECT_EQ(graph.nodes.at("p4").at("class"), "goal");

  // Without the option the map is the one drawn before: the same nodes and
  // edges without a mark of the analysis, and no label.
  const ToolRun plain = MapOfAnalysedSource({});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Graph unmarked = ParseDot(plain.out);
  EXPECT_EQ(unmarked.attributes.count("label"), 0u);
  EXPECT_EQ(unmarked.every_edge.size(), graph.every_edge.size());
  for (const auto& [name, attributes] : unmarked.nodes) {
    EXPECT_FALSE(HasClass(attributes, "lost") || HasClass(attributes, "lucky")) << name;
    EXPECT_EQ(attributes.at("label").find("here ("), std::string::npos) << name;
  }
  EXPECT_EQ(plain.out.find("analysis"), std::string::npos);
  EXPECT_EQ(plain.out.find("dashed"), std::string::npos);
}

TEST(AdventureMap, AnAnalysisThatRanOutOfBudgetMarksNothingAndSaysSo) {
  const ToolRun run = MapOfAnalysedSource({"--analysis", "--max-states", "2", "--threads", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Graph graph = ParseDot(run.out);
  EXPECT_TRUE(graph.attributes.at("label").starts_with("the analysis is not complete: "))
      << run.out;
  EXPECT_NE(graph.attributes.at("label").find("no place is marked lost or lucky"),
            std::string::npos);
  for (const auto& [name, attributes] : graph.nodes) {
    EXPECT_FALSE(HasClass(attributes, "lost") || HasClass(attributes, "lucky")) << name;
    EXPECT_EQ(attributes.count("peripheries"), name == "p4" ? 1u : 0u) << name;  // the goal's own
  }
  // Only the label tells the analysed map from the plain one.
  const ToolRun plain = MapOfAnalysedSource({});
  const std::string label_line =
      "  graph [label=\"" + graph.attributes.at("label") + "\", labelloc=\"t\"];\n";
  std::string without = run.out;
  ASSERT_NE(without.find(label_line), std::string::npos) << run.out;
  without.erase(without.find(label_line), label_line.size());
  EXPECT_EQ(without, plain.out);
}

void WriteScript(const std::string& path, const std::string& body, bool executable = true) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// A stand-in for dot that shows its arguments and the text it was given.
TEST(AdventureMap, TheSvgComesFromTheFirstDotOnThePathFedTheGraph) {
  TempDirectory first, second;
  WriteScript(first.File("dot"), "echo never\n", false);  // not executable: passed over
  WriteScript(second.File("dot"), "echo \"<svg $*>\"\nexec /bin/cat\n");
  const ScopedEnvironment path("PATH", "/nonexistent-folder:" + first.Path() + ":" + second.Path());
  ASSERT_TRUE(DotInstalled());
  EXPECT_EQ(RenderSvg("digraph x {\n}\n"), "<svg -Tsvg>\ndigraph x {\n}\n");
  // A graph larger than one read of the answer comes back whole.
  const std::string big(200000, 'g');
  EXPECT_EQ(RenderSvg(big), "<svg -Tsvg>\n" + big);

  // map --svg writes the drawing of the very DOT text that -o gets, and
  // nothing to stdout.
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  const std::string database = adventure.Write(directory.Path()) + ".ADV";
  const ToolRun both =
      RunTool({"map", database, "--svg", directory.File("m.svg"), "-o", directory.File("m.dot")});
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, "");
  const std::string dot = ReadFile(directory.File("m.dot"));
  EXPECT_EQ(ParseDot(dot).nodes.at("p1").at("class"), "start") << dot;
  EXPECT_EQ(ReadFile(directory.File("m.svg")), "<svg -Tsvg>\n" + dot);
  const ToolRun svg_only = RunTool({"map", database, "--svg", directory.File("n.svg")});
  ASSERT_EQ(svg_only.status, 0) << svg_only.err;
  EXPECT_EQ(svg_only.out, "");
  EXPECT_EQ(ReadFile(directory.File("n.svg")), "<svg -Tsvg>\n" + dot);
}

// A dot that cannot be started, and one that is killed, draw nothing.
TEST(AdventureMap, ADotThatCannotStartOrIsKilled) {
  TempDirectory directory;
  struct Case {
    std::string body;
    bool script;
    std::string message;
  };
  const Case cases[] = {
      {"this is no program\n", false,
       "cannot start " + directory.File("dot") + ": Exec format error"},
      {"/bin/kill -9 $$\n", true, "dot failed to draw the graph: it was killed by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.script) {
      WriteScript(directory.File("dot"), c.body);
    } else {
      WriteFile(directory.File("dot"), c.body);
      ::chmod(directory.File("dot").c_str(), 0755);
    }
    const ScopedEnvironment path("PATH", directory.Path());
    try {
      RenderSvg("digraph x {}\n");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// An empty entry of the PATH is the current directory.
TEST(AdventureMap, AnEmptyPathEntryIsTheCurrentDirectory) {
  TempDirectory directory;
  WriteScript(directory.File("dot"), "echo here\n");
  const ScopedEnvironment path("PATH", "/nonexistent-folder::/another");
  const InDirectory inside(directory.Path());
  EXPECT_TRUE(DotInstalled());
  EXPECT_EQ(RenderSvg("digraph x {}\n"), "here\n");
}

TEST(AdventureMap, ADotThatFailsOrIsMissingIsReported) {
  TempDirectory directory;
  WriteScript(directory.File("dot"), "/bin/cat >/dev/null\necho partial\nexit 3\n");
  TempDirectory empty;
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  const std::string database = adventure.Write(directory.Path()) + ".ADV";
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {directory.Path(), "--svg: dot failed to draw the graph"},
      {empty.Path(),
       "--svg: Graphviz's dot program is not installed (on Debian: apt-get install graphviz); "
       "the DOT text itself needs no Graphviz (fablemoor-db map FILE -o FILE.dot)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ScopedEnvironment path("PATH", c.path);
    EXPECT_EQ(DotInstalled(), c.path == directory.Path());
    const ToolRun run = RunTool({"map", database, "--svg", directory.File("m.svg")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(directory.File("m.svg")));
  }
}

TEST(AdventureMap, DrawsPlacesExitsGatesAndMarks) {
  TempDirectory directory;
  const std::string path = directory.File("map.fab");
  fablemoor::testing::WriteFile(
      path,
      "place hall\n  short: in the hall.\n  east: corridor\n  in: corridor\n  north: pit\n"
      "place corridor\n  short: in a corridor.\n  dark: yes\n  west: hall\n"
      "  south: vault if pull-lever is 1\n"
      "place pit\n  short: in a pit.\n  deadly: yes\n"
      "place vault\n  short: in the vault.\n"
      "rule pull-lever\n  place: corridor\n  verb: pull\n  noun: lever\n"
      "finale\n  place: vault\n  rule: pull-lever\n");
  const ToolRun run = RunTool({"map", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const Graph graph = ParseDot(run.out);
  ASSERT_EQ(graph.nodes.size(), 4u) << run.out;
  EXPECT_TRUE(HasClass(graph.nodes.at("p1"), "start"));
  EXPECT_EQ(graph.nodes.at("p1").at("label"), "hall (1)\nin the hall.\nSTART");
  EXPECT_TRUE(HasClass(graph.nodes.at("p2"), "dark"));
  EXPECT_TRUE(HasClass(graph.nodes.at("p2"), "finale"));  // the finale's rule is done there
  EXPECT_TRUE(HasClass(graph.nodes.at("p3"), "deadly"));
  EXPECT_TRUE(HasClass(graph.nodes.at("p4"), "goal"));
  EXPECT_FALSE(HasClass(graph.nodes.at("p4"), "dark"));
  // East and in share one edge; the gated exit is dashed and names its rule and value.
  ASSERT_EQ(graph.edges.size(), 4u) << run.out;
  EXPECT_EQ(graph.edges.at({"p1", "p2"}).at("label"), "east, in");
  EXPECT_EQ(graph.edges.at({"p1", "p2"}).count("style"), 0u);
  const auto& gated = graph.edges.at({"p2", "p4"});
  EXPECT_EQ(gated.at("style"), "dashed");
  EXPECT_NE(gated.at("label").find("south"), std::string::npos);
  EXPECT_NE(gated.at("label").find("rule 1 (pull-lever) is 1"), std::string::npos)
      << gated.at("label");
  EXPECT_EQ(graph.edges.count({"p3", "p1"}), 0u);

  const std::string svg = directory.File("map.svg");
  const ToolRun drawn = RunTool({"map", path, "--svg", svg, "-o", directory.File("map.dot")});
  EXPECT_EQ(ParseDot(ReadFile(directory.File("map.dot"))).edges.size(), 4u);
  if (DotInstalled()) {
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(ReadFile(svg).find("<svg"), std::string::npos);
  } else {
    EXPECT_EQ(drawn.status, 2);
    EXPECT_NE(drawn.err.find("dot program is not installed"), std::string::npos) << drawn.err;
  }
}

// The finale's place, where the finale's object also starts, is drawn as the
// goal alone; an exit to a number past the last place is no way anywhere.
TEST(AdventureMap, TheGoalKeepsItsLookAndAWayOutsideThePlacesIsNotDrawn) {
  TempDirectory directory;
  TestAdventure adventure;
  adventure.Place(1, "in the \"great\" hall\\north.").Exit(kEast, 2).Exit(kNorth, 250);
  adventure.Place(2, "in the vault.").Exit(kWest, 1);
  adventure.Object(1, "a crown", "CROWN", 2);
  adventure.Rule(1, "2", "1")
      .Field(RuleLine::kVerb, "PULL")
      .Field(RuleLine::kNoun, "LEVER");  // done in either place
  adventure.Finale("2", "1", "1", kFinale);
  const ToolRun run = RunTool({"map", adventure.Write(directory.Path()) + ".ADV"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Graph graph = ParseDot(run.out);
  ASSERT_EQ(graph.nodes.size(), 2u) << run.out;
  const auto& goal = graph.nodes.at("p2");
  EXPECT_TRUE(HasClass(goal, "goal"));
  EXPECT_TRUE(HasClass(goal, "finale"));
  EXPECT_EQ(goal.at("fillcolor"), "gold");
  EXPECT_EQ(goal.count("color"), 0u) << run.out;
  EXPECT_TRUE(HasClass(graph.nodes.at("p1"), "finale")) << run.out;  // the rule's second place
  EXPECT_EQ(graph.edges.size(), 2u) << run.out;
  EXPECT_EQ(run.out.find("p250"), std::string::npos) << run.out;
  // Quotes and backslashes of a text stay text in the label.
  EXPECT_NE(graph.nodes.at("p1").at("label").find("in the \"great\" hall\\north."),
            std::string::npos)
      << run.out;
}

// The finale's object in the last slot: its starting place is marked, whether
// it starts there or is fixed there; a place of carried without a link starts
// it at its link place, as a new game does, and one that starts carried (link
// place carried too) marks no place. A dark deadly place keeps white writing.
TEST(AdventureMap, MarksWhereTheFinalesObjectStarts) {
  struct Case {
    const char* place;
    const char* link_place;
    const char* marked;  // the node whose class has "finale", or none
  };
  const Case cases[] = {
      {"2", "0", "p2"}, {"0", "3", "p3"}, {"-1", "3", "p3"}, {"-1", "-1", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.link_place);
    TempDirectory directory;
    TestAdventure adventure;
    adventure.Place(1, "in the hall.").Exit(kEast, 2).Exit(kNorth, 4);
    adventure.Place(2, "in the cellar.").Exit(kWest, 1).Exit(kEast, 3);
    adventure.Place(3, "in the vault.").Exit(kWest, 2);
    adventure.Place(4, "in the pit.").Dark().Deadly();
    adventure.Object(ObjectCount, "a crown", "CROWN", c.place)
        .Field(ObjectLine::kLinkPlace, c.link_place);
    adventure.Finale("1", std::to_string(ObjectCount), "0", kFinale);
    const ToolRun run = RunTool({"map", adventure.Write(directory.Path()) + ".ADV"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Graph graph = ParseDot(run.out);
    ASSERT_EQ(graph.nodes.size(), 4u) << run.out;
    for (const char* node : {"p2", "p3"}) {
      const bool marked = c.marked && std::string(c.marked) == node;
      EXPECT_EQ(HasClass(graph.nodes.at(node), "finale"), marked) << node << "\n" << run.out;
      EXPECT_EQ(graph.nodes.at(node).count("color") ? graph.nodes.at(node).at("color") : "",
                marked ? "goldenrod" : "")
          << node << "\n"
          << run.out;
    }
    EXPECT_EQ(graph.nodes.at("p4").at("fontcolor"), "white") << run.out;
    EXPECT_EQ(graph.nodes.at("p4").at("shape"), "octagon") << run.out;
  }
}

// The texts are in the screen's code page: the map writes them in UTF-8 as
// the player's screen shows them, and an '&' so that Graphviz shows an '&'.
TEST(AdventureMap, TextsInTheCodePageAreWrittenInUtf8AsThePlayerShowsThem) {
  std::string label = "place 1\\n";
  for (const char c : CodePageText()) {
    if (c == '&')
      label += "&amp;";
    else
      AppendUtf8(label, Cp437Glyph(static_cast<unsigned char>(c)));
  }
  EXPECT_TRUE(
      label.starts_with("place 1\\ncaf\xC3\xA9 &amp; &amp;#1; &amp;nbsp; \xE2\x98\xBA "
                        "\xE2\x8C\x82\xC3\x87\xC3\xBC"))
      << label;
  EXPECT_EQ(MapOfDatabase(CodePageAdventure()),
            kHead + "  p1 [label=\"" + label +
                "\\nSTART\", class=\"start\", penwidth=\"3\", fillcolor=\"palegreen\"];\n}\n");
}

// Graphviz's own dot takes the map of such texts without a word on their
// encoding, and draws SVG that an XML parser reads, with the texts as the
// player shows them.
TEST(AdventureMap, TheRealDotDrawsCodePageTextsAsWellFormedSvg) {
  if (!DotInstalled()) GTEST_SKIP() << "Graphviz's dot is not installed (graphviz)";
  if (std::system("python3 -c 'import xml.dom.minidom' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with its XML parser is not installed (python3)";
  TempDirectory directory;
  const std::string database = CodePageAdventure().Write(directory.Path()) + ".ADV";
  const ToolRun run =
      RunTool({"map", database, "-o", directory.File("m.dot"), "--svg", directory.File("m.svg")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Nothing about the text's encoding; a host's font set-up may have its say.
  const auto on_encoding = [](const std::string& said) {
    return said.find("UTF") != std::string::npos || said.find("Latin") != std::string::npos;
  };
  EXPECT_FALSE(on_encoding(run.err)) << run.err;
  const std::string parse =
      "python3 -c 'import sys, xml.dom.minidom; "
      "xml.dom.minidom.parse(sys.argv[1])' " +
      directory.File("m.svg");
  EXPECT_EQ(std::system(parse.c_str()), 0) << ReadFile(directory.File("m.svg"));
  const std::string svg = ReadFile(directory.File("m.svg"));
  EXPECT_NE(svg.find(">caf\xC3\xA9 &amp; &amp;#1; &amp;nbsp; \xE2\x98\xBA "), std::string::npos)
      << svg;
  // The DOT written beside it is the one drawn, and dot itself reads it cleanly.
  const std::string redraw = "dot -Tsvg " + directory.File("m.dot") + " >" +
                             directory.File("again.svg") + " 2>" + directory.File("said");
  EXPECT_EQ(std::system(redraw.c_str()), 0);
  EXPECT_FALSE(on_encoding(ReadFile(directory.File("said")))) << ReadFile(directory.File("said"));
  EXPECT_EQ(ReadFile(directory.File("again.svg")), svg);
}

// The graph goes to dot through a temporary file in $TMPDIR that has no name
// while dot reads it, whether dot draws or fails; nothing is left of it.
TEST(AdventureMap, TheTemporaryFileForDotIsInTmpdirAndLeftNowhere) {
  TempDirectory directory, temporary;
  const ScopedEnvironment tmpdir("TMPDIR", temporary.Path());
  const ScopedEnvironment path("PATH", directory.Path());
  for (const char* status : {"0", "4"}) {
    SCOPED_TRACE(status);
    WriteScript(directory.File("dot"), std::string("/bin/readlink /proc/self/fd/0 > ") +
                                           directory.File("input") + "\necho '<svg/>'\nexit " +
                                           status + "\n");
    try {
      EXPECT_EQ(RenderSvg("digraph x {}\n"), "<svg/>\n");
      EXPECT_EQ(std::string(status), "0");
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "dot failed to draw the graph: it ended with status 4");
    }
    const std::string input = ReadFile(directory.File("input"));
    EXPECT_TRUE(input.starts_with(temporary.Path() + "/fablemoor-map-")) << input;
    EXPECT_TRUE(input.ends_with(" (deleted)\n")) << input;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
  }
}

// A dot that fails in any way fails the map: it names the failure and what
// dot said, ends with status 2 and leaves neither file. What dot says about
// a drawing it made well is passed on.
TEST(AdventureMap, ADotThatDrawsBadlyFailsTheMapAndLeavesNoFile) {
  TempDirectory directory;
  const ScopedEnvironment path("PATH", directory.Path());
  TestAdventure adventure;
  adventure.Place(1, "in the hall.");
  const std::string database = adventure.Write(directory.Path()) + ".ADV";
  const std::string warning = "echo 'Warning: Invalid 2-byte UTF8 found in input' >&2\n";
  struct Case {
    std::string body;
    std::string message;  // empty: the map is drawn
  };
  const Case cases[] = {
      {warning + "printf '<svg>caf\\202</svg>\\n'\n", "the drawing is not UTF-8 at byte 8"},
      {warning + "printf '<svg>\\342\\202</svg>\\n'\n", "the drawing is not UTF-8 at byte 5"},
      {warning + "printf '<svg>\\300\\251</svg>\\n'\n", "the drawing is not UTF-8 at byte 5"},
      {"printf '<svg>\\001</svg>\\n'\n", "the drawing holds the control character 1 at byte 5"},
      {"exit 0\n", "it drew nothing"},
      {"echo '<svg/>'\necho 'Error: out of memory' >&2\nexit 1\n", "it ended with status 1"},
      {"echo '<svg>'\n/bin/kill -9 $$\n", "it was killed by signal 9"},
      {warning + "echo '<svg>\xC3\xA9</svg>'\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    WriteScript(directory.File("dot"), "/bin/cat >/dev/null\n" + c.body);
    const ToolRun run =
        RunTool({"map", database, "-o", directory.File("m.dot"), "--svg", directory.File("m.svg")});
    const bool said = c.body.find(">&2") != std::string::npos;
    const std::string told = said ? "fablemoor-db: dot: " +
                                        std::string(c.body.find("Error") != std::string::npos
                                                        ? "Error: out of memory"
                                                        : "Warning: Invalid 2-byte UTF8 found "
                                                          "in input") +
                                        "\n"
                                  : "";
    EXPECT_EQ(run.out, "");
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(run.err.ends_with(told)) << run.err;
      EXPECT_EQ(ReadFile(directory.File("m.svg")), "<svg>\xC3\xA9</svg>\n");
      EXPECT_TRUE(std::filesystem::exists(directory.File("m.dot")));
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.ends_with(
        told + "fablemoor-db: --svg: dot failed to draw the graph: " + c.message + "\n"))
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(directory.File("m.svg")));
    EXPECT_FALSE(std::filesystem::exists(directory.File("m.dot")));
  }
  // Of a dot that says much, the first 16 KiB are passed on and the rest counted.
  WriteScript(directory.File("dot"),
              "/bin/cat >/dev/null\n/usr/bin/head -c 20000 /dev/zero | /usr/bin/tr '\\0' x >&2\n"
              "echo '<svg/>'\n");
  const ToolRun chatty = RunTool({"map", database, "--svg", directory.File("m.svg")});
  EXPECT_EQ(chatty.status, 0);
  EXPECT_TRUE(chatty.err.ends_with("fablemoor-db: dot: " + std::string(16384, 'x') +
                                   "\nfablemoor-db: dot: [3616 more bytes]\n"))
      << chatty.err.substr(chatty.err.size() - 100);
}

}  // namespace
}  // namespace fablemoor::authoring
