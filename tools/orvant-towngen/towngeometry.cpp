/*
 * Builds the town's meshes from its layout. The build functions at the end each walk a part of the
 * layout and hand faces to a MeshBuilder, filed under the material name the edition's palette
 * gives for a role. Houses are laid out in a local frame turned to their direction, while the
 * ground is a height grid whose triangles are cut where surfaces meet. Many faces are passed with
 * an outward direction, because the same corner order serves both sides of a wall or bridge.
 * Water, flood markers and sky come as separate named objects.
 */
#include "towngeometry.h"

#include <algorithm>
#include <cmath>

#include "groundplan.h"
#include "palette.h"
#include "texturegen.h"

namespace towngen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFloorHeight = 3.2f;
constexpr float kRoofOverhang = 0.2f;
constexpr float kDeckThickness = 0.7f;
constexpr float kParapetHeight = 1.05f;
constexpr float kParapetOverlap = 0.05f;

// Faces must be filed under names from this palette: the scene writer looks each name up there and
// adds no object for one it does not find.
std::string mat(const TownLayout& town, Role role) {
    return materialFor(town.edition, role).name;
}

Role roleOf(Surface s) {
    switch (s) {
        case Surface::Bank:
            return Role::Bank;
        case Surface::Quay:
            return Role::Quay;
        case Surface::Street:
            return Role::Street;
        default:
            return Role::Grass;
    }
}

// The normal of a height field, scaled by 2 * step to avoid a division. With step 1.5 and ground
// rising one metre per metre along x, dx is 3 and the vector (-3, 3, 0) leans back by 45 degrees.
// Step must be above zero, or level ground gives a zero vector.
P3 groundNormal(const TownLayout& town, float x, float z, float step) {
    float dx = town.ground(x + step, z) - town.ground(x - step, z);
    float dz = town.ground(x, z + step) - town.ground(x, z - step);
    return P3(-dx, 2 * step, -dz).normalized();
}

// A local frame on the ground plan: x runs along the given direction, z at a right angle to it,
// and y stays the world's height. The direction must have length 1, or everything placed with it
// is stretched. at() gives a position, out() only a direction, without the origin.
struct Frame {
    P3 origin;
    P2 along;
    P3 at(float x, float y, float z) const {
        return origin + P3(along.x, 0, along.z) * x + P3(-along.z, 0, along.x) * z + P3(0, y, 0);
    }
    P3 out(float x, float z) const {
        return P3(along.x, 0, along.z) * x + P3(-along.z, 0, along.x) * z;
    }
};

// A flat rectangle standing in front of a wall: x along the wall, y up, at depth z in the frame.
void facadeQuad(MeshBuilder& m, const std::string& material, const Frame& f, float x0, float x1,
                float y0, float y1, float z, float outwardSign, bool alongX) {
    P3 a, b, c, d, outward;
    if (alongX) {
        a = f.at(x0, y0, z), b = f.at(x1, y0, z), c = f.at(x1, y1, z), d = f.at(x0, y1, z);
        outward = f.out(0, outwardSign);
    } else {
        a = f.at(z, y0, x0), b = f.at(z, y0, x1), c = f.at(z, y1, x1), d = f.at(z, y1, x0);
        outward = f.out(outwardSign, 0);
    }
    m.quad(material, a, b, c, d, P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), outward);
}

