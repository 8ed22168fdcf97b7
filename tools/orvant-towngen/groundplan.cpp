/*
 * Splits pieces of the ground plan where river bank, quay, street and grass meet. planPointAt
 * gives a point its signed distance to each boundary, cutAlongBoundaries clips a piece against one
 * field after another, and surfaceOf reads the surface of a finished part from the signs. Cut
 * points carry interpolated fields, so later cuts need no new distance queries.
 */
#include "groundplan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace towngen {
namespace {

// The same order whichever triangle asks, so that both sides of an edge cut it at one point.
bool before(const PlanPoint& a, const PlanPoint& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
}

// The fields at a and b must have opposite signs, which keeps the divisor from being zero. Values
// of -1 and 3 give t = 0.25.
PlanPoint crossing(const PlanPoint& a, const PlanPoint& b, int k) {
    const PlanPoint& p = before(a, b) ? a : b;
    const PlanPoint& q = before(a, b) ? b : a;
    float t = p.field[k] / (p.field[k] - q.field[k]);
    PlanPoint r;
    r.x = p.x + (q.x - p.x) * t;
    r.z = p.z + (q.z - p.z) * t;
    for (int i = 0; i < kBoundaryCount; ++i)
        r.field[i] = p.field[i] + (q.field[i] - p.field[i]) * t;
    // Set exactly, since rounding could leave a tiny value of either sign and the point must count
    // as on the line.
    r.field[k] = 0;
    return r;
}

// Sutherland-Hodgman against the zero line of field k; points on the line go to both parts.
void cut(const PlanPolygon& piece, int k, std::vector<PlanPolygon>& parts) {
    PlanPolygon below, above;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const PlanPoint& a = piece[i];
        const PlanPoint& b = piece[(i + 1) % piece.size()];
        float fa = a.field[k], fb = b.field[k];
        if (fa <= 0) below.push_back(a);
        if (fa >= 0) above.push_back(a);
        // Both signs are strict: an end on the line has already gone to both parts and needs no
        // crossing.
        if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
            PlanPoint c = crossing(a, b, k);
            below.push_back(c);
            above.push_back(c);
        }
    }
    // A piece that touches the line with a corner or an edge leaves one or two points on the far
    // side, which are no polygon.
    for (PlanPolygon* part : {&below, &above})
        if (part->size() >= 3) parts.push_back(std::move(*part));
}

float controlDistance(const TownLayout& town, const P2& p) {
    float best = std::numeric_limits<float>::max();
    for (const P2& c : town.controlPoints) best = std::min(best, (c - p).length());
    return best;
}

}  // namespace

PlanPoint planPointAt(const TownLayout& town, float x, float z) {
    P2 p(x, z);
    float river = town.riverDistance(p);
    PlanPoint point;
    point.x = x;
    point.z = z;
    point.field[kBankFoot] = river - town.riverHalfWidth;
    point.field[kBankTop] = river - (town.riverHalfWidth + 1.5f);
    point.field[kQuayEdge] = river - town.quayOuter;
    // The smaller value joins streets and squares into one area: inside either, the field is
    // negative.
    point.field[kStreetEdge] = std::min(town.streetDistance(p) - town.streetHalfWidth,
                                        controlDistance(town, p) - town.squareRadius);
    return point;
}

std::vector<PlanPolygon> cutAlongBoundaries(const PlanPolygon& piece) {
    std::vector<PlanPolygon> parts{piece};
    for (int k = 0; k < kBoundaryCount; ++k) {
        std::vector<PlanPolygon> next;
        for (const PlanPolygon& part : parts) cut(part, k, next);
        parts.swap(next);
    }
    return parts;
}

// Corners on a boundary hold zero, so the sum over the corners decides the side. The order
// matters, as the bank also lies inside the quay edge.
Surface surfaceOf(const PlanPolygon& part) {
    std::array<float, kBoundaryCount> sum{};
    for (const PlanPoint& p : part)
        for (int k = 0; k < kBoundaryCount; ++k) sum[k] += p.field[k];
    if (sum[kBankTop] < 0) return Surface::Bank;
    if (sum[kQuayEdge] < 0) return Surface::Quay;
    if (sum[kStreetEdge] < 0) return Surface::Street;
    return Surface::Grass;
}

}  // namespace towngen
