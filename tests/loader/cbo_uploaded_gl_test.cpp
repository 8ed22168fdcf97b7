/*
 * Checks that a scene can still be saved once its geometry has been uploaded to OpenGL and the
 * lists in main memory have been emptied. Each test fills a one-object scene from the constant
 * lists below, compiles it and binds its buffers, since the upload happens at the first bind and
 * not in compile. Saving then has to fetch the attributes back from the buffers. The tests cover a
 * save that succeeds, a save refused because a buffer is gone, and the moment of the upload
 * itself. They derive from a GL fixture because binding needs a current context.
 */
#include <gtest/gtest.h>

#include <string>

#include "cbo_fixture.h"
#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/opengl/glvertexarray.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/gl_context.h"
#include "support/log_capture.h"

namespace {

using zelvanor::math::Vec3;
using zelvanor::render::ATTRIBUTE_EDGE_FLAG;
using zelvanor::render::ATTRIBUTE_NORMAL;
using zelvanor::render::ATTRIBUTE_POSITION;
using zelvanor::render::ATTRIBUTE_TEXCOORD0;
using zelvanor::render::AttributeList;

// Four corners of a unit square; each list below has one entry per corner, in the same order.
const AttributeList kPositions = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0)};
// Every entry has unit length, the second too: 0.36 + 0.64 = 1.
const AttributeList kNormals = {Vec3(0, 0, 1), Vec3(0, 0.6f, 0.8f), Vec3(0, 1, 0), Vec3(1, 0, 0)};
const AttributeList kTexcoords = {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 3, 0), Vec3(2, 3, 0)};
// A flag is repeated in all three components, because the tests compare whole Vec3 values after
// loading.
const AttributeList kEdgeFlags = {Vec3(1, 1, 1), Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(0, 0, 0)};

// One object on a two-triangle mesh with normals, texture coordinates and edge flags.
void fill(zelvanor::scene::OctreeScene& scene) {
    zelvanor::materials::Material stone;
    stone.setName("stone");
    scene.addMaterial(stone);
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->setName("wall");
    mesh->getVertexData()->setAttribute(ATTRIBUTE_POSITION, kPositions);
    mesh->getVertexData()->setAttribute(ATTRIBUTE_NORMAL, kNormals);
    mesh->getVertexData()->setAttribute(ATTRIBUTE_TEXCOORD0, kTexcoords);
    mesh->getVertexData()->setAttribute(ATTRIBUTE_EDGE_FLAG, kEdgeFlags);
    zelvanor::materials::MaterialGroup group;
    // The name has to match the material added to the scene above.
    group.setMaterialName("stone");
    // The triangles 0 1 2 and 2 1 3 share the edge between corners 1 and 2, so six indices cover
    // four vertices.
    group.setIndices({0, 1, 2, 2, 1, 3});
    mesh->addMaterialGroup(&group);
    auto* object = new zelvanor::scene::SceneObject();
    // The refusal test looks for this name in the logged error.
    object->setName("wall");
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(mesh);
    scene.add(object);
}

// Looks at the first object only, which is enough because fill adds a single one; an empty scene
// would make front() undefined.
zelvanor::render::VertexData& verticesOf(zelvanor::scene::IScene& scene) {
    return *scene.getAllObjects()->front()->getRenderable()->getVertexData();
}

// Compiles the scene and binds its geometry as its first draw does, which uploads it.
bool compileAndDraw(zelvanor::scene::IScene& scene) {
    if (!scene.compile()) return false;
    zelvanor::render::IRenderable& mesh = *scene.getAllObjects()->front()->getRenderable();
    mesh.getVertexData()->bindAll();
    mesh.getVertexData()->unbind();
    // Indices live apart from the vertices, in each material group, so each group needs its own
    // bind to be uploaded.
    for (zelvanor::materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        group->getIndexData()->bindAll();
        group->getIndexData()->unbind();
    }
    return true;
}

class CboUploadedGLTest : public orvant::test::GLTest {};

