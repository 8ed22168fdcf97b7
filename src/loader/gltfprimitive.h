#pragma once

#include <memory>

namespace tinygltf {
class Model;
struct Primitive;
}  // namespace tinygltf

namespace zelvanor::geometry {
class Mesh;
}

namespace zelvanor::gltf {

// The engine mesh of one primitive: positions, normals (flat ones computed where the primitive
// has none), texture coordinates of set texCoordSet for unit 0 with v turned to the engine's
// lower-left image origin, tangents with their binormals, and one material group holding the
// triangles of a TRIANGLES, TRIANGLE_STRIP or TRIANGLE_FAN primitive. Null for a primitive that
// draws no triangles. Throws Refusal for data that does not fit the document.
std::unique_ptr<geometry::Mesh> readPrimitive(const tinygltf::Model& model,
                                              const tinygltf::Primitive& primitive,
                                              int texCoordSet);

// Whether the primitive's mode draws triangles.
bool drawsTriangles(const tinygltf::Primitive& primitive);

}  // namespace zelvanor::gltf
