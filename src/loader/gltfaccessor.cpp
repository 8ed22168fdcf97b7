/*
 * Turns glTF accessors into plain arrays of floats or vertex indices, throwing Refusal for the
 * first thing that does not fit. A read goes from accessor to buffer view to buffer: accessorAt
 * checks the types, viewAt the view, and spanOf the run of elements, and only then are bytes
 * touched through the resulting Span. Sparse accessors pass the same checks for their index and
 * value runs. readIndices reads plain lists directly and sends the others through readElements.
 */
#include "loader/gltfaccessor.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "loader/gltfrefusal.h"

namespace zelvanor::gltf {
namespace {

// An accessor without a buffer view is all zeros; this caps what such a claim may allocate.
constexpr std::size_t kMaxUnbackedElements = std::size_t(1) << 24;

std::string accessorName(int index) {
    return "accessor " + std::to_string(index);
}

// The bytes of a run of elements inside a buffer, already checked to lie inside it.
struct Span {
    // Points into the model's buffer without owning it, so the model must outlive the span and
    // keep its buffers unchanged.
    const unsigned char* base = nullptr;
    std::size_t stride = 0;
    const unsigned char* element(std::size_t i) const { return base + i * stride; }
};

// The types allowed both for sparse indices and for vertex indices; indexAt depends on this check
// having been made.
bool isIndexType(int type) {
    return type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

bool isComponentType(int type) {
    return isIndexType(type) || type == TINYGLTF_COMPONENT_TYPE_BYTE ||
           type == TINYGLTF_COMPONENT_TYPE_SHORT || type == TINYGLTF_COMPONENT_TYPE_FLOAT;
}

// Each read starts here. Unknown types must be refused before elementSize runs: TinyGLTF reports
// them as -1, which would turn into a huge unsigned size.
const tinygltf::Accessor& accessorAt(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
        throw Refusal(accessorName(index) + " does not exist");
    }
    const tinygltf::Accessor& accessor = model.accessors[index];
    if (!isComponentType(accessor.componentType)) {
        throw Refusal(accessorName(index) + " has an unknown component type");
    }
    if (tinygltf::GetNumComponentsInType(accessor.type) <= 0) {
        throw Refusal(accessorName(index) + " has an unknown element type");
    }
    return accessor;
}

// The buffer view, checked to lie inside its buffer.
const tinygltf::BufferView& viewAt(const tinygltf::Model& model, int index,
                                   const std::string& who) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.bufferViews.size()) {
        throw Refusal(who + " names buffer view " + std::to_string(index) +
                      ", which does not exist");
    }
    const tinygltf::BufferView& view = model.bufferViews[index];
    const std::string name = "buffer view " + std::to_string(index);
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
        throw Refusal(name + " names buffer " + std::to_string(view.buffer) +
                      ", which does not exist");
    }
    const std::size_t size = model.buffers[view.buffer].data.size();
    // The first test makes the subtraction in the second one sound: with byteOffset at most size,
    // size - byteOffset cannot wrap, whereas byteOffset + byteLength could.
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset) {
        throw Refusal(name + " lies past the end of its buffer");
    }
    return view;
}

// count elements of elementSize bytes at offset in the view; packed ignores the view's stride.
// Checked with sums that cannot overflow before anything is read.
Span spanOf(const tinygltf::Model& model, int viewIndex, std::size_t offset, std::size_t count,
            std::size_t elementSize, bool packed, const std::string& who) {
    const tinygltf::BufferView& view = viewAt(model, viewIndex, who);
    Span span;
    // A byteStride of 0 means the elements follow each other directly. The stride is thus never 0
    // here, as callers pass a checked, nonzero elementSize, and the division below is defined.
    span.stride = packed || view.byteStride == 0 ? elementSize : view.byteStride;
    const std::size_t length = view.byteLength;
    // The last element needs only its own size, not a whole stride. With length 40, offset 4,
    // elementSize 12 and stride 16, (40 - 4 - 12) / 16 is 1, so two elements fit (they end at byte
    // 32) and a third, ending at 52 - 4 = 48, is refused. The tests must stay in this order, since
    // each one keeps the next subtraction from wrapping. A count of 0 passes, as nothing is then
    // read.
    if (count > 0 && (offset > length || elementSize > length - offset ||
                      (count - 1) > (length - offset - elementSize) / span.stride)) {
        throw Refusal(who + " lies past the end of its buffer view");
    }
    span.base = model.buffers[view.buffer].data.data() + view.byteOffset + offset;
    return span;
}

