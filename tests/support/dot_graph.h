// Reads the map's DOT text back into its nodes and edges, each with its
// attributes by name, so that a test asks about the graph and not its layout.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fablemoor::testing {

using DotAttributes = std::map<std::string, std::string>;

struct DotEdge {
  std::string from;
  std::string to;
  DotAttributes attributes;
};

// The DOT statements: every node's and edge's attributes by name (a name
// given twice keeps its last value, as Graphviz takes it).
struct Graph {
  DotAttributes attributes;  // of every `graph [...];` statement
  std::map<std::string, DotAttributes> nodes;
  std::map<std::pair<std::string, std::string>, DotAttributes> edges;  // the last of each pair
  std::vector<DotEdge> every_edge;                                     // in order

  // The labels of the edges from one place to another, in order.
  std::vector<std::string> Labels(const std::string& from, const std::string& to) const {
    std::vector<std::string> labels;
    for (const DotEdge& edge : every_edge)
      if (edge.from == from && edge.to == to)
        labels.push_back(edge.attributes.count("label") ? edge.attributes.at("label") : "");
    return labels;
  }
};

// The attributes of `key="value", ...` up to the closing bracket.
inline std::map<std::string, std::string> Attributes(std::string_view text) {
  std::map<std::string, std::string> attributes;
  while (true) {
    const std::size_t equals = text.find("=\"");
    if (equals == std::string_view::npos) return attributes;
    std::string key(text.substr(0, equals));
    key.erase(0, key.find_first_not_of(", "));
    std::string value;
    std::size_t i = equals + 2;
    for (; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        ++i;
        value += text[i] == 'n' ? '\n' : text[i];  // \n breaks a label's line
        continue;
      }
      value += text[i];
    }
    attributes[key] = value;
    text.remove_prefix(std::min(text.size(), i + 1));
  }
}

// A place's node name at the start of `text` ("p12"), or an empty text.
inline std::string NodeName(std::string_view text) {
  if (text.empty() || text[0] != 'p') return {};
  std::size_t end = 1;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return end > 1 ? std::string(text.substr(0, end)) : std::string();
}

// Graph statements `graph [...];`, node statements `pN [...];` and edge
// statements `pN -> pM [...];`, one a line.
inline Graph ParseDot(const std::string& dot) {
  Graph graph;
  std::istringstream lines(dot);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view rest(line);
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    if (rest.starts_with("graph [") && rest.ends_with("];")) {
      for (auto& [key, value] : Attributes(rest.substr(7))) graph.attributes[key] = value;
      continue;
    }
    const std::string from = NodeName(rest);
    if (from.empty() || !rest.ends_with("];")) continue;
    rest.remove_prefix(from.size());
    if (rest.starts_with(" -> ")) {
      rest.remove_prefix(4);
      const std::string to = NodeName(rest);
      rest.remove_prefix(to.size());
      if (!to.empty() && rest.starts_with(" [")) {
        graph.edges[{from, to}] = Attributes(rest.substr(2));
        graph.every_edge.push_back({from, to, graph.edges[{from, to}]});
      }
    } else if (rest.starts_with(" [")) {
      graph.nodes[from] = Attributes(rest.substr(2));
    }
  }
  return graph;
}

inline bool HasClass(const std::map<std::string, std::string>& attributes,
                     const std::string& word) {
  std::istringstream words(attributes.count("class") ? attributes.at("class") : "");
  for (std::string each; words >> each;)
    if (each == word) return true;
  return false;
}

}  // namespace fablemoor::testing
