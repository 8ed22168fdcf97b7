/*
 * Checks where GLVertexArray keeps its lists and what GL state its binds set up. A filled array is
 * bound either from client memory or, after `upload`, from GL buffers; the tests then ask GL which
 * arrays are enabled, where they point and what the buffers contain. `unbind` has to undo a bind,
 * since this state belongs to the context and not to the object. The last tests draw a mesh, whose
 * vertices and per-group indices sit in separate VertexData objects.
 */
#include "render/opengl/glvertexarray.h"

#include <memory>
#include <vector>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "support/gl_context.h"

namespace {

using orvant::test::GLTest;
using zelvanor::geometry::Mesh;
using zelvanor::materials::MaterialGroup;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::GLVertexArray;
using zelvanor::render::IndexList;
using zelvanor::render::VertexData;

constexpr unsigned kTangentLocation = 6;

// `z` marks the list: the fixture data uses the attribute's own number as z, so a mix-up between
// lists shows in a comparison.
AttributeList triangle(float z) {
    return {Vec3(0, 0, z), Vec3(1, 0, z), Vec3(0, 1, z)};
}

// Positions, normals, colours, unit 1 texture coordinates, tangents (with a location) and indices.
std::unique_ptr<GLVertexArray> makeFilledArray() {
    auto data = std::make_unique<GLVertexArray>();
    data->setAttribute(0, triangle(0));
    data->setAttribute(1, triangle(1));
    data->setAttribute(2, triangle(2));
    data->setAttribute(7, triangle(7));
    data->setGenericAttribute(15, triangle(15), kTangentLocation);
    data->setIndices({0, 1, 2});
    return data;
}

bool texCoordsEnabled(int unit) {
    // Texture coordinate arrays are enabled per client unit, so the unit is selected for the query
    // and unit 0 restored for the code that follows.
    glClientActiveTexture(GL_TEXTURE0 + unit);
    const bool enabled = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    return enabled;
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint genericEnabled(unsigned location) {
    GLint enabled = 0;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled;
}

template <typename T>
std::vector<T> bufferContents(GLenum target, unsigned buffer, std::size_t count) {
    // `T` has to match the layout in the buffer, as the bytes are copied straight into the vector.
    // The target ends up bound to 0, whatever it was before.
    std::vector<T> contents(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, count * sizeof(T), contents.data());
    glBindBuffer(target, 0);
    return contents;
}

class GLVertexArrayGLTest : public GLTest {
protected:
    void TearDown() override {
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        GLTest::TearDown();
    }
};

TEST_F(GLVertexArrayGLTest, UploadKeepsPositionsAndClientIndicesAndFreesTheRest) {
    auto data = makeFilledArray();
    EXPECT_TRUE(data->upload());

    // After an upload `getIndices` is empty, which tells the draw code to read from the element
    // buffer, while `getIndexList` and the count still answer.
    EXPECT_TRUE(data->getIndices().empty());
    EXPECT_EQ((IndexList{0, 1, 2}), data->getIndexList());
    EXPECT_EQ(3, data->getIndexCount());
    EXPECT_EQ(triangle(0), data->getAttribute(0));
    for (int number : {1, 2, 7}) {
        EXPECT_TRUE(data->getAttribute(number).empty()) << number;
        // Zero capacity, not just zero size: the memory itself is given back.
        EXPECT_EQ(0u, data->getAttribute(number).capacity()) << number;
        EXPECT_NE(0u, data->getBuffer(number)) << number;
    }
    // The generic list stays in client memory and gets no buffer; 3 and 6 have none because they
    // were never set.
    EXPECT_EQ(triangle(15), data->getGenericAttribute(15));
    for (int number : {3, 6, 15}) EXPECT_EQ(0u, data->getBuffer(number)) << number;

    EXPECT_EQ(triangle(1), bufferContents<Vec3>(GL_ARRAY_BUFFER, data->getBuffer(1), 3));
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2}),
              bufferContents<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER,
                                            data->getBuffer(GLVertexArray::ELEMENT_BUFFER), 3));
}