// Each floor gets a row of openings on both long walls and one window on each end wall. The
// rectangles stand 0.03 in front of the wall, as faces in the same plane would flicker.
void addWindows(MeshBuilder& m, const TownLayout& town, const House& h, const Frame& f,
                float groundFloor) {
    float hl = h.length * 0.5f, hd = h.depth * 0.5f;
    for (int floor = 0; floor < h.floors; ++floor) {
        float y0 = groundFloor + floor * kFloorHeight + 1.0f, y1 = y0 + 1.3f;
        for (int side = -1; side <= 1; side += 2) {
            // About one opening per 2.6 metres, but at least one. A house 10 long gets three,
            // centred at -3.33, 0 and 3.33.
            int count = std::max(1, static_cast<int>(h.length / 2.6f));
            for (int k = 0; k < count; ++k) {
                float cx = -hl + (k + 0.5f) * h.length / count;
                // One door per house, on the ground floor of the +1 side: the middle opening, or
                // the one past the middle when the count is even. It takes the place of the window
                // and its grate.
                bool door = floor == 0 && side == 1 && k == count / 2;
                if (door) {
                    facadeQuad(m, mat(town, Role::Door), f, cx - 0.6f, cx + 0.6f, groundFloor,
                               groundFloor + 2.3f, hd + 0.03f, 1, true);
                    continue;
                }
                float width = h.modern ? h.length / count - 0.3f : 1.0f;
                facadeQuad(m, mat(town, Role::Window), f, cx - width / 2, cx + width / 2, y0, y1,
                           side * (hd + 0.03f), static_cast<float>(side), true);
                // Ground-floor windows of older houses get bars, a little larger than the window
                // and 0.09 in front of it.
                if (floor == 0 && !h.modern)
                    facadeQuad(m, mat(town, Role::Grate), f, cx - 0.6f, cx + 0.6f, y0 - 0.1f,
                               y1 + 0.1f, side * (hd + 0.12f), static_cast<float>(side), true);
            }
            facadeQuad(m, mat(town, Role::Window), f, -0.5f, 0.5f, y0, y1, side * (hl + 0.03f),
                       static_cast<float>(side), false);
        }
    }
}

// Two sloping rectangles meet at the ridge and reach past the walls, and a triangle closes each
// end. For a depth of 8 the ridge is 2.8 above the wall top and the eaves 0.2 below it.
void addGableRoof(MeshBuilder& m, const TownLayout& town, const House& h, const Frame& f) {
    float hl = h.length * 0.5f + 0.4f, hd = h.depth * 0.5f + 0.5f;
    float eave = h.top - 0.2f, ridge = h.top + h.depth * 0.35f;
    std::string roof = mat(town, Role::Roof);
    // The slope's true length in texture repeats of two metres, so tiles keep their size on steep
    // roofs. A depth of 8 gives hypot(4.5, 3) / 2, about 2.7.
    float slope = std::hypot(hd, ridge - eave) / 2.0f;
    for (int side = -1; side <= 1; side += 2) {
        P3 a = f.at(-hl, eave, side * hd), b = f.at(hl, eave, side * hd);
        P3 c = f.at(hl, ridge, 0), d = f.at(-hl, ridge, 0);
        P3 outward = f.out(0, static_cast<float>(side)) + P3(0, 1, 0);
        m.quad(roof, a, b, c, d, P3(0, 0, 0), P3(h.length / 2, 0, 0), P3(h.length / 2, slope, 0),
               P3(0, slope, 0), outward);
    }
    std::string wall = mat(town, h.plaster ? Role::WallOchre : Role::Wall);
    // Without the overhang, so the triangles stand flush with the end walls below them.
    float wl = h.length * 0.5f, wd = h.depth * 0.5f;
    for (int end = -1; end <= 1; end += 2)
        m.flatTriangle(wall, f.at(end * wl, h.top, -wd), f.at(end * wl, h.top, wd),
                       f.at(end * wl, ridge, 0), P3(0, 0, 0), P3(h.depth / 3, 0, 0),
                       P3(h.depth / 6, 1, 0), f.out(static_cast<float>(end), 0));
}

// A slab overhanging the walls; seen from the street its underside closes the joint.
void addFlatRoof(MeshBuilder& m, const TownLayout& town, const House& h, const Frame& f) {
    float hl = h.length * 0.5f + kRoofOverhang, hd = h.depth * 0.5f + kRoofOverhang;
    std::string concrete = mat(town, Role::Concrete);
    m.box(concrete, f.origin, h.along, -hl, hl, h.top, h.top + 0.6f, -hd, hd, 3.0f);
    m.underside(concrete, f.origin, h.along, -hl, hl, h.top, -hd, hd, 3.0f);
}

