/*
 * Feeds vertex lists to the fixed-function arrays and to generic shader attributes, from client
 * memory or from buffer objects. Binding first runs a pending upload, which copies the non-empty
 * fixed lists into buffers and frees all of those but the positions. From then on the buffers, not
 * the lists, tell which fixed attributes exist. Generic attributes are read from client memory in
 * both states. unbind applies the same tests to switch the arrays off after drawing.
 */
#include "render/opengl/glvertexarray.h"

#include <GL/glew.h>

namespace zelvanor::render {
namespace {

// Texture units take consecutive numbers: with four units this would be ATTRIBUTE_TEXCOORD0 + 3.
// Loops over the fixed attributes run from ATTRIBUTE_POSITION to here.
constexpr int kLastFixedAttribute = ATTRIBUTE_TEXCOORD0 + VertexData::kTextureUnits - 1;

bool isTexCoord(int number) {
    return number >= ATTRIBUTE_TEXCOORD0 && number <= kLastFixedAttribute;
}

GLenum clientArrayOf(int number) {
    switch (number) {
        case ATTRIBUTE_POSITION:
            return GL_VERTEX_ARRAY;
        case ATTRIBUTE_NORMAL:
            return GL_NORMAL_ARRAY;
        case ATTRIBUTE_COLOR:
            return GL_COLOR_ARRAY;
        case ATTRIBUTE_SECONDARY_COLOR:
            return GL_SECONDARY_COLOR_ARRAY;
        case ATTRIBUTE_EDGE_FLAG:
            return GL_EDGE_FLAG_ARRAY;
        case ATTRIBUTE_FOG_COORDINATE:
            return GL_FOG_COORD_ARRAY;
        default:
            // Callers pass only fixed attribute numbers, so what is left is a texture unit;
            // selectClientUnit decides which one.
            return GL_TEXTURE_COORD_ARRAY;
    }
}

// data is a client pointer, or an offset into the buffer bound to GL_ARRAY_BUFFER.
void setPointer(int number, const void* data) {
    // A stride of 0 means tightly packed, which suits lists of three floats per element.
    switch (number) {
        case ATTRIBUTE_POSITION:
            glVertexPointer(3, GL_FLOAT, 0, data);
            break;
        case ATTRIBUTE_NORMAL:
            glNormalPointer(GL_FLOAT, 0, data);
            break;
        case ATTRIBUTE_COLOR:
            // Three components per colour: GL takes the missing alpha as 1.
            glColorPointer(3, GL_FLOAT, 0, data);
            break;
        case ATTRIBUTE_SECONDARY_COLOR:
            glSecondaryColorPointer(3, GL_FLOAT, 0, data);
            break;
        case ATTRIBUTE_EDGE_FLAG:
            // GL reads one byte per vertex here, not three floats, so data must come from
            // edgeFlagBytes.
            glEdgeFlagPointer(0, data);
            break;
        case ATTRIBUTE_FOG_COORDINATE:
            // The fog coordinate is the first float of each element.
            glFogCoordPointer(GL_FLOAT, sizeof(math::Vec3), data);
            break;
        default:
            glTexCoordPointer(3, GL_FLOAT, 0, data);
            break;
    }
}

// Texture-coordinate arrays belong to a client texture unit; unit 0 is selected again afterwards.
void selectClientUnit(int number) {
    // ATTRIBUTE_TEXCOORD0 + 2, for example, selects GL_TEXTURE0 + 2. Other attributes have no unit
    // and leave the selection alone.
    if (isTexCoord(number)) glClientActiveTexture(GL_TEXTURE0 + (number - ATTRIBUTE_TEXCOORD0));
}

void restoreClientUnit(int number) {
    if (isTexCoord(number)) glClientActiveTexture(GL_TEXTURE0);
}

// The pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment. Bind the right
// buffer, or 0 for client memory, before calling this.
void enableArray(int number, const void* data) {
    selectClientUnit(number);
    setPointer(number, data);
    glEnableClientState(clientArrayOf(number));
    restoreClientUnit(number);
}

void disableArray(int number) {
    selectClientUnit(number);
    glDisableClientState(clientArrayOf(number));
    restoreClientUnit(number);
}

// Only x counts: an element (1, 0, 0) becomes GL_TRUE and (0, 1, 0) becomes GL_FALSE.
std::vector<std::uint8_t> edgeFlagBytes(const AttributeList& list) {
    std::vector<std::uint8_t> bytes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) bytes[i] = list[i].x != 0.0f ? GL_TRUE : GL_FALSE;
    return bytes;
}

}  // namespace