TEST_F(GLVertexArrayGLTest, UploadingAgainReusesTheBuffers) {
    auto data = makeFilledArray();
    data->upload();
    const unsigned positions = data->getBuffer(0);
    const unsigned elements = data->getBuffer(GLVertexArray::ELEMENT_BUFFER);
    // Positions can be edited after an upload because their client copy is kept. The second upload
    // writes the change into the same buffer, so names read earlier stay good.
    data->editAttribute(0)[2] = Vec3(5, 5, 5);
    data->upload();
    EXPECT_EQ(positions, data->getBuffer(0));
    EXPECT_EQ(elements, data->getBuffer(GLVertexArray::ELEMENT_BUFFER));
    EXPECT_EQ(Vec3(5, 5, 5), bufferContents<Vec3>(GL_ARRAY_BUFFER, positions, 3)[2]);
}

TEST_F(GLVertexArrayGLTest, BindByMaskAfterUploadEnablesOnlyTheSelectedClasses) {
    struct Case {
        int mask;
        bool vertex, normal, colour, unit1;
    };
    // 2 | 64 asks for normals and unit 1. In the last case 8, 16 and 32 enable none of the four
    // arrays checked here, leaving colour alone. Binding by mask also leaves out the tangents and
    // the element buffer, unlike `bindAll`.
    for (const Case& c :
         {Case{1, true, false, false, false}, Case{2 | 64, false, true, false, true},
          Case{4 | 32 | 16 | 8, false, false, true, false}}) {
        auto data = makeFilledArray();
        data->upload();
        data->bind(c.mask);
        EXPECT_EQ(c.vertex, glIsEnabled(GL_VERTEX_ARRAY)) << c.mask;
        EXPECT_EQ(c.normal, glIsEnabled(GL_NORMAL_ARRAY)) << c.mask;
        EXPECT_EQ(c.colour, glIsEnabled(GL_COLOR_ARRAY)) << c.mask;
        EXPECT_EQ(c.unit1, texCoordsEnabled(1)) << c.mask;
        EXPECT_FALSE(genericEnabled(kTangentLocation)) << c.mask;
        EXPECT_EQ(0, integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)) << c.mask;
        EXPECT_EQ(GL_TEXTURE0, integer(GL_CLIENT_ACTIVE_TEXTURE)) << c.mask;
        data->unbind();
    }
}

TEST_F(GLVertexArrayGLTest, BindAllAfterUploadBindsBuffersElementsAndGenerics) {
    auto data = makeFilledArray();
    data->upload();
    data->bindAll();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(texCoordsEnabled(1));
    EXPECT_FALSE(texCoordsEnabled(0));
    EXPECT_EQ(GLint(data->getBuffer(0)), integer(GL_VERTEX_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(GLint(data->getBuffer(GLVertexArray::ELEMENT_BUFFER)),
              integer(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    // Tangents are never uploaded; they still reach the program from client memory.
    EXPECT_TRUE(genericEnabled(kTangentLocation));
    void* tangents = nullptr;
    // GL takes the pointer as a client address only if no array buffer is bound when it is set;
    // otherwise it would be an offset into that buffer.
    glGetVertexAttribPointerv(kTangentLocation, GL_VERTEX_ATTRIB_ARRAY_POINTER, &tangents);
    EXPECT_EQ(data->getGenericAttribute(15).data(), tangents);

    data->unbind();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(texCoordsEnabled(1));
    EXPECT_FALSE(genericEnabled(kTangentLocation));
    EXPECT_EQ(0, integer(GL_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(0, integer(GL_ELEMENT_ARRAY_BUFFER_BINDING));
}

TEST_F(GLVertexArrayGLTest, BindBeforeUploadPointsAtTheClientLists) {
    auto data = makeFilledArray();
    data->setAttribute(4, {Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, 0)});
    data->setAttribute(5, triangle(5));
    data->bindAll();
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    // GL holds the address of the list itself, so the list must not be resized or freed while it
    // is bound.
    EXPECT_EQ(data->getAttribute(0).data(), pointer);
    glGetPointerv(GL_FOG_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(data->getAttribute(5).data(), pointer);
    EXPECT_TRUE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
    EXPECT_TRUE(genericEnabled(kTangentLocation));
    EXPECT_EQ(0, integer(GL_ARRAY_BUFFER_BINDING));
    data->unbind();
    EXPECT_FALSE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_FOG_COORD_ARRAY));
    EXPECT_FALSE(genericEnabled(kTangentLocation));
}

TEST_F(GLVertexArrayGLTest, EdgeFlagsAreUploadedAsOneBytePerVertex) {
    GLVertexArray data;
    data.setAttribute(0, triangle(0));
    // The flag is in x, and a nonzero value becomes 1: 1, 0, 2 is stored as the bytes 1, 0, 1.
    data.setAttribute(4, {Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(2, 0, 0)});
    data.upload();
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 1}),
              bufferContents<std::uint8_t>(GL_ARRAY_BUFFER, data.getBuffer(4), 3));
}

TEST_F(GLVertexArrayGLTest, DestroyingReleasesTheBuffers) {
    auto data = makeFilledArray();
    data->upload();
    const unsigned positions = data->getBuffer(0);
    const unsigned elements = data->getBuffer(GLVertexArray::ELEMENT_BUFFER);
    // Confirms that the name is live beforehand; otherwise the check after `reset` would also hold
    // for a buffer that never existed.
    ASSERT_TRUE(glIsBuffer(positions));
    data.reset();
    EXPECT_FALSE(glIsBuffer(positions));
    EXPECT_FALSE(glIsBuffer(elements));
}

// Two triangles over the whole viewport in one group, coloured by a colour array only.
std::unique_ptr<Mesh> makeQuadMesh(const Vec3& colour) {
    auto mesh = std::make_unique<Mesh>();
    VertexData* data = mesh->getVertexData();
    data->setAttribute(0, {Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)});
    data->setAttribute(2, AttributeList(4, colour));
    MaterialGroup group;
    group.setIndices({0, 1, 2, 2, 3, 0});
    mesh->addMaterialGroup(&group);
    return mesh;
}