void addHouse(MeshBuilder& m, const TownLayout& town, const House& h) {
    // The origin lies at height 0, so the heights used for walls, windows and roof are world
    // heights.
    Frame f{P3(h.centre.x, 0, h.centre.z), h.along};
    float hl = h.length * 0.5f, hd = h.depth * 0.5f;
    Role wall = h.modern ? Role::Concrete : (h.plaster ? Role::WallOchre : Role::Wall);
    m.box(mat(town, wall), f.origin, h.along, -hl, hl, h.base, h.top, -hd, hd, 3.0f);
    // Floors are counted down from the wall top: a top of 10 and two floors put the ground floor
    // at 3.6. The walls may start lower, at h.base, without moving the windows.
    float groundFloor = h.top - h.floors * kFloorHeight;
    addWindows(m, town, h, f, groundFloor);
    if (h.modern)
        addFlatRoof(m, town, h, f);
    else
        addGableRoof(m, town, h, f);
}

// One stretch of a beam with top, underside and two sides. The cross-sections at its ends get no
// faces, since the next stretch continues there. The side directions come from l0 - r0, so left
// and right may be swapped but must not coincide. v0 and v1 carry the texture on from one stretch
// to the next.
void addDeckSegment(MeshBuilder& m, const std::string& material, P3 l0, P3 r0, P3 l1, P3 r1,
                    float thickness, float v0, float v1) {
    P3 down(0, -thickness, 0), up(0, 1, 0);
    float w = (l0 - r0).length() / 4;
    m.quad(material, l0, r0, r1, l1, P3(0, v0, 0), P3(w, v0, 0), P3(w, v1, 0), P3(0, v1, 0), up);
    m.quad(material, l0 + down, r0 + down, r1 + down, l1 + down, P3(0, v0, 0), P3(w, v0, 0),
           P3(w, v1, 0), P3(0, v1, 0), up * -1);
    P3 side = (l0 - r0).normalized();
    m.quad(material, l0, l1, l1 + down, l0 + down, P3(v0, 0, 0), P3(v1, 0, 0), P3(v1, 0.2f, 0),
           P3(v0, 0.2f, 0), side);
    m.quad(material, r0, r1, r1 + down, r0 + down, P3(v0, 0, 0), P3(v1, 0, 0), P3(v1, 0.2f, 0),
           P3(v0, 0.2f, 0), side * -1);
}

void addBridge(MeshBuilder& m, const TownLayout& town, const Bridge& b) {
    P2 dir = (b.to - b.from).normalized();
    P2 side = dir.perpendicular();
    float length = (b.to - b.from).length();
    float hw = town.streetHalfWidth;
    // Stretches of about two metres, but at least eight so that a short bridge still shows its
    // curve: a length of 30 gives 15 and a length of 10 gives 8.
    int segments = std::max(8, static_cast<int>(length / 2));
    std::string stone = mat(town, Role::Quay);
    std::string rail = town.edition == TownEdition::XIV ? stone : mat(town, Role::Iron);
    for (int i = 0; i < segments; ++i) {
        float s0 = static_cast<float>(i) / segments, s1 = static_cast<float>(i + 1) / segments;
        P2 c0 = b.from + dir * (s0 * length), c1 = b.from + dir * (s1 * length);
        float y0 = b.deckHeightAt(s0), y1 = b.deckHeightAt(s1);
        auto pt = [](const P2& p, float y) { return P3(p.x, y, p.z); };
        addDeckSegment(m, mat(town, Role::Street), pt(c0 + side * hw, y0), pt(c0 - side * hw, y0),
                       pt(c1 + side * hw, y1), pt(c1 - side * hw, y1), kDeckThickness,
                       s0 * length / 4, s1 * length / 4);
        // The parapet stands a little into the deck and reaches below it, so no gap opens
        // between them and its face hides the deck's edge.
        for (int k = -1; k <= 1; k += 2) {
            // The outer edge is passed as left on both sides, so the beam mirrors itself with k.
            // It hangs 1.8 down from a top 1.05 above the deck and so ends 0.05 below the deck's
            // underside.
            float inner = hw - kParapetOverlap, outer = hw + 0.4f;
            P3 rise(0, kParapetHeight, 0);
            addDeckSegment(m, rail, pt(c0 + side * (k * outer), y0) + rise,
                           pt(c0 + side * (k * inner), y0) + rise,
                           pt(c1 + side * (k * outer), y1) + rise,
                           pt(c1 + side * (k * inner), y1) + rise,
                           kParapetHeight + kDeckThickness + kParapetOverlap, s0 * length / 4,
                           s1 * length / 4);
        }
    }
    // Two piers, at a quarter and three quarters of the length. They stop at the deck's underside
    // and reach 0.3 past its edge, less than the parapet's 0.4, so the parapet still stands out
    // over them.
    for (float s = 0.25f; s < 0.8f; s += 0.5f) {
        P2 c = b.from + dir * (s * length);
        m.box(stone, P3(c.x, 0, c.z), dir, -1.2f, 1.2f, 0.5f, b.deckHeightAt(s) - kDeckThickness,
              -hw - 0.3f, hw + 0.3f, 3.0f);
    }
}

