// The map of an adventure as a Graphviz graph: one node per place, one edge per
// exit, labelled with its directions; gated exits dashed with their rule and
// value; dark and deadly places marked; the start and the finale's places
// highlighted; on request, the places where the solver found a game lost or
// left to luck.
#pragma once

#include <string>

#include "authoring/source/database_image.h"
#include "model/adventure_model.h"
#include "solver/solver.h"

namespace fablemoor::authoring {

// The DOT text of the map. `adventure` is the image as the player loads it;
// the image gives the places' names. Every statement stands on a line of its
// own and every attribute value is quoted. Nodes are named p1..p200 and carry
// a `class` of the words start, goal, finale, dark and deadly that apply.
// With `analysis` (the solver's result for the same adventure), a graph label
// tells what its search explored; when it explored every reachable state, the
// places where a dead-end state has the player carry the class lost and those
// where a lucky state has the player the class lucky, each with a note of how
// many. An incomplete search proves neither: no place is marked then.
std::string AdventureMapDot(const DatabaseImage& image, const Adventure& adventure,
                            const SolveResult* analysis = nullptr);

// Whether Graphviz's dot program is on the PATH.
bool DotInstalled();

// The SVG drawing of a DOT text, made by Graphviz's dot; what dot said on
// stderr goes to `said`, also when it fails. Raises std::runtime_error when dot is not installed
// or fails: ends with a status other than 0, is killed, or writes what cannot
// be SVG (nothing, bytes that are not UTF-8, control characters). dot runs in
// a process group of its own, killed when the drawing ends in any other way
// and when this program gets SIGINT, SIGTERM or SIGHUP meanwhile (stopped
// and continued with it on SIGTSTP); the graph
// reaches it through a temporary file in $TMPDIR (else /tmp) that has no
// name, so none is left behind.
std::string RenderSvg(const std::string& dot, std::string* said = nullptr);

}  // namespace fablemoor::authoring
