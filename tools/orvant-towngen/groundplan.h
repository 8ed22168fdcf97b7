#pragma once

#include <array>
#include <vector>

#include "layout.h"

namespace towngen {

// The lines on the ground plan where one surface meets another, each the zero line of a field
// that is negative on the river's (or the street's) side.
enum Boundary { kBankFoot, kBankTop, kQuayEdge, kStreetEdge, kBoundaryCount };

struct PlanPoint {
    float x = 0, z = 0;
    int gridIndex = -1;  // the grid point it is, or -1 for a point made by a cut
    std::array<float, kBoundaryCount> field{};
};
// A convex piece of the ground plan, counter-clockwise seen from above.
using PlanPolygon = std::vector<PlanPoint>;

PlanPoint planPointAt(const TownLayout& town, float x, float z);

// Cuts the piece along every boundary, so that each part lies on one surface and the surfaces
// meet along the boundaries rather than along the grid. Parts that share an edge get the same
// cut points on it, bit for bit: the ground has no cracks.
std::vector<PlanPolygon> cutAlongBoundaries(const PlanPolygon& piece);

Surface surfaceOf(const PlanPolygon& part);

}  // namespace towngen