// The viewer's save command always meets a compiled scene: the file must still hold everything.
TEST_F(CboUploadedGLTest, ACompiledSceneIsWrittenWithTheGeometryReadBack) {
    const std::string path = cbotest::tempPath("compiled");
    // Runs once on the scene as filled and once after build(), so saving is checked with and
    // without that step. A fresh scene in each round keeps the first upload from affecting the
    // second.
    for (bool built : {false, true}) {
        zelvanor::scene::OctreeScene scene;
        fill(scene);
        if (built) {
            ASSERT_TRUE(scene.build());
        }
        ASSERT_TRUE(compileAndDraw(scene));
        // Shows that the list in memory is really gone; otherwise the save could pass by writing
        // the list instead of reading the buffer.
        ASSERT_TRUE(verticesOf(scene).getAttribute(ATTRIBUTE_NORMAL).empty());

        ASSERT_TRUE(zelvanor::CboLoader::save(&scene, path)) << built;
        // The scene read from the file is never compiled or drawn here, so its attributes can be
        // compared straight from its lists.
        zelvanor::scene::OctreeScene read;
        ASSERT_TRUE(zelvanor::CboLoader::load(&read, path));
        zelvanor::render::VertexData& vertices = verticesOf(read);
        EXPECT_EQ(kPositions, vertices.getAttribute(ATTRIBUTE_POSITION)) << built;
        EXPECT_EQ(kNormals, vertices.getAttribute(ATTRIBUTE_NORMAL)) << built;
        EXPECT_EQ(kTexcoords, vertices.getAttribute(ATTRIBUTE_TEXCOORD0)) << built;
        EXPECT_EQ(kEdgeFlags, vertices.getAttribute(ATTRIBUTE_EDGE_FLAG)) << built;
        // Reading back leaves the compiled scene as it was: drawn from its buffers.
        EXPECT_TRUE(verticesOf(scene).getAttribute(ATTRIBUTE_NORMAL).empty());
    }
    std::remove(path.c_str());
}

TEST_F(CboUploadedGLTest, GeometryThatCannotBeReadBackIsRefusedBeforeTheFileIsTouched) {
    const std::string path = cbotest::tempPath("refused");
    // Known content is put in place first, so that even a save that only truncates the file before
    // failing would be noticed.
    cbotest::writeFile(path, "previous scene");
    zelvanor::scene::OctreeScene scene;
    fill(scene);
    ASSERT_TRUE(compileAndDraw(scene));
    // The normals' buffer goes away behind the mesh's back, as with a lost context.
    auto& vertices = dynamic_cast<zelvanor::render::GLVertexArray&>(verticesOf(scene));
    // Only the buffer's name is copied out. Deleting it leaves the vertex array still holding that
    // name, so the failure shows up when the save tries to read from it.
    GLuint normals = vertices.getBuffer(ATTRIBUTE_NORMAL);
    glDeleteBuffers(1, &normals);

    // Capturing starts after the compile and the draw, so the expected error has to come from the
    // save.
    orvant::test::LogCapture logs;
    EXPECT_FALSE(zelvanor::CboLoader::save(&scene, path));
    EXPECT_EQ("previous scene", cbotest::readFile(path));
    EXPECT_TRUE(
        logs.has("ERROR", "the geometry of object wall was uploaded and cannot be read back"))
        << logs.text();
    std::remove(path.c_str());
}

// Compiling hands nothing to the driver: each mesh goes there when first drawn.
TEST_F(CboUploadedGLTest, CompiledGeometryIsUploadedAtItsFirstDraw) {
    zelvanor::scene::OctreeScene scene;
    fill(scene);
    ASSERT_TRUE(scene.compile());
    auto& vertices = dynamic_cast<zelvanor::render::GLVertexArray&>(verticesOf(scene));
    EXPECT_FALSE(vertices.isUploaded());
    // Before the first bind the values are still in memory and can be read without asking the
    // driver.
    EXPECT_EQ(kNormals, vertices.getAttribute(ATTRIBUTE_NORMAL));

    // Asks for the positions alone, yet the checks below expect a buffer for the normals as well:
    // the first bind uploads more than the attribute it names.
    vertices.bind(zelvanor::render::BIND_POSITION);
    vertices.unbind();
    EXPECT_TRUE(vertices.isUploaded());
    EXPECT_NE(0u, vertices.getBuffer(ATTRIBUTE_NORMAL));
    EXPECT_TRUE(vertices.getAttribute(ATTRIBUTE_NORMAL).empty());
}

}  // namespace