void addBench(MeshBuilder& m, const TownLayout& town, const Prop& p) {
    std::string wood = mat(town, Role::Bench);
    P2 along = p.facing.perpendicular();
    // The origin is sunk 0.1 into the ground and the legs go another 0.2 down, so they still meet
    // the ground on a slope. The seat's top ends up 0.45 above the ground.
    P3 o(p.position.x, town.ground(p.position.x, p.position.z) - 0.1f, p.position.z);
    m.box(wood, o, along, -0.9f, 0.9f, 0.45f, 0.55f, -0.25f, 0.25f, 1.0f);
    m.box(wood, o, along, -0.9f, 0.9f, 0.55f, 1.0f, -0.3f, -0.22f, 1.0f);
    for (float x : {-0.75f, 0.75f})
        m.box(wood, o, along, x - 0.06f, x + 0.06f, -0.2f, 0.45f, -0.2f, 0.2f, 1.0f);
}

void addLamp(MeshBuilder& m, const TownLayout& town, const Prop& p) {
    std::string iron = mat(town, Role::Iron);
    // Sunk by 0.2 so the post's foot stays covered on uneven ground; the lamp's head then starts
    // 4.2 above it.
    P3 o(p.position.x, town.ground(p.position.x, p.position.z) - 0.2f, p.position.z);
    m.box(iron, o, p.facing, -0.08f, 0.08f, 0, 4.4f, -0.08f, 0.08f, 1.0f);
    m.box(iron, o, p.facing, -0.25f, 0.25f, 4.4f, 4.8f, -0.25f, 0.25f, 1.0f);
}

void addMarker(MeshBuilder& m, const TownLayout& town, const P2& at, float level) {
    // The box centre is the flood level the water is sent to, so post and plate are centred there.
    std::string paint = mat(town, Role::Marker);
    // Mirrors the bottom about the level: with a quay at 2 and a level of 3 the post runs from 1.7
    // to 4.3. A part added here must also be symmetric about the level, or the box centre moves.
    // The level has to lie above the post's bottom.
    float bottom = town.quayLevel - 0.3f, top = 2 * level - bottom;
    P3 o(at.x, 0, at.z);
    m.box(paint, o, P2(1, 0), -0.3f, 0.3f, bottom, top, -0.3f, 0.3f, 2.0f);
    m.box(paint, o, P2(1, 0), -0.8f, 0.8f, level - 0.08f, level + 0.08f, -0.8f, 0.8f, 2.0f);
}

