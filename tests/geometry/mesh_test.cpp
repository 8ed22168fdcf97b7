/*
 * Checks how Mesh gathers vertices and material groups from other meshes while keeping indices and
 * attributes in step. Vertices come in through addMesh, which takes a whole source, or
 * addGroupGeometry, which takes only what one group uses; both renumber the indices to follow the
 * vertices already there. The vertex data is filled with tagged values, so that a copied element
 * reveals its source, index and attribute. Several tests also look at the object passed in,
 * because these calls rewrite its indices.
 */
#include "geometry/mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "materials/materialgroup.h"

namespace {

using zelvanor::geometry::Mesh;
using zelvanor::materials::IMaterialGroup;
using zelvanor::materials::MaterialGroup;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;
using zelvanor::render::VertexData;

// Vertex i of attribute number a is (i, a, tag): every copied element names where it came from.
AttributeList tagged(int count, int number, float tag) {
    AttributeList list;
    for (int i = 0; i < count; ++i) list.emplace_back(float(i), float(number), tag);
    return list;
}

// Gives the mesh the listed attributes, all of the same length. Numbers from 14 up go in as
// generic attributes and the lower ones through setAttribute, but the tests read both back with
// getAttribute under the same number.
void fill(Mesh& mesh, int vertices, std::initializer_list<int> numbers, float tag = 0.0f) {
    VertexData* data = mesh.getVertexData();
    for (int number : numbers) {
        if (number >= 14) {
            data->setGenericAttribute(number, tagged(vertices, number, tag), 0);
        } else {
            data->setAttribute(number, tagged(vertices, number, tag));
        }
    }
}

// The mesh copies the group, so the local one may die here. The pointer returned is the last group
// of the mesh, which is the one just added only if its id was new; an id that merges into an
// earlier group does not move that group to the end.
MaterialGroup* addGroup(Mesh& mesh, int id, const std::string& name, IndexList indices) {
    MaterialGroup group;
    group.setMaterialId(id);
    group.setMaterialName(name);
    group.setIndices(std::move(indices));
    mesh.addMaterialGroup(&group);
    return static_cast<MaterialGroup*>(mesh.getMaterialGroups(-1).back());
}

const IndexList& indicesOf(IMaterialGroup* group) {
    return group->getIndexData()->getIndexList();
}

TEST(MeshTest, NewMeshCreatesItsVertexDataOnceAndCountsPositions) {
    Mesh mesh;
    EXPECT_EQ("Mesh", mesh.getTypeName());
    EXPECT_EQ(0, mesh.getVertexCount());
    VertexData* data = mesh.getVertexData();
    ASSERT_NE(nullptr, data);
    // The second call must hand back the same object; a fresh one each time would lose whatever
    // was set on the first.
    EXPECT_EQ(data, mesh.getVertexData());
    fill(mesh, 5, {0, 1});
    EXPECT_EQ(5, mesh.getVertexCount());
    EXPECT_TRUE(mesh.getMaterialGroups(-1).empty());
}

TEST(MeshTest, AddMaterialGroupCopiesANewIdIntoAGroupOfItsOwn) {
    Mesh mesh;
    MaterialGroup passed;
    passed.setMaterialId(3);
    passed.setMaterialName("stone");
    passed.setIndices({0, 1, 2});
    mesh.addMaterialGroup(&passed);

    ASSERT_EQ(1u, mesh.getMaterialGroups(-1).size());
    IMaterialGroup* own = mesh.getMaterialGroups(-1)[0];
    EXPECT_NE(&passed, own);
    EXPECT_EQ(3, own->getMaterialId());
    EXPECT_EQ("stone", own->getMaterialName());
    EXPECT_EQ(&mesh, own->getParent());
    EXPECT_EQ((IndexList{0, 1, 2}), indicesOf(own));
    // Turns the passed list into {5, 6, 7}. The mesh's own list must not follow, which shows that
    // the index data was copied and not shared.
    passed.getIndexData()->shiftIndices(5);
    EXPECT_EQ((IndexList{0, 1, 2}), indicesOf(own));
}

TEST(MeshTest, AddMaterialGroupMergesByIdIntoTheFirstMatch) {
    Mesh mesh;
    addGroup(mesh, 1, "a", {0, 1, 2});
    addGroup(mesh, 2, "b", {3, 4, 5});
    // The id alone decides: this group joins the first one despite its different name, its indices
    // go on the end of that list, and the name "a" stays.
    addGroup(mesh, 1, "other name", {6, 7, 8});

    const auto& groups = mesh.getMaterialGroups(-1);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ("a", groups[0]->getMaterialName());
    EXPECT_EQ((IndexList{0, 1, 2, 6, 7, 8}), indicesOf(groups[0]));
    EXPECT_EQ(6, groups[0]->getIndexData()->getIndexCount());
    EXPECT_EQ((IndexList{3, 4, 5}), indicesOf(groups[1]));
}

TEST(MeshTest, AddMeshOffsetsTheSourceGroupsByTheVerticesAlreadyPresent) {
    Mesh target;
    fill(target, 4, {0, 1}, 1.0f);
    addGroup(target, 7, "wall", {0, 1, 2, 2, 3, 0});
    Mesh source;
    fill(source, 3, {0, 1}, 2.0f);
    IMaterialGroup* sourceWall = addGroup(source, 7, "wall", {0, 1, 2});
    addGroup(source, 9, "roof", {2, 1, 0});

    target.addMesh(source);

    EXPECT_EQ(7, target.getVertexCount());
    // The target had 4 vertices, so element 4 is the first of the source, and its tag of 2 tells
    // it from the target's own, tagged 1.
    EXPECT_FLOAT_EQ(2.0f, target.getVertexData()->getAttribute(1)[4].z);
    const auto& groups = target.getMaterialGroups(-1);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ((IndexList{0, 1, 2, 2, 3, 0, 4, 5, 6}), indicesOf(groups[0]));
    // The roof has no partner in the target and becomes a new group, still shifted by 4: 2, 1, 0
    // turn into 6, 5, 4.
    EXPECT_EQ((IndexList{6, 5, 4}), indicesOf(groups[1]));
    EXPECT_EQ(&target, groups[1]->getParent());
    // The source's own lists are shifted in place.
    EXPECT_EQ((IndexList{4, 5, 6}), indicesOf(sourceWall));
}

TEST(MeshTest, AddMeshWithoutNormalsOntoAMeshWithNormalsKeepsThemAligned) {
    Mesh target;
    fill(target, 3, {0, 1});
    Mesh bare;
    fill(bare, 3, {0});
    addGroup(bare, 0, "default", {0, 1, 2});
    Mesh late;
    fill(late, 3, {0, 1}, 5.0f);
    target.addMesh(bare);
    target.addMesh(late);
    const AttributeList& normals = target.getVertexData()->getAttribute(1);
    // Three normals from the target, three zero vectors standing in for the bare mesh and three
    // from the late one. Without the filling, the late normals would slide onto the vertices of
    // the bare mesh.
    ASSERT_EQ(9u, normals.size());
    EXPECT_EQ(Vec3(), normals[4]);
    EXPECT_EQ(Vec3(0, 1, 5), normals[6]);
}

TEST(MeshTest, AddGroupGeometryCopiesEachUsedVertexOnceInFirstUseOrder) {
    Mesh source;
    fill(source, 10, {0, 1, 2, 6, 15, 16}, 3.0f);
    MaterialGroup group;
    group.setMaterialId(4);
    // First use runs 7, 2, 9, and the target already has 5 vertices, so these become 5, 6 and 7
    // and the list turns into {5, 6, 5, 7, 5, 6}. Only three of the ten source vertices are
    // copied.
    group.setIndices({7, 2, 7, 9, 7, 2});
    Mesh target;
    fill(target, 5, {0, 1, 6, 15, 16});

    target.addGroupGeometry(group, source);

    EXPECT_EQ(8, target.getVertexCount());
    for (int number : {0, 1, 6, 15, 16}) {
        const AttributeList& list = target.getVertexData()->getAttribute(number);
        ASSERT_EQ(8u, list.size()) << number;
        EXPECT_EQ(Vec3(7, number, 3), list[5]) << number;
        EXPECT_EQ(Vec3(2, number, 3), list[6]) << number;
        EXPECT_EQ(Vec3(9, number, 3), list[7]) << number;
    }
    // Colours are not part of a group's geometry.
    EXPECT_TRUE(target.getVertexData()->getAttribute(2).empty());
    // The group passed in is renumbered as well, so afterwards its indices fit the target and no
    // longer the source.
    EXPECT_EQ((IndexList{5, 6, 5, 7, 5, 6}), indicesOf(&group));
    ASSERT_EQ(1u, target.getMaterialGroups(-1).size());
    EXPECT_EQ(4, target.getMaterialGroups(-1)[0]->getMaterialId());
    EXPECT_EQ((IndexList{5, 6, 5, 7, 5, 6}), indicesOf(target.getMaterialGroups(-1)[0]));
}

TEST(MeshTest, AddGroupGeometryReferencingOneVertexThreeTimesAddsOneVertex) {
    // A small group against a large source takes the hash-map path, a dense one the table path.
    for (int sourceVertices : {8, 5000}) {
        Mesh source;
        fill(source, sourceVertices, {0});
        MaterialGroup group;
        // Index 7 is the last vertex of the smaller source and valid in both. The group is built
        // anew for each size because the call rewrites its indices.
        group.setIndices({7, 7, 7});
        Mesh target;
        target.addGroupGeometry(group, source);
        EXPECT_EQ(1, target.getVertexCount()) << sourceVertices;
        EXPECT_EQ(Vec3(7, 0, 0), target.getVertexData()->getAttribute(0)[0]);
        EXPECT_EQ((IndexList{0, 0, 0}), indicesOf(target.getMaterialGroups(-1)[0]));
    }
}

TEST(MeshTest, AddGroupGeometryLeavesAbsentAttributesAbsent) {
    Mesh source;
    fill(source, 4, {0, 6});
    MaterialGroup group;
    group.setIndices({3, 1, 0});
    Mesh target;
    target.addGroupGeometry(group, source);

    // Reaches the vertex data through the group's parent, which also checks that the new group was
    // tied to the target.
    const VertexData& data = *target.getMaterialGroups(-1)[0]->getParent()->getVertexData();
    EXPECT_EQ(3u, data.getAttribute(0).size());
    EXPECT_EQ(3u, data.getAttribute(6).size());
    for (int number : {1, 15, 16}) {
        EXPECT_TRUE(data.getAttribute(number).empty()) << number;
    }
}

TEST(MeshTest, AddGroupGeometryFromSourcesWithDifferentAttributesStaysAligned) {
    Mesh withNormals;
    fill(withNormals, 3, {0, 1, 15}, 1.0f);
    Mesh bare;
    fill(bare, 3, {0}, 2.0f);
    MaterialGroup first;
    first.setIndices({0, 1, 2});
    MaterialGroup second;
    second.setIndices({2, 1, 0});
    Mesh target;
    // The bare source goes first, so normals and attribute 15 turn up when three vertices already
    // exist. Those three must be filled in afterwards: normals 0 to 2 are zero vectors, and number
    // 3 is the first real one.
    target.addGroupGeometry(second, bare);
    target.addGroupGeometry(first, withNormals);

    const VertexData& data = *target.getVertexData();
    for (int number : {0, 1, 15}) {
        EXPECT_EQ(6u, data.getAttribute(number).size()) << number;
    }
    EXPECT_EQ(Vec3(), data.getAttribute(1)[2]);
    EXPECT_EQ(Vec3(0, 1, 1), data.getAttribute(1)[3]);
    // Both groups kept the same default id and so share one list. The first group's {2, 1, 0}
    // became {0, 1, 2} by order of first use, and the next group follows from 3.
    EXPECT_EQ((IndexList{0, 1, 2, 3, 4, 5}), indicesOf(target.getMaterialGroups(-1)[0]));
}

TEST(MeshTest, AddGroupGeometryPastAPresentAttributeThrowsAndChangesNothing) {
    struct Case {
        const char* what;
        int shortNumber;
    };
    for (const Case& c : {Case{"positions", 0}, Case{"normals", 1}, Case{"texcoords", 6},
                          Case{"tangents", 15}, Case{"binormals", 16}}) {
        Mesh source;
        fill(source, 6, {0, 1, 6, 15, 16});
        // One attribute shrinks to 4 elements, so index 5 lies past its end while index 0, which
        // comes first in the group, is still good. Copying before checking would leave vertex 0 in
        // the target when the exception comes. An attribute that is present but short is an error,
        // unlike one that is wholly absent.
        source.getVertexData()->editAttribute(c.shortNumber).resize(4);
        MaterialGroup group;
        group.setIndices({0, 5, 1});
        Mesh target;
        EXPECT_THROW(target.addGroupGeometry(group, source), std::out_of_range) << c.what;
        EXPECT_EQ((IndexList{0, 5, 1}), indicesOf(&group)) << c.what;
        EXPECT_EQ(0, target.getVertexCount()) << c.what;
        EXPECT_TRUE(target.getMaterialGroups(-1).empty()) << c.what;
    }
}

TEST(MeshTest, AddGroupGeometryOfAGroupWithoutPositionsThrows) {
    Mesh source;
    MaterialGroup group;
    group.setIndices({0, 1, 2});
    Mesh target;
    // Positions are the exception to skipping absent attributes: without them there is no vertex
    // that an index could refer to.
    EXPECT_THROW(target.addGroupGeometry(group, source), std::out_of_range);
}

}  // namespace
