// The map of an adventure as a Graphviz graph: one node per place, one edge per
// exit, labelled with its directions; gated exits dashed with their rule and
// value; dark and deadly places marked; the start and the finale's places
// highlighted.
#pragma once

#include <string>

#include "authoring/source/database_image.h"
#include "model/adventure_model.h"

namespace fablemoor::authoring {

// The DOT text of the map. `adventure` is the image as the player loads it;
// the image gives the places' names. Every statement stands on a line of its
// own and every attribute value is quoted. Nodes are named p1..p200 and carry
// a `class` of the words start, goal, finale, dark and deadly that apply.
std::string AdventureMapDot(const DatabaseImage& image, const Adventure& adventure);

// Whether Graphviz's dot program is on the PATH.
bool DotInstalled();

// The SVG drawing of a DOT text, made by Graphviz's dot. Raises
// std::runtime_error when dot is not installed or fails.
std::string RenderSvg(const std::string& dot);

}  // namespace fablemoor::authoring
