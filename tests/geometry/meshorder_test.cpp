/*
 * Checks that orderForDrawing reorders a mesh for the vertex cache without changing what is drawn.
 * A grid is shuffled on purpose and split between two material groups that share its vertices. One
 * test compares the triangles by position before and after, since indices lose their meaning once
 * vertices move; another measures cache misses and the order in which vertices are first used. The
 * last one passes a broken index list, which must come back untouched.
 */
#include "geometry/meshorder.h"

#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"

namespace {

using zelvanor::geometry::Mesh;
using zelvanor::geometry::orderForDrawing;
using zelvanor::materials::IMaterialGroup;
using zelvanor::materials::MaterialGroup;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;
namespace render = zelvanor::render;

using Triangle = std::array<std::array<float, 3>, 3>;

// Gives 25 × 25 = 625 used vertices and 24 × 24 × 2 = 1152 triangles, far more than the 16 cache
// entries the misses are counted with.
constexpr int kSide = 24;

// A grid of kSide × kSide squares whose vertices and triangles come in a shuffled order, as
// a modelling tool's export might; vertex kSide² + 2·kSide + 1 is used by no triangle.
void fillShuffledGrid(Mesh& mesh) {
    const int side = kSide + 1;
    // Maps a grid point, numbered row by row, to its shuffled slot in the vertex list. Positions,
    // normals and triangles all go through it, so they agree on which vertex is which.
    std::vector<unsigned> place(side * side);
    for (unsigned i = 0; i < place.size(); ++i) place[i] = i;
    // A fixed seed, so repeated runs of the same build get the same grid and a failure can be
    // repeated.
    std::mt19937 random(7);
    std::shuffle(place.begin(), place.end(), random);
    AttributeList positions(place.size() + 1), normals(place.size() + 1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            positions[place[y * side + x]] = Vec3(float(x), float(y), 0.0f);
            normals[place[y * side + x]] = Vec3(float(x), float(y), 1.0f);
        }
    }
    positions.back() = Vec3(-5.0f, -5.0f, -5.0f);
    normals.back() = Vec3(-5.0f, -5.0f, 1.0f);
    std::vector<std::array<unsigned, 3>> triangles;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const unsigned a = place[y * side + x], b = place[y * side + x + 1];
            const unsigned c = place[(y + 1) * side + x], d = place[(y + 1) * side + x + 1];
            // Both triangles share the diagonal from a to d and wind the same way, so a triangle
            // turned over by the reordering would stand out.
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    }
    std::shuffle(triangles.begin(), triangles.end(), random);
    IndexList first, second;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Every third triangle goes to the second group, 384 against 768. Neighbours often end up
        // in different groups, so one vertex order has to serve both.
        IndexList& list = i % 3 == 0 ? second : first;
        list.insert(list.end(), triangles[i].begin(), triangles[i].end());
    }
    mesh.getVertexData()->setAttribute(render::ATTRIBUTE_POSITION, std::move(positions));
    mesh.getVertexData()->setAttribute(render::ATTRIBUTE_NORMAL, std::move(normals));
    for (int id : {1, 2}) {
        MaterialGroup group;
        group.setMaterialId(id);
        group.setIndices(id == 1 ? first : second);
        mesh.addMaterialGroup(&group);
    }
}

// Each triangle as its corners' positions, starting at its smallest corner so that a triangle
// turned within itself still compares equal; sorted, so that order does not count.
std::vector<Triangle> shapeOf(Mesh& mesh, IMaterialGroup* group) {
    const AttributeList& positions = mesh.getVertexData()->getAttribute(render::ATTRIBUTE_POSITION);
    const IndexList& indices = group->getIndexData()->getIndexList();
    std::vector<Triangle> shape;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = positions[indices[i + k]];
            t[k] = {p.x, p.y, p.z};
        }
        // Rotating keeps the winding, where sorting the corners would hide a flipped triangle.
        // Corners b, d, a with a the smallest become a, b, d, but never a, d, b.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        shape.push_back(t);
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

// Mean over the groups of the vertices transformed per triangle, as meshoptimizer simulates it
// with a 16-entry cache. A value of 3 means that no corner was ever reused. The division by 2
// holds only for the two groups of fillShuffledGrid.
float cacheMissRatio(Mesh& mesh) {
    float sum = 0.0f;
    for (IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        const IndexList& indices = group->getIndexData()->getIndexList();
        sum += meshopt_analyzeVertexCache(indices.data(), indices.size(), mesh.getVertexCount(), 16,
                                          0, 0)
                   .acmr;
    }
    return sum / 2.0f;
}

TEST(MeshOrderTest, KeepsEveryGroupsShapeAndEachVertexsAttributes) {
    Mesh mesh;
    fillShuffledGrid(mesh);
    std::vector<std::vector<Triangle>> before;
    for (IMaterialGroup* group : mesh.getMaterialGroups(-1)) before.push_back(shapeOf(mesh, group));
    orderForDrawing(mesh);
    for (std::size_t g = 0; g < before.size(); ++g) {
        EXPECT_EQ(before[g], shapeOf(mesh, mesh.getMaterialGroups(-1)[g]));
    }
    const AttributeList& positions = mesh.getVertexData()->getAttribute(render::ATTRIBUTE_POSITION);
    const AttributeList& normals = mesh.getVertexData()->getAttribute(render::ATTRIBUTE_NORMAL);
    ASSERT_EQ((kSide + 1) * (kSide + 1), static_cast<int>(positions.size()))
        << "unused vertex kept";
    ASSERT_EQ(positions.size(), normals.size());
    // Each normal was given the x and y of its position, so a vertex whose attributes were moved
    // differently shows up here.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i].x, normals[i].x);
        EXPECT_EQ(positions[i].y, normals[i].y);
    }
}

TEST(MeshOrderTest, VerticesComeInTheOrderTheTrianglesFirstUseThemAndTheCacheMissesLess) {
    Mesh mesh;
    fillShuffledGrid(mesh);
    const float missesBefore = cacheMissRatio(mesh);
    orderForDrawing(mesh);
    EXPECT_LT(cacheMissRatio(mesh), missesBefore * 0.6f);
    // The next vertex not used so far, carried over from one group to the next. An index may
    // repeat an older vertex or be exactly this one: 0, 1, 2, 2, 1, 3 passes, while 0, 2 fails
    // because 1 was skipped.
    unsigned next = 0;
    for (IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        for (std::uint32_t index : group->getIndexData()->getIndexList()) {
            ASSERT_LE(index, next);
            if (index == next) ++next;
        }
    }
}

TEST(MeshOrderTest, LeavesAMeshWithAnIndexPastItsVerticesAsItCame) {
    Mesh mesh;
    mesh.getVertexData()->setAttribute(render::ATTRIBUTE_POSITION,
                                       AttributeList{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    MaterialGroup group;
    // Index 3 is one past the three vertices. The first triangle is valid, yet it must keep its
    // order too: one bad index leaves the whole mesh alone.
    group.setIndices(IndexList{2, 1, 0, 0, 1, 3});
    mesh.addMaterialGroup(&group);
    orderForDrawing(mesh);
    EXPECT_EQ((IndexList{2, 1, 0, 0, 1, 3}),
              mesh.getMaterialGroups(-1)[0]->getIndexData()->getIndexList());
}

}  // namespace