// Bytes of one element, such as 4 * 3 = 12 for a float VEC3. Both factors are positive only for
// types that accessorAt has accepted.
std::size_t elementSize(const tinygltf::Accessor& accessor) {
    return static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(accessor.componentType)) *
           static_cast<std::size_t>(tinygltf::GetNumComponentsInType(accessor.type));
}

template <class T>
T load(const unsigned char* p) {
    T value;
    // Copied rather than read through a cast pointer, because offsets and strides from the file
    // need not be aligned for T.
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::uint32_t indexAt(const unsigned char* p, int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return load<std::uint16_t>(p);
        // Only unsigned int is left here, since callers have passed the type through isIndexType.
        default:
            return load<std::uint32_t>(p);
    }
}

float componentAt(const unsigned char* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = load<std::int8_t>(p);
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // so it is clamped to -1. The 16-bit case below does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const float v = load<std::int16_t>(p);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const float v = load<std::uint16_t>(p);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            // Goes through double because a float holds only 24 significant bits; the value is
            // rounded once, at the end, after any division.
            const double v = load<std::uint32_t>(p);
            return static_cast<float>(normalized ? v / 4294967295.0 : v);
        }
        // accessorAt let through no other type than float, so this case is the float one.
        default: {
            // Geometry with NaN or infinities would poison every box built over it.
            const float v = load<float>(p);
            return std::isfinite(v) ? v : 0.0f;
        }
    }
}

// Converts one element; out must have room for components floats.
void copyElement(const unsigned char* p, const tinygltf::Accessor& accessor, int components,
                 float* out) {
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    for (int c = 0; c < components; ++c) {
        out[c] = componentAt(p + c * size, accessor.componentType, accessor.normalized);
    }
}

// The checked index and value runs of a sparse accessor.
struct SparseSpans {
    Span indices;
    Span values;
    std::size_t count = 0;
};

SparseSpans sparseSpans(const tinygltf::Model& model, const tinygltf::Accessor& accessor,
                        int index) {
    const auto& sparse = accessor.sparse;
    const std::string who = accessorName(index);
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    if (sparse.count < 0 || static_cast<std::size_t>(sparse.count) > accessor.count) {
        throw Refusal(who + " substitutes more elements than it holds");
    }
    if (!isIndexType(sparse.indices.componentType)) {
        throw Refusal(who + " has sparse indices of an unknown type");
    }
    // Tested here because spanOf takes its offset as an unsigned value, where the sign would be
    // lost.
    if (sparse.indices.byteOffset < 0 || sparse.values.byteOffset < 0) {
        throw Refusal(who + " lies past the end of its buffer view");
    }
    SparseSpans spans;
    spans.count = static_cast<std::size_t>(sparse.count);
    // With nothing to substitute, the views are not looked at and the spans stay null; the
    // caller's loop then runs zero times.
    if (spans.count == 0) return spans;
    // Both runs are read as packed, so a stride set on their buffer views has no effect.
    spans.indices = spanOf(model, sparse.indices.bufferView, sparse.indices.byteOffset, spans.count,
                           tinygltf::GetComponentSizeInBytes(sparse.indices.componentType), true,
                           who + "'s sparse indices");
    spans.values = spanOf(model, sparse.values.bufferView, sparse.values.byteOffset, spans.count,
                          elementSize(accessor), true, who + "'s sparse values");
    return spans;
}

