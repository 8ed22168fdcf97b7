#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/vertexdata.h"

namespace zelvanor::render {

// Vertex data handed to OpenGL as client-side arrays or, after upload, as buffer objects.
// Nothing here touches OpenGL before the first bind or upload, so meshes can be built and merged
// without a context.
class GLVertexArray : public VertexData {
public:
    GLVertexArray() = default;
    ~GLVertexArray() override;

    const IndexList& getIndices() const override;
    const AttributeList& getGenericAttribute(int number) const override;
    void setGenericAttribute(int number, AttributeList list, unsigned location) override;
    void setAttributeLocation(int number, unsigned location) override;
    bool upload() override;
    void uploadAtFirstBind() override { uploadPending = !uploaded; }
    void bind(int mask) override;
    void bindAll() override;
    void unbind() override;
    const IndexList& getIndexList() const override;
    bool canReadBackAttributes() const override;
    const AttributeList* attributeBeforeUpload(int number, AttributeList& scratch) const override;

    // Program location of a generic attribute 14..21; 0 when not set.
    unsigned getAttributeLocation(int number) const;
    bool isUploaded() const { return uploaded; }
    // Buffer object of attribute 0..21, or of the indices for ELEMENT_BUFFER; 0 when none.
    unsigned getBuffer(int slot) const;

    static constexpr int ELEMENT_BUFFER = ATTRIBUTE_COUNT - 1;

private:
    bool hasBuffer(int number) const { return buffers[number] != 0; }
    bool isPresent(int number) const;
    void uploadAttribute(int number);
    void uploadIndices();
    void bindClientArrays();
    void bindBufferArray(int number);
    void bindGenericArrays();
    unsigned givenUpBuffer(int number) const;
    void uploadIfPending();
    bool isReadable(int number, unsigned buffer) const;

    std::array<unsigned, ATTRIBUTE_COUNT> buffers{};
    std::array<unsigned, kGenericAttributes> locations{};
    bool uploaded = false;
    bool uploadPending = false;
    // Client-side edge flags: OpenGL reads one byte per vertex, the list holds three floats.
    std::vector<std::uint8_t> edgeFlags;
};

}  // namespace zelvanor::render