// Deleting buffers needs a current GL context; slots still at 0 never got one.
GLVertexArray::~GLVertexArray() {
    for (unsigned& buffer : buffers) {
        if (buffer != 0) glDeleteBuffers(1, &buffer);
    }
}

// An empty result may just mean that the indices are in the element buffer. getIndexList does not
// make that distinction.
const IndexList& GLVertexArray::getIndices() const {
    return hasBuffer(ELEMENT_BUFFER) ? emptyIndexList() : getIndexList();
}

const AttributeList& GLVertexArray::getGenericAttribute(int number) const {
    return isGenericNumber(number) ? getAttribute(number) : emptyAttributeList();
}

void GLVertexArray::setGenericAttribute(int number, AttributeList list, unsigned location) {
    // An empty list is ignored, so it cannot be used to remove an attribute set earlier.
    if (!isGenericNumber(number) || list.empty()) return;
    setAttribute(number, std::move(list));
    unsigned& stored = locations[number - ATTRIBUTE_GENERIC_FIRST];
    // 0 stands for no location, and the first known one wins: passing 5 after 3 keeps 3.
    // setAttributeLocation replaces it regardless.
    if (stored == 0) stored = location;
}

void GLVertexArray::setAttributeLocation(int number, unsigned location) {
    if (isGenericNumber(number)) locations[number - ATTRIBUTE_GENERIC_FIRST] = location;
}

unsigned GLVertexArray::getAttributeLocation(int number) const {
    return isGenericNumber(number) ? locations[number - ATTRIBUTE_GENERIC_FIRST] : 0;
}

unsigned GLVertexArray::getBuffer(int slot) const {
    return slot >= 0 && slot < ATTRIBUTE_COUNT ? buffers[slot] : 0;
}

const IndexList& GLVertexArray::getIndexList() const {
    return clientIndices();
}

// May run again. Lists freed by an earlier upload are empty and get skipped, so their buffers keep
// their contents, while a list set since then refills the buffer under its old name.
bool GLVertexArray::upload() {
    uploaded = true;
    uploadPending = false;
    for (int number = kLastFixedAttribute; number >= ATTRIBUTE_POSITION; --number) {
        if (!getAttribute(number).empty()) uploadAttribute(number);
    }
    if (!getIndexList().empty()) uploadIndices();
    // Comes after the last read of the lists by the uploads above.
    releaseViewedPages();
    return true;
}

