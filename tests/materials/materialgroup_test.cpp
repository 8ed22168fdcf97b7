/*
 * Gives a MaterialGroup triangle indices in memory and checks how it rescales the texture
 * coordinates of its parent Mesh. The group holds indices only; the coordinates sit in attribute 6
 * of the mesh's vertex data, so both setParent and setIndices must come before
 * scaleTextureCoordinates for anything to change. A table of factors drives the main test, and the
 * other cases cover a new group and coordinate data that is absent or too short.
 */
#include "materials/materialgroup.h"

#include <gtest/gtest.h>

#include "geometry/mesh.h"
#include "support/case_name.h"

namespace {

using zelvanor::geometry::Mesh;
using zelvanor::materials::MaterialGroup;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;

TEST(MaterialGroupTest, NewGroupIsDefaultWithAnEmptyIndexList) {
    MaterialGroup group;
    EXPECT_EQ("default", group.getMaterialName());
    EXPECT_EQ(0, group.getMaterialId());
    EXPECT_EQ(nullptr, group.getParent());
    ASSERT_NE(nullptr, group.getIndexData());
    EXPECT_TRUE(group.getIndexData()->getIndices().empty());
    // Two calls give the same object, so callers may edit the index data through the pointer.
    EXPECT_EQ(group.getIndexData(), group.getIndexData());
}

TEST(MaterialGroupTest, SetIndicesSetsTheIndexCount) {
    MaterialGroup group;
    group.setIndices({4, 5, 6, 6, 5, 7});
    EXPECT_EQ(6, group.getIndexData()->getIndexCount());
    EXPECT_EQ((IndexList{4, 5, 6, 6, 5, 7}), group.getIndexData()->getIndices());
}

struct ScaleCase {
    const char* name;
    float repeatU, repeatV, coverageU, coverageV;
    float expectedU, expectedV;
};

class MaterialGroupScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(MaterialGroupScaleTest, ScalesEveryUsedVertexOnceAndNoOther) {
    const ScaleCase c = GetParam();
    Mesh mesh;
    mesh.getVertexData()->setAttribute(6, AttributeList(5, Vec3(1.0f, 1.0f, 1.0f)));
    MaterialGroup group;
    group.setParent(&mesh);
    // Vertices 1 and 2 belong to both triangles. Scaling once per index would take them from 1 to
    // 4 for a repeat of 2, where once per vertex gives 2. Vertex 4 is in no triangle and keeps its
    // value.
    group.setIndices({0, 1, 2, 2, 1, 3});

    group.scaleTextureCoordinates(c.repeatU, c.repeatV, c.coverageU, c.coverageV);

    const AttributeList& coordinates = mesh.getVertexData()->getAttribute(6);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(Vec3(c.expectedU, c.expectedV, 1.0f), coordinates[v]) << "vertex " << v;
    }
    EXPECT_EQ(Vec3(1.0f, 1.0f, 1.0f), coordinates[4]);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, MaterialGroupScaleTest,
    ::testing::Values(ScaleCase{"RepeatsMultiply", 2, 3, 1, 1, 2, 3},
                      ScaleCase{"OnesLeaveAlone", 1, 1, 1, 1, 1, 1},
                      ScaleCase{"CoverageDivides", 1, 1, 2, 4, 0.5f, 0.25f},
                      // A zero coverage would turn the coordinates into infinities.
                      ScaleCase{"ZeroCoverageU", 2, 3, 0, 1, 1, 3},
                      ScaleCase{"ZeroCoverageV", 2, 3, 1, 0, 2, 1}),
    orvant::test::CaseName());

TEST(MaterialGroupTest, ScaleCopesWithMissingCoordinatesAndParent) {
    MaterialGroup orphan;
    orphan.setIndices({0, 1, 2});
    orphan.scaleTextureCoordinates(2, 2, 1, 1);

    Mesh untextured;
    untextured.getVertexData()->setAttribute(0, AttributeList(3));
    MaterialGroup group;
    group.setParent(&untextured);
    group.setIndices({0, 1, 2});
    group.scaleTextureCoordinates(2, 2, 1, 1);
    EXPECT_TRUE(untextured.getVertexData()->getAttribute(6).empty());

    // Index 2 lies past the end of these two coordinates. It has to be skipped without stopping
    // vertex 1 from going from 1 to 2.
    Mesh shortTextured;
    shortTextured.getVertexData()->setAttribute(6, AttributeList(2, Vec3(1, 1, 0)));
    group.setParent(&shortTextured);
    group.scaleTextureCoordinates(2, 2, 1, 1);
    EXPECT_EQ(Vec3(2, 2, 0), shortTextured.getVertexData()->getAttribute(6)[1]);
}

}  // namespace
