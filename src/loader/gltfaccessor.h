#pragma once

#include <cstdint>
#include <vector>

namespace tinygltf {
class Model;
}

namespace zelvanor::gltf {

// The elements of one accessor, component by component.
struct Elements {
    std::vector<float> values;
    int components = 0;
    std::size_t count() const { return components ? values.size() / components : 0; }
};

// An accessor read as floats: normalised integers mapped to [0, 1] or [-1, 1], other integers
// taken as they are, sparse substitutions applied. Every range is checked against its buffer
// before anything is allocated; throws Refusal for an accessor that does not fit.
Elements readElements(const tinygltf::Model& model, int accessor);

// A scalar integer accessor read as vertex indices; each must stay below vertexCount.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessor,
                                       std::size_t vertexCount);

}  // namespace zelvanor::gltf