// A flat sheet of 16 by 16 rectangles reaching 40 past the town on each side. Texture coordinates
// come from world positions, so the pattern runs on across the rectangles.
void addWater(MeshBuilder& m, const TownLayout& town) {
    std::string water = mat(town, Role::Water);
    P2 lo = town.minCorner - P2(40, 40), hi = town.maxCorner + P2(40, 40);
    const int n = 16;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float x0 = lerpf(lo.x, hi.x, static_cast<float>(i) / n),
                  x1 = lerpf(lo.x, hi.x, (i + 1.0f) / n);
            float z0 = lerpf(lo.z, hi.z, static_cast<float>(j) / n),
                  z1 = lerpf(lo.z, hi.z, (j + 1.0f) / n);
            auto uv = [](float x, float z) { return P3(x / 8, z / 8, 0); };
            m.quad(water, P3(x0, kWaterLevel, z0), P3(x0, kWaterLevel, z1), P3(x1, kWaterLevel, z1),
                   P3(x1, kWaterLevel, z0), uv(x0, z0), uv(x0, z1), uv(x1, z1), uv(x1, z0),
                   P3(0, 1, 0));
        }
}

// A whole sphere: past the town's edge the view meets its lower half, in the haze colour of the
// sky texture's rim. The texture is laid over the dome seen from above, the zenith at its centre
// and the horizon on the inscribed circle, so the clouds do not pinch overhead.
void addSky(MeshBuilder& m, const TownLayout& town) {
    std::string sky = mat(town, Role::Sky);
    P2 centre = (town.minCorner + town.maxCorner) * 0.5f;
    // Half the town's diagonal plus 400, so the dome encloses the town and the water's margin
    // around it.
    float radius = (town.maxCorner - town.minCorner).length() * 0.5f + 400;
    const int rings = 16, sectors = 32;
    auto point = [&](int ring, int sector, P3& uv) {
        // Ring 0 is straight down and ring 16 straight up. The even count puts ring 8 exactly on
        // the horizon, where the texture mapping changes its slope.
        float elevation = -kPi / 2 + kPi * ring / rings;
        float azimuth = 2 * kPi * sector / sectors;
        float r = skyTextureRadius(elevation);
        uv = P3(0.5f + r * std::cos(azimuth), 0.5f + r * std::sin(azimuth), 0);
        return P3(centre.x + radius * std::cos(elevation) * std::cos(azimuth),
                  radius * std::sin(elevation),
                  centre.z + radius * std::cos(elevation) * std::sin(azimuth));
    };
    P3 middle(centre.x, 0, centre.z);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            P3 ua, ub, uc, ud;
            P3 a = point(r, s, ua), b = point(r, s + 1, ub), c = point(r + 1, s + 1, uc),
               d = point(r + 1, s, ud);
            // Seen from inside: faces point towards the centre. The rings at the poles are
            // points: one triangle per sector there.
            if (r > 0) m.flatTriangle(sky, a, b, c, ua, ub, uc, middle - (a + c) * 0.5f);
            if (r + 1 < rings) m.flatTriangle(sky, a, c, d, ua, uc, ud, middle - (a + c) * 0.5f);
        }
}

// Heights and normals of the ground: the grid's worked out once, the cut points' on demand.
struct GroundSampler {
    const TownLayout& town;
    float step;
    std::vector<P3> points, normals;

    void at(const PlanPoint& p, P3& position, P3& normal) const {
        if (p.gridIndex >= 0) {
            position = points[p.gridIndex];
            normal = normals[p.gridIndex];
            return;
        }
        position = P3(p.x, town.ground(p.x, p.z), p.z);
        normal = groundNormal(town, p.x, p.z, step);
    }
};

