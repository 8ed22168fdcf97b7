/*
 * Makes glTF seeds as JSON text and as binary containers. Most start from the test builder's
 * triangle and change one aspect of its model: an embedded texture, a node hierarchy or a sparse
 * accessor; the strip is built from an empty builder. The changes address meshes, nodes and
 * accessors by fixed index, so they depend on the order in which the builder adds them.
 */
#include <string>

#include "gltf_builder.h"
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

using orvant::test::gltf::Builder;

// A 1 x 1 PNG, so that the embedded-image path has a real image to start from.
const Bytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                    0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
                    0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
                    0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00,
                    0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

Builder textured() {
    Builder b = Builder::triangle();
    b.model.meshes[0].primitives[0].attributes["TEXCOORD_0"] =
        b.floats({0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC2);
    tinygltf::Image image;
    image.bufferView = b.addView(kPng.data(), kPng.size());
    image.mimeType = "image/png";
    b.model.images.push_back(image);
    b.model.textures.emplace_back();
    // The indices 0 for image, texture and material are right only as long as the starting
    // triangle brings none of its own.
    b.model.textures[0].source = 0;
    tinygltf::Material material;
    material.name = "painted";
    material.alphaMode = "MASK";
    material.doubleSided = true;
    material.pbrMetallicRoughness.baseColorTexture.index = 0;
    b.model.materials.push_back(material);
    b.model.meshes[0].primitives[0].material = 0;
    return b;
}

Builder nested() {
    Builder b = Builder::triangle();
    b.model.nodes[0].translation = {1, 2, 3};
    // The quaternion is in x, y, z, w order and turns by about 90 degrees around Y. A child point
    // (1, 0, 0) turns to (0, 0, -1), moves to (1, 2, 2), and the parent's scale of 2 and shift of
    // 5 along X take it to (7, 4, 4).
    b.model.nodes[0].rotation = {0, 0.7071, 0, 0.7071};
    int parent = b.node("parent", -1, {0});
    b.model.nodes[parent].matrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1};
    // The parent replaces the scene's root list, so node 0 is reached only through it and is not
    // drawn a second time.
    b.model.scenes[0].nodes = {parent};
    return b;
}

Builder strip() {
    Builder b;
    int positions = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, TINYGLTF_TYPE_VEC3);
    // Four strip indices give two triangles that share the edge between vertices 1 and 2; the
    // second has its winding flipped so that both face the same way.
    b.scene({b.node(
        "strip", b.mesh("s", positions, b.indices({0, 1, 2, 3}), TINYGLTF_MODE_TRIANGLE_STRIP))});
    return b;
}

Builder sparse() {
    Builder b = Builder::triangle();
    std::vector<std::uint16_t> which = {1};
    std::vector<float> moved = {4, 4, 4};
    tinygltf::Accessor& positions = b.model.accessors[0];
    positions.sparse.isSparse = true;
    // One element is replaced: position 1 becomes (4, 4, 4). The count must agree with both views,
    // here one 2-byte index and one 12-byte vector.
    positions.sparse.count = 1;
    positions.sparse.indices.bufferView = b.addView(which.data(), 2);
    positions.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    positions.sparse.indices.byteOffset = 0;
    positions.sparse.values.bufferView = b.addView(moved.data(), 12);
    positions.sparse.values.byteOffset = 0;
    return b;
}

}  // namespace

void writeGltfSeeds(const std::string& folder) {
    writeSeed(folder, "gltf", "triangle.gltf", Builder::triangle().text());
    writeSeed(folder, "gltf", "triangle.glb", Builder::triangle().binary());
    writeSeed(folder, "gltf", "textured.glb", textured().binary());
    writeSeed(folder, "gltf", "textured.gltf", textured().text());
    writeSeed(folder, "gltf", "nested.gltf", nested().text());
    writeSeed(folder, "gltf", "strip.glb", strip().binary());
    writeSeed(folder, "gltf", "sparse.glb", sparse().binary());
    writeSeed(folder, "gltf", "overrun.glb", orvant::test::gltf::overrunningContainer());
}

}  // namespace orvant::fuzz