void drawLikeTheRenderer(Mesh& mesh, int mask) {
    VertexData* vertices = mesh.getVertexData();
    // A mask of 0 stands for everything. Vertices are bound before the group's indices so that the
    // group's element buffer is the current one at the draw.
    mask == 0 ? vertices->bindAll() : vertices->bind(mask);
    for (auto* group : mesh.getMaterialGroups(-1)) {
        VertexData* indices = group->getIndexData();
        indices->bindAll();
        const IndexList& client = indices->getIndices();
        // With uploaded indices the client list is empty, and the null pointer means offset 0 in
        // the bound element buffer.
        glDrawElements(GL_TRIANGLES, indices->getIndexCount(), GL_UNSIGNED_INT,
                       client.empty() ? nullptr : client.data());
        indices->unbind();
    }
    vertices->unbind();
}

TEST_F(GLVertexArrayGLTest, DrawnMeshShowsItsColourBeforeAndAfterUpload) {
    for (bool upload : {false, true}) {
        auto mesh = makeQuadMesh(Vec3(0, 1, 0));
        if (upload) {
            mesh->getVertexData()->upload();
            mesh->getMaterialGroups(-1)[0]->getIndexData()->upload();
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawLikeTheRenderer(*mesh, 0);
        // A third of the way up, the middle column stays clear of the diagonal the two triangles
        // share, which crosses it at half height.
        auto pixel = readPixel(kWidth / 2, kHeight / 3);
        EXPECT_EQ(0, pixel[0]) << "uploaded " << upload;
        EXPECT_EQ(255, pixel[1]) << "uploaded " << upload;
    }
}

TEST_F(GLVertexArrayGLTest, PositionMaskDrawsWithTheCurrentColour) {
    auto mesh = makeQuadMesh(Vec3(0, 1, 0));
    mesh->getVertexData()->upload();
    mesh->getMaterialGroups(-1)[0]->getIndexData()->upload();
    glClear(GL_COLOR_BUFFER_BIT);
    // Mask 1 leaves the colour array off, so the current blue shows instead of the mesh's green.
    glColor3f(0, 0, 1);
    drawLikeTheRenderer(*mesh, 1);
    auto pixel = readPixel(kWidth / 2, kHeight / 3);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[2]);
    // The current colour is context state, so white, GL's initial value, is put back.
    glColor3f(1, 1, 1);
}

}  // namespace