// A triangle of the ground grid, cut where its surfaces meet, each part in its own material.
void addGroundPiece(MeshBuilder& m, const TownLayout& town, const GroundSampler& ground,
                    const PlanPolygon& triangle) {
    for (const PlanPolygon& part : cutAlongBoundaries(triangle)) {
        std::string material = mat(town, roleOf(surfaceOf(part)));
        // Splits the part into a fan around its first corner: five corners give (0,1,2), (0,2,3)
        // and (0,3,4). This needs convex parts and keeps their winding. Fewer than three corners
        // give nothing, and writing k + 1 < size avoids an unsigned wrap when the part is empty.
        for (std::size_t k = 1; k + 1 < part.size(); ++k) {
            P3 p[3], n[3], uv[3];
            const PlanPoint* corners[3] = {&part[0], &part[k], &part[k + 1]};
            for (int c = 0; c < 3; ++c) {
                ground.at(*corners[c], p[c], n[c]);
                uv[c] = P3(p[c].x / 4, p[c].z / 4, 0);
            }
            m.triangle(material, p, uv, n);
        }
    }
}

}  // namespace

// The number of triangles grows with the square of the fineness: going from 3 to 0.8 gives about
// 14 times as many.
float cellSizeFor(TownSize size) {
    return size == TownSize::Small ? 8.0f : size == TownSize::Default ? 3.0f : 0.8f;
}

MeshBuilder buildTerrain(const TownLayout& town, float cell) {
    MeshBuilder m;
    // Rounded up so the grid covers the whole town and may reach past its far corner: a width of
    // 100 with cells of 3 gives 34 cells, or 102. The cell size must be above zero.
    int nx = static_cast<int>(std::ceil((town.maxCorner.x - town.minCorner.x) / cell));
    int nz = static_cast<int>(std::ceil((town.maxCorner.z - town.minCorner.z) / cell));
    // One more point than cells in each direction, stored row by row along x.
    std::vector<PlanPoint> grid((nx + 1) * (nz + 1));
    // Half a cell as the step measures each slope over one cell's width, so the shading suits the
    // grid's detail.
    GroundSampler ground{town, cell * 0.5f, std::vector<P3>(grid.size()),
                         std::vector<P3>(grid.size())};
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            int k = j * (nx + 1) + i;
            float x = town.minCorner.x + i * cell, z = town.minCorner.z + j * cell;
            grid[k] = planPointAt(town, x, z);
            // Set after planPointAt has filled the point; the index is what lets the sampler reuse
            // the stored height and normal.
            grid[k].gridIndex = k;
            ground.points[k] = P3(x, town.ground(x, z), z);
            ground.normals[k] = groundNormal(town, x, z, ground.step);
        }
    // A second pass, because each cell also needs the points of the next row.
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // A row holds nx + 1 points, so with 34 cells the point one row on is 35 further. Both
            // triangles share the diagonal from k00 to k11 and turn the same way.
            int k00 = j * (nx + 1) + i, k10 = k00 + 1, k01 = k00 + nx + 1, k11 = k01 + 1;
            // Counter-clockwise from above: (x0,z0) -> (x0,z1) -> (x1,z1).
            addGroundPiece(m, town, ground, {grid[k00], grid[k01], grid[k11]});
            addGroundPiece(m, town, ground, {grid[k00], grid[k11], grid[k10]});
        }
    return m;
}

MeshBuilder buildStructures(const TownLayout& town) {
    MeshBuilder m;
    for (const House& h : town.houses) addHouse(m, town, h);
    for (const Bridge& b : town.bridges) addBridge(m, town, b);
    return m;
}

MeshBuilder buildFurniture(const TownLayout& town) {
    MeshBuilder m;
    for (const Prop& p : town.benches) addBench(m, town, p);
    for (const Prop& p : town.lamps) addLamp(m, town, p);
    return m;
}

// Each marker has a mesh of its own because its box centre stands for its own flood level; in one
// mesh the two would share a single box.
std::vector<NamedObject> buildNamedObjects(const TownLayout& town) {
    std::vector<NamedObject> objects(4);
    objects[0].name = "pPlane1";
    addWater(objects[0].mesh, town);
    objects[1].name = "cheia1";
    addMarker(objects[1].mesh, town, town.marker1, town.floodLevel1);
    objects[2].name = "cheia2";
    addMarker(objects[2].mesh, town, town.marker2, town.floodLevel2);
    objects[3].name = "skydome";
    addSky(objects[3].mesh, town);
    return objects;
}

}  // namespace towngen
