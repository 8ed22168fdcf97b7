/*
 * Recovers vertex attributes whose lists are empty after upload by reading them back from their GL
 * buffers. canReadBackAttributes tells whether this works for each attribute concerned, and
 * attributeBeforeUpload fetches one of them. Positions are never read back: their list gives the
 * vertex count from which the expected buffer sizes are worked out.
 */
#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "render/opengl/glvertexarray.h"

namespace zelvanor::render {
namespace {

constexpr int kLastBufferedAttribute = ATTRIBUTE_TEXCOORD0 + VertexData::kTextureUnits - 1;

// Edge flags are stored one byte per vertex, everything else as three floats.
std::size_t elementBytes(int number) {
    return number == ATTRIBUTE_EDGE_FLAG ? 1 : sizeof(math::Vec3);
}

// GLEW entry points are function pointers, null when the driver did not supply them, and calling a
// null one would crash.
bool hasReadBackEntryPoints() {
    return glBindBuffer && glGetBufferParameteriv && glGetBufferSubData;
}

// Size in bytes of the buffer; -1 when it cannot be asked (no context answers).
GLint bufferSize(unsigned buffer) {
    GLint previous = 0;
    // The earlier binding is put back afterwards, so asking for a size does not disturb a caller
    // in the middle of setting up buffers.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLint size = -1;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previous));
    return size;
}

// The caller checks the size first through isReadable: GL refuses a range past the buffer's end
// and leaves the target unfilled.
void readBuffer(unsigned buffer, std::size_t bytes, void* into) {
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), into);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previous));
}

}  // namespace

// The buffer holding attribute number when upload gave its list up; 0 otherwise.
unsigned GLVertexArray::givenUpBuffer(int number) const {
    if (!uploaded || number <= ATTRIBUTE_POSITION || number > kLastBufferedAttribute ||
        !getAttribute(number).empty()) {
        return 0;
    }
    return getBuffer(number);
}

// For 100 vertices this expects 100 bytes of edge flags, or 1200 bytes for an attribute of three
// 4-byte floats. The entry points are tested first because bufferSize calls them.
bool GLVertexArray::isReadable(int number, unsigned buffer) const {
    const std::size_t expected = getAttribute(ATTRIBUTE_POSITION).size() * elementBytes(number);
    return hasReadBackEntryPoints() && bufferSize(buffer) == static_cast<GLint>(expected);
}

bool GLVertexArray::canReadBackAttributes() const {
    for (int number = ATTRIBUTE_POSITION + 1; number <= kLastBufferedAttribute; ++number) {
        unsigned buffer = givenUpBuffer(number);
        if (buffer != 0 && !isReadable(number, buffer)) return false;
    }
    return true;
}

// Gives the attribute's own list when nothing was given up, even if that list is empty; otherwise
// scratch, filled from the buffer; or null when the buffer cannot be read. The result may point at
// scratch, so it lives no longer than that.
const AttributeList* GLVertexArray::attributeBeforeUpload(int number,
                                                          AttributeList& scratch) const {
    unsigned buffer = givenUpBuffer(number);
    if (buffer == 0) return &getAttribute(number);
    if (!isReadable(number, buffer)) return nullptr;
    const std::size_t vertices = getAttribute(ATTRIBUTE_POSITION).size();
    scratch.assign(vertices, math::Vec3());
    if (number != ATTRIBUTE_EDGE_FLAG) {
        readBuffer(buffer, vertices * sizeof(math::Vec3), scratch.data());
        return &scratch;
    }
    // Flags are single bytes and cannot be read straight into three-float elements. Any non-zero
    // byte becomes (1, 1, 1).
    std::vector<std::uint8_t> flags(vertices);
    readBuffer(buffer, vertices, flags.data());
    for (std::size_t i = 0; i < vertices; ++i) {
        float flag = flags[i] ? 1.0f : 0.0f;
        scratch[i] = math::Vec3(flag, flag, flag);
    }
    return &scratch;
}

}  // namespace zelvanor::render
