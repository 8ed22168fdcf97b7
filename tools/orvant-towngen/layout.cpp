/*
 * Lays out a town around fixed points: the edition's map spots and the start position become
 * control points that pin the ground, and streets, bridges, markers, houses and props are placed
 * from them in turn. The TownLayout is filled step by step, and later steps query what earlier
 * ones stored, so the order in makeLayout matters. The river is a polyline, and distances to it
 * and to the streets decide both the surface and the height at a point. Random choices come from
 * one generator passed through the placing steps, so an added or moved draw changes what follows
 * it.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/viewpointtable.h"
#include "noise.h"

namespace towngen {
namespace {

constexpr float kPi = 3.14159265f;
// The character's eye rides about this far above the ground it stands on.
constexpr float kSpotClearance = 1.5f;
// The start position is lower than the map spot at the same place; the character must not start
// inside the ground there.
constexpr float kStartClearance = 0.8f;

std::vector<MapSpot> spotsOf(TownEdition edition) {
    auto table = zelvanor::viewpointTableOf(
        edition == TownEdition::XIV ? zelvanor::Edition::XIV : zelvanor::Edition::XXILite);
    std::vector<MapSpot> spots;
    for (const auto& [key, spot] : table) {
        const zelvanor::math::Vec3& p = spot.position;
        spots.push_back({key.first, key.second, P3(p.x, p.y, p.z)});
    }
    return spots;
}

// A river course that keeps clear of every map spot and of the start position.
std::vector<P2> riverOf(TownEdition edition) {
    std::vector<P2> course;
    if (edition == TownEdition::XIV) {
        // This course runs along z near x = -100, swaying by up to 6, with a point every 20 units.
        for (float z = -600; z <= 700; z += 20) course.push_back({-100 + 6 * std::sin(z / 80), z});
        return course;
    }
    const P2 bends[] = {{-75, -600}, {-76, -250}, {-78, -40}, {-120, 10}, {-200, 60}, {-700, 285}};
    for (std::size_t i = 0; i + 1 < std::size(bends); ++i) {
        P2 a = bends[i], b = bends[i + 1];
        // Points lie about 15 units apart: the first leg, 350 long, gets 23 steps. A leg leaves
        // out its end, which the next leg adds as its start; the last bend is added after the
        // loop.
        int steps = std::max(1, static_cast<int>((b - a).length() / 15));
        for (int k = 0; k < steps; ++k) {
            float t = static_cast<float>(k) / steps;
            P2 p = a + (b - a) * t;
            P2 n = (b - a).normalized().perpendicular();
            // A sideways wave of up to 2.5 units keeps the straight legs from looking ruled.
            course.push_back(p + n * (2.5f * std::sin((p.x + p.z) / 60)));
        }
    }
    course.push_back(bends[std::size(bends) - 1]);
    return course;
}

// Points closer than 1 unit are merged and keep the lower height, so that the ground stays beneath
// both positions: 10 and 9.2 give 9.2. This also keeps street ends at least 1 unit apart, so their
// lengths can be divided by.
void addControl(TownLayout& town, const P2& p, float height) {
    for (std::size_t i = 0; i < town.controlPoints.size(); ++i)
        if ((town.controlPoints[i] - p).length() < 1.0f) {
            town.controlHeights[i] = std::min(town.controlHeights[i], height);
            return;
        }
    town.controlPoints.push_back(p);
    town.controlHeights.push_back(height);
}

void setExtent(TownLayout& town, float margin) {
    float inf = std::numeric_limits<float>::max();
    // The box starts inverted so that the first control point sets both corners. The river does
    // not count towards the extent.
    town.minCorner = {inf, inf};
    town.maxCorner = {-inf, -inf};
    for (const P2& p : town.controlPoints) {
        town.minCorner = {std::min(town.minCorner.x, p.x), std::min(town.minCorner.z, p.z)};
        town.maxCorner = {std::max(town.maxCorner.x, p.x), std::max(town.maxCorner.z, p.z)};
    }
    town.minCorner = town.minCorner - P2(margin, margin);
    town.maxCorner = town.maxCorner + P2(margin, margin);
}

// Prim's minimum spanning tree over the control points: every spot is reachable by street.
void connectStreets(TownLayout& town) {
    std::size_t n = town.controlPoints.size();
    std::vector<bool> in(n, false);
    // Needs at least one control point, which the start position provides. Growing from point 0,
    // each round adds the shortest link from a joined point to one outside, so n points end up
    // with n - 1 streets.
    in[0] = true;
    for (std::size_t added = 1; added < n; ++added) {
        float best = std::numeric_limits<float>::max();
        int from = -1, to = -1;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; in[i] && j < n; ++j) {
                if (in[j]) continue;
                float d = (town.controlPoints[i] - town.controlPoints[j]).length();
                if (d < best) best = d, from = static_cast<int>(i), to = static_cast<int>(j);
            }
        in[to] = true;
        town.streets.push_back({from, to});
    }
}

// Walks a street in half-unit steps and notes the first and last sample near the river. One bridge
// spans everything between them, lengthened by 1 unit at both ends but not beyond the street:
// samples from 20 to 34 on a street of 50 give a bridge from 19 to 35.
void placeBridges(TownLayout& town) {
    for (auto [a, b] : town.streets) {
        P2 pa = town.controlPoints[a], pb = town.controlPoints[b];
        float length = (pb - pa).length();
        float first = -1, last = -1;
        for (float s = 0; s <= length; s += 0.5f) {
            if (town.riverDistance(pa + (pb - pa) * (s / length)) >= town.quayOuter + 1) continue;
            if (first < 0) first = s;
            last = s;
        }
        if (first < 0) continue;
        Bridge bridge;
        bridge.from = pa + (pb - pa) * (std::max(0.0f, first - 1) / length);
        bridge.to = pa + (pb - pa) * (std::min(length, last + 1) / length);
        // The ends take the height of the ground they rest on, so the control heights must be
        // complete by now.
        bridge.fromHeight = town.ground(bridge.from.x, bridge.from.z);
        bridge.toHeight = town.ground(bridge.to.x, bridge.to.z);
        town.bridges.push_back(bridge);
    }
}

// Nearest point of the river's centre line and the river's direction there.
void nearestRiverPoint(const TownLayout& town, const P2& p, P2& point, P2& direction) {
    // Of equally near segments the first one wins. The outputs stay untouched if the river has
    // fewer than two points.
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < town.river.size(); ++i) {
        float t = 0;
        float d = segmentDistance(p, town.river[i], town.river[i + 1], &t);
        if (d >= best) continue;
        best = d;
        point = town.river[i] + (town.river[i + 1] - town.river[i]) * t;
        direction = (town.river[i + 1] - town.river[i]).normalized();
    }
}

void placeMarkers(TownLayout& town) {
    // The markers go beside the first bridge, or halfway along the list of river points when no
    // street crosses.
    P2 mid = town.bridges.empty() ? town.river[town.river.size() / 2]
                                  : (town.bridges[0].from + town.bridges[0].to) * 0.5f;
    P2 centre, along;
    nearestRiverPoint(town, mid, centre, along);
    P2 across = along.perpendicular();
    // The perpendicular may point to either bank; turning it towards the bridge's start puts both
    // markers on that side.
    if (!town.bridges.empty() && (town.bridges[0].from - centre).dot(across) < 0)
        across = across * -1;
    // Four units past the water's edge, with the markers 18 units apart along the river.
    P2 quay = centre + across * (town.riverHalfWidth + 4);
    town.marker1 = quay + along * 9;
    town.marker2 = quay - along * 9;
}

// Tests nine points of the footprint (corners, edge middles and centre) against the town's extent,
// streets and river, then compares circles around the house with squares, markers and earlier
// houses. The result therefore depends on the order in which houses are tried.
bool houseFits(const TownLayout& town, const House& h) {
    P2 side = h.along.perpendicular();
    float radius = 0.5f * std::hypot(h.length, h.depth);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            P2 p = h.centre + h.along * (i * h.length * 0.5f) + side * (j * h.depth * 0.5f);
            if (p.x < town.minCorner.x || p.z < town.minCorner.z || p.x > town.maxCorner.x ||
                p.z > town.maxCorner.z)
                return false;
            if (town.surfaceAt(p) != Surface::Grass) return false;
            if (town.streetDistance(p) < town.streetHalfWidth + 0.6f) return false;
            if (town.riverDistance(p) < town.quayOuter + 1) return false;
        }
    for (const P2& c : town.controlPoints)
        if ((c - h.centre).length() < town.squareRadius + radius) return false;
    for (const Prop& m : {Prop{town.marker1, {}}, Prop{town.marker2, {}}})
        if ((m.position - h.centre).length() < radius + 3) return false;
    for (const House& o : town.houses) {
        float r2 = 0.5f * std::hypot(o.length, o.depth);
        // The circles reach past the walls, so they may overlap somewhat: two houses of 8 by 6
        // have radius 5 each and must stand 8.2 apart.
        if ((o.centre - h.centre).length() < (radius + r2) * 0.82f) return false;
    }
    return true;
}

// The base goes below the lowest corner so that no gap shows on a slope, and the floors count from
// the highest corner. With corners between 10 and 11 and two floors, the house runs from 9.6 to
// 17.4.
void finishHouse(const TownLayout& town, House& h) {
    P2 side = h.along.perpendicular();
    float low = std::numeric_limits<float>::max(), high = -low;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2) {
            P2 p = h.centre + h.along * (i * h.length * 0.5f) + side * (j * h.depth * 0.5f);
            float g = town.ground(p.x, p.z);
            low = std::min(low, g), high = std::max(high, g);
        }
    h.base = low - 0.4f;
    h.top = high + h.floors * 3.2f;
}

// Goes along both sides of a street, row by row, and keeps the houses that fit. The dimensions are
// drawn before the test, so a rejected house uses up random numbers too.
void placeHouses(TownLayout& town, int rows, Random& random) {
    bool modernTown = town.edition == TownEdition::XXI;
    for (auto [a, b] : town.streets) {
        P2 pa = town.controlPoints[a], pb = town.controlPoints[b];
        P2 along = (pb - pa).normalized();
        float length = (pb - pa).length();
        for (int sideSign = -1; sideSign <= 1; sideSign += 2)
            for (int row = 0; row < rows; ++row) {
                float s = 4;
                while (s < length - 4) {
                    House h;
                    h.along = along;
                    h.length = random.uniform(7, 12);
                    h.depth = random.uniform(6, 9);
                    h.floors = random.range(1, 3);
                    h.modern = modernTown && random.uniform(0, 1) < 0.4f;
                    if (h.modern) h.floors += 1;
                    h.plaster = random.range(0, 1);
                    // The offset runs to the house's centre, which leaves the front wall of row 0
                    // at 1.2 units from the street. Rows are 11 apart, more than the greatest
                    // depth of 9.
                    float offset = town.streetHalfWidth + 1.2f + row * 11.0f + h.depth * 0.5f;
                    h.centre = pa + along * (s + h.length * 0.5f) +
                               along.perpendicular() * (offset * sideSign);
                    if (houseFits(town, h)) {
                        finishHouse(town, h);
                        town.houses.push_back(h);
                    }
                    // Advances after a rejected house as well; otherwise the loop could stay at
                    // one spot.
                    s += h.length + random.uniform(0.6f, 2.5f);
                }
            }
    }
}

void placeProps(TownLayout& town, Random& random) {
    for (const P2& c : town.controlPoints)
        for (int k = 0; k < 2; ++k) {
            float angle = random.uniform(0, 2 * kPi);
            P2 dir(std::cos(angle), std::sin(angle));
            P2 p = c + dir * (town.squareRadius - 3);
            // The bench stands 3 units inside the square's rim and faces its centre. One that
            // would land near the river is dropped, not moved.
            if (town.riverDistance(p) > town.quayOuter + 2) town.benches.push_back({p, dir * -1});
        }
    for (auto [a, b] : town.streets) {
        P2 pa = town.controlPoints[a], pb = town.controlPoints[b];
        P2 along = (pb - pa).normalized();
        float length = (pb - pa).length();
        // Lamps start and stop 4 and 0 units outside the squares at the two ends, so a short
        // street may get none.
        for (float s = town.squareRadius + 4; s < length - town.squareRadius; s += 28) {
            P2 p = pa + along * s + along.perpendicular() * (town.streetHalfWidth + 0.5f);
            // The distance test also keeps lamps off the stretches that bridges cover.
            if (town.riverDistance(p) > town.quayOuter + 1) town.lamps.push_back({p, along});
        }
    }
}

}  // namespace

// Here s runs from 0 to 1 along the bridge. The sine arches the deck by 1.8 at the middle, and
// 0.15 lifts it clear of the ground at the ends: between heights 10 and 12 the middle lies at
// 12.95.
float Bridge::deckHeightAt(float s) const {
    return lerpf(fromHeight, toHeight, s) + 1.8f * std::sin(kPi * s) + 0.15f;
}

float TownLayout::riverDistance(const P2& p) const {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < river.size(); ++i)
        best = std::min(best, segmentDistance(p, river[i], river[i + 1]));
    return best;
}

// The sign is relative to the river's direction at the nearest point; a point on the centre line
// counts as side 1.
int TownLayout::riverSide(const P2& p) const {
    P2 point, direction;
    nearestRiverPoint(*this, p, point, direction);
    return (p - point).dot(direction.perpendicular()) >= 0 ? 1 : -1;
}

float TownLayout::streetDistance(const P2& p) const {
    float best = std::numeric_limits<float>::max();
    for (auto [a, b] : streets)
        best = std::min(best, segmentDistance(p, controlPoints[a], controlPoints[b]));
    return best;
}

bool TownLayout::onBridge(const P2& p) const {
    for (const Bridge& b : bridges)
        if (segmentDistance(p, b.from, b.to) < streetHalfWidth + 1) return true;
    return false;
}

// The river is tested first, so a street that crosses it is bank or quay there. The 1.5 units of
// bank and the order of the tests must agree with planPointAt and surfaceOf, which classify the
// cut ground.
Surface TownLayout::surfaceAt(const P2& p) const {
    float d = riverDistance(p);
    if (d < riverHalfWidth + 1.5f) return Surface::Bank;
    if (d < quayOuter) return Surface::Quay;
    if (streetDistance(p) < streetHalfWidth) return Surface::Street;
    for (const P2& c : controlPoints)
        if ((c - p).length() < squareRadius) return Surface::Street;
    return Surface::Grass;
}

// Computes the land height and the river channel separately, then blends them by distance from the
// river. It needs the control points, their heights, the river and the seed, but no streets or
// bridges.
float TownLayout::ground(float x, float z) const {
    P2 p(x, z);
    float sum = 0, weights = 0, nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < controlPoints.size(); ++i) {
        float d2 = (controlPoints[i] - p).dot(controlPoints[i] - p);
        // Weights fall with the fourth power of the distance, so a near control point dominates:
        // 1/16 at the point itself against 1/10816 ten units away. The 4 prevents a division by
        // zero.
        float w = 1.0f / ((d2 + 4) * (d2 + 4));
        sum += w * controlHeights[i];
        weights += w;
        nearest = std::min(nearest, std::sqrt(d2));
    }
    Noise noise(seed);
    float hills = (noise.fractal(x / 140, z / 140, 4) - 0.35f) * 40;
    // Hills are absent within 60 units of a control point and reach full height at 200, so they
    // cannot bury a map spot.
    float base = sum / weights + hills * smoothstepf(60, 200, nearest);
    base = std::max(base, quayLevel + 1.5f);
    float d = riverDistance(p);
    // The bed rises from 1.2 at the centre line to 3.0 at the water's edge, squared for a rounded
    // bottom: halfway out it is 1.65. The bank then climbs to the quay level within 1.5 units.
    float channel =
        d < riverHalfWidth          ? lerpf(1.2f, 3.0f, (d / riverHalfWidth) * (d / riverHalfWidth))
        : d < riverHalfWidth + 1.5f ? lerpf(3.0f, quayLevel, (d - riverHalfWidth) / 1.5f)
                                    : quayLevel;
    return lerpf(channel, base, smoothstepf(quayOuter, blendOuter, d));
}

std::string editionFolder(TownEdition edition) {
    return edition == TownEdition::XIV ? "secxiv" : "secxxilite";
}

std::string editionSuffix(TownEdition edition) {
    return edition == TownEdition::XIV ? "XIV" : "XXI";
}

// The street width is set before anything measures against it. Streets need the control points,
// bridges need streets and ground, markers need the bridges, and houses keep clear of the markers
// and inside the extent.
TownLayout makeLayout(TownEdition edition, TownSize size, unsigned seed) {
    TownLayout town;
    town.edition = edition;
    town.seed = seed;
    town.spots = spotsOf(edition);
    town.river = riverOf(edition);
    if (edition == TownEdition::XXI) town.streetHalfWidth = 4;
    for (const MapSpot& s : town.spots)
        addControl(town, {s.position.x, s.position.z}, s.position.y - kSpotClearance);
    addControl(town, {town.start.x, town.start.z}, town.start.y - kStartClearance);
    float lowest = *std::min_element(town.controlHeights.begin(), town.controlHeights.end());
    // The higher flood stays at least 0.6 below the lowest control height: with a lowest of 8 it
    // is 7.4, and from 9.2 upwards it stops at 8.6. The lower flood lies 55 percent of the way up
    // from the normal water level.
    town.floodLevel2 = std::min(8.6f, lowest - 0.6f);
    town.floodLevel1 = kWaterLevel + (town.floodLevel2 - kWaterLevel) * 0.55f;
    setExtent(town, size == TownSize::Small ? 60.0f : 160.0f);
    connectStreets(town);
    placeBridges(town);
    placeMarkers(town);
    // Adding the edition gives the two towns different random sequences for one seed. Unsigned
    // arithmetic wraps, so a large seed is no problem.
    Random random(seed * 7919u + static_cast<unsigned>(edition));
    placeHouses(town, size == TownSize::Small ? 1 : size == TownSize::Default ? 3 : 5, random);
    placeProps(town, random);
    return town;
}

}  // namespace towngen