// Takes the vertex as a double, which holds both the 32-bit integers and the floats of the two
// paths in readIndices exactly.
[[noreturn]] void refuseVertex(int index, double vertex, std::size_t vertexCount) {
    throw Refusal(accessorName(index) + " names vertex " +
                  std::to_string(static_cast<unsigned long long>(vertex)) +
                  " of a primitive with " + std::to_string(vertexCount) + " vertices");
}

}  // namespace

// All range checks come before the output is allocated, so a false count cannot claim memory: it
// is bounded either by the view it must fit in or by kMaxUnbackedElements. Without a view, 2^24
// elements of at most 16 components make 2^28 floats.
Elements readElements(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = accessorAt(model, index);
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    Span span;
    if (accessor.bufferView >= 0) {
        span = spanOf(model, accessor.bufferView, accessor.byteOffset, accessor.count,
                      elementSize(accessor), false, accessorName(index));
    } else if (accessor.count > kMaxUnbackedElements) {
        throw Refusal(accessorName(index) + " claims more elements than it can hold");
    }
    SparseSpans sparse;
    if (accessor.sparse.isSparse) sparse = sparseSpans(model, accessor, index);

    Elements out;
    out.components = components;
    // The zeros are the result for an accessor without a view, and the base that sparse values are
    // then written over.
    out.values.assign(accessor.count * components, 0.0f);
    if (accessor.bufferView >= 0) {
        for (std::size_t i = 0; i < accessor.count; ++i) {
            copyElement(span.element(i), accessor, components, &out.values[i * components]);
        }
    }
    const int indexType = accessor.sparse.indices.componentType;
    // Runs after the plain copy so that substitutes replace the base values. Should an element be
    // named twice, the later substitute wins.
    for (std::size_t i = 0; i < sparse.count; ++i) {
        const std::uint32_t target = indexAt(sparse.indices.element(i), indexType);
        // sparseSpans checked where the indices lie, not what they say, so each target is tested
        // before it is used to write. Target 5 of a VEC3 accessor writes values 15 to 17.
        if (target >= accessor.count) {
            throw Refusal(accessorName(index) + " substitutes element " + std::to_string(target) +
                          ", past its " + std::to_string(accessor.count) + " elements");
        }
        copyElement(sparse.values.element(i), accessor, components,
                    &out.values[std::size_t(target) * components]);
    }
    return out;
}

// Each index returned is below vertexCount, so a primitive without vertices accepts only an empty
// list. Normalised accessors are refused because their values stand for fractions, not positions
// in a list.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int index,
                                       std::size_t vertexCount) {
    const tinygltf::Accessor& accessor = accessorAt(model, index);
    if (accessor.type != TINYGLTF_TYPE_SCALAR || !isIndexType(accessor.componentType) ||
        accessor.normalized) {
        throw Refusal(accessorName(index) + " cannot hold vertex indices");
    }
    // Plain index lists are read as integers; float would lose precision past 2^24.
    std::vector<std::uint32_t> indices;
    if (accessor.bufferView >= 0 && !accessor.sparse.isSparse) {
        Span span = spanOf(model, accessor.bufferView, accessor.byteOffset, accessor.count,
                           elementSize(accessor), false, accessorName(index));
        indices.resize(accessor.count);
        for (std::size_t i = 0; i < accessor.count; ++i) {
            indices[i] = indexAt(span.element(i), accessor.componentType);
            if (indices[i] >= vertexCount) refuseVertex(index, indices[i], vertexCount);
        }
        return indices;
    }
    // Sparse lists and lists without a view need the substitutions and zero base of readElements.
    // A scalar has one component, so values and indices match one to one.
    Elements elements = readElements(model, index);
    indices.reserve(elements.values.size());
    for (float value : elements.values) {
        // The negated comparison would refuse a NaN too, and comparing as double keeps vertexCount
        // from being rounded to a float.
        if (!(value < static_cast<double>(vertexCount))) refuseVertex(index, value, vertexCount);
        indices.push_back(static_cast<std::uint32_t>(value));
    }
    return indices;
}

}  // namespace zelvanor::gltf