// Positions stay in memory for bounds and merging; every other uploaded list is freed.
void GLVertexArray::uploadAttribute(int number) {
    const AttributeList& list = getAttribute(number);
    if (buffers[number] == 0) glGenBuffers(1, &buffers[number]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[number]);
    if (number == ATTRIBUTE_EDGE_FLAG) {
        // glBufferData copies the bytes, so this local vector is enough here; bindClientArrays has
        // to keep its own in a member.
        std::vector<std::uint8_t> bytes = edgeFlagBytes(list);
        glBufferData(GL_ARRAY_BUFFER, bytes.size(), bytes.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, list.size() * sizeof(math::Vec3), list.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (number != ATTRIBUTE_POSITION) releaseAttribute(number);
}

// The client index list stays: physics and merging read it after upload.
void GLVertexArray::uploadIndices() {
    const IndexList& list = getIndexList();
    if (buffers[ELEMENT_BUFFER] == 0) glGenBuffers(1, &buffers[ELEMENT_BUFFER]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[ELEMENT_BUFFER]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.size() * sizeof(std::uint32_t), list.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// After upload most fixed lists are empty although their data sits in a buffer, so the lists can
// answer only before it.
bool GLVertexArray::isPresent(int number) const {
    return uploaded ? hasBuffer(number) : !getAttribute(number).empty();
}

void GLVertexArray::bindClientArrays() {
    // With a buffer still bound, GL would take the list addresses below for offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (int number = ATTRIBUTE_POSITION; number <= kLastFixedAttribute; ++number) {
        const AttributeList& list = getAttribute(number);
        if (list.empty()) continue;
        if (number == ATTRIBUTE_EDGE_FLAG) {
            // GL reads client arrays when drawing, not at this call, so the converted bytes must
            // outlive the method. The lists bound here must likewise stay unchanged until the
            // draw.
            edgeFlags = edgeFlagBytes(list);
            enableArray(number, edgeFlags.data());
        } else {
            enableArray(number, list.data());
        }
    }
}

void GLVertexArray::bindBufferArray(int number) {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[number]);
    // Null is offset 0, the start of the buffer just bound.
    enableArray(number, nullptr);
}

// Generic attributes are never uploaded; they are bound from client memory whenever a program
// location is known, so shaders keep their tangents once the scene is in buffer objects.
void GLVertexArray::bindGenericArrays() {
    bool clientBound = false;
    for (int number = ATTRIBUTE_GENERIC_FIRST; number <= ATTRIBUTE_GENERIC_LAST; ++number) {
        const AttributeList& list = getAttribute(number);
        const unsigned location = locations[number - ATTRIBUTE_GENERIC_FIRST];
        if (list.empty() || location == 0) continue;
        // Once is enough, as nothing in the loop binds a buffer again. Fixed arrays set up earlier
        // keep the buffers recorded by their pointer calls.
        if (!clientBound) glBindBuffer(GL_ARRAY_BUFFER, 0);
        clientBound = true;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, list.data());
    }
}

void GLVertexArray::uploadIfPending() {
    if (uploadPending) upload();
}

void GLVertexArray::bindAll() {
    uploadIfPending();
    if (!uploaded) {
        bindClientArrays();
        bindGenericArrays();
        return;
    }
    for (int number = kLastFixedAttribute; number >= ATTRIBUTE_POSITION; --number) {
        if (hasBuffer(number)) bindBufferArray(number);
    }
    bindGenericArrays();
    // While an element buffer is bound, indexed draws take their index pointer as an offset into
    // it.
    if (hasBuffer(ELEMENT_BUFFER)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[ELEMENT_BUFFER]);
}

// The mask counts only once the data is uploaded; before that every non-empty fixed list is bound.
// Generic attributes and the element buffer are left out here, unlike in bindAll.
void GLVertexArray::bind(int mask) {
    uploadIfPending();
    if (!uploaded) {
        bindClientArrays();
        return;
    }
    static constexpr struct {
        int bit;
        int number;
    } kSingleClasses[] = {{BIND_FOG_COORDINATE, ATTRIBUTE_FOG_COORDINATE},
                          {BIND_EDGE_FLAG, ATTRIBUTE_EDGE_FLAG},
                          {BIND_SECONDARY_COLOR, ATTRIBUTE_SECONDARY_COLOR},
                          {BIND_COLOR, ATTRIBUTE_COLOR},
                          {BIND_NORMAL, ATTRIBUTE_NORMAL},
                          {BIND_POSITION, ATTRIBUTE_POSITION}};
    // One bit covers the texture coordinates of all units.
    if (mask & BIND_TEXCOORDS) {
        for (int number = ATTRIBUTE_TEXCOORD0; number <= kLastFixedAttribute; ++number) {
            if (hasBuffer(number)) bindBufferArray(number);
        }
    }
    for (const auto& entry : kSingleClasses) {
        // A requested attribute without a buffer is skipped, so a mask may ask for more than the
        // mesh has.
        if ((mask & entry.bit) && hasBuffer(entry.number)) bindBufferArray(entry.number);
    }
}

// Goes by what is present, not by the mask given to bind. Disabling an array that was never
// enabled does nothing in GL, so one method serves both ways of binding.
void GLVertexArray::unbind() {
    for (int number = ATTRIBUTE_POSITION; number <= kLastFixedAttribute; ++number) {
        if (isPresent(number)) disableArray(number);
    }
    for (int number = ATTRIBUTE_GENERIC_FIRST; number <= ATTRIBUTE_GENERIC_LAST; ++number) {
        const unsigned location = locations[number - ATTRIBUTE_GENERIC_FIRST];
        // The same test as in bindGenericArrays. A location changed between binding and this call
        // would leave the old array enabled.
        if (!getAttribute(number).empty() && location != 0) glDisableVertexAttribArray(location);
    }
    // Later code may pass client pointers, which a bound buffer would turn into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace zelvanor::render
