/*
 * Turns the batches of a mesh builder into one self-contained binary glTF file. For a batch with
 * vertices and a recipe of the same name, writeGlb first embeds the texture and makes the
 * material, then adds the vertex data as a mesh with its own node. Vertex data and pictures share
 * buffer 0, to which view() appends. Parts refer to one another by index, so the model's lists may
 * grow but must not be reordered.
 */
#include "gltfwriter.h"

#include <tiny_gltf.h>

#include <fstream>
#include <iterator>

#include "palette.h"

namespace towngen {
namespace {

class GlbBuilder {
public:
    // Buffer 0 and scene 0 have to exist from the start: view() and addPiece() index them without
    // a check.
    GlbBuilder() {
        model.asset.version = "2.0";
        model.asset.generator = "orvant-towngen";
        model.buffers.emplace_back();
        model.scenes.emplace_back();
        model.defaultScene = 0;
    }

    // There is no index list, so three consecutive vertices form a triangle. glTF wants the same
    // count in all attributes of a primitive, so the batch's lists must be equally long.
    void addPiece(const std::string& name, const Batch& batch, int material) {
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = material;
        primitive.attributes["POSITION"] = points(batch.positions, true);
        primitive.attributes["NORMAL"] = points(batch.normals, false);
        primitive.attributes["TEXCOORD_0"] = textureCoordinates(batch.texcoords);
        primitive.attributes["TANGENT"] = tangents(batch);
        tinygltf::Mesh mesh;
        mesh.name = name;
        mesh.primitives.push_back(primitive);
        model.meshes.push_back(mesh);
        tinygltf::Node node;
        node.name = name;
        node.mesh = static_cast<int>(model.meshes.size()) - 1;
        model.nodes.push_back(node);
        model.scenes[0].nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    }

    // False when the texture file cannot be read.
    bool addMaterial(const MaterialRecipe& recipe, const std::string& texturesFolder, int& index) {
        std::ifstream in(texturesFolder + "/" + recipe.texture, std::ios::binary);
        if (!in) return false;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // An empty file is treated like an unreadable one, as it cannot hold a picture.
        if (bytes.empty()) return false;
        tinygltf::Image image;
        image.name = recipe.texture;
        image.mimeType =
            recipe.texture.find(".png") != std::string::npos ? "image/png" : "image/jpeg";
        // Pointing the image at a buffer view instead of a URI is what embeds it in the document.
        image.bufferView = view(bytes.data(), bytes.size());
        model.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = static_cast<int>(model.images.size()) - 1;
        model.textures.push_back(texture);
        tinygltf::Material material;
        material.name = recipe.name;
        material.pbrMetallicRoughness.baseColorFactor.assign(recipe.diffuse, recipe.diffuse + 4);
        material.pbrMetallicRoughness.baseColorTexture.index =
            static_cast<int>(model.textures.size()) - 1;
        // glTF takes a missing metallic factor as 1, which would render these surfaces as metal.
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        model.materials.push_back(material);
        index = static_cast<int>(model.materials.size()) - 1;
        return true;
    }

    bool write(const std::string& path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        tinygltf::TinyGLTF writer;
        // The two flags turn pretty printing off and the binary container on. The check of the
        // stream makes a failed write return false.
        return writer.WriteGltfSceneToStream(&model, out, false, true) && out.good();
    }

private:
    // Appends a block to buffer 0 and returns the index of its view. Zeros pad the buffer to a
    // multiple of four first, because float data must be aligned and a picture can have any
    // length: after 10 bytes the next block starts at 12. The padding belongs to no view.
    int view(const void* data, std::size_t size) {
        std::vector<unsigned char>& bytes = model.buffers[0].data;
        while (bytes.size() % 4) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    // The count is in elements, not floats: six floats of type VEC3 make a count of 2.
    int accessor(const std::vector<float>& values, int type, std::size_t count, bool bounds) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view(values.data(), values.size() * sizeof(float));
        accessor.byteOffset = 0;
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.type = type;
        accessor.count = count;
        if (bounds) setBounds(accessor, values);
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // glTF asks for the box of every position accessor.
    static void setBounds(tinygltf::Accessor& accessor, const std::vector<float>& values) {
        // Starting from an inverted box lets the first point replace both ends. The index modulo 3
        // picks x, y or z, so this fits three-component data alone.
        accessor.minValues.assign(3, 1e30);
        accessor.maxValues.assign(3, -1e30);
        for (std::size_t i = 0; i < values.size(); ++i) {
            accessor.minValues[i % 3] = std::min<double>(accessor.minValues[i % 3], values[i]);
            accessor.maxValues[i % 3] = std::max<double>(accessor.maxValues[i % 3], values[i]);
        }
    }

    int points(const std::vector<P3>& list, bool bounds) {
        std::vector<float> values;
        for (const P3& p : list) values.insert(values.end(), {p.x, p.y, p.z});
        return accessor(values, TINYGLTF_TYPE_VEC3, list.size(), bounds);
    }

    // The generator's coordinates start at the image's bottom row, glTF's at its top row.
    int textureCoordinates(const std::vector<P3>& list) {
        std::vector<float> values;
        // A v of 0.25, a quarter up from the bottom, becomes 0.75 down from the top.
        for (const P3& p : list) values.insert(values.end(), {p.x, 1.0f - p.y});
        return accessor(values, TINYGLTF_TYPE_VEC2, list.size(), false);
    }

    // glTF stores no binormal; a reader rebuilds it as cross(normal, tangent) * w. So w is -1
    // where the batch's binormal points the other way: normal (0,0,1) and tangent (1,0,0) give
    // (0,1,0), and a binormal of (0,-1,0) yields -1.
    int tangents(const Batch& batch) {
        std::vector<float> values;
        for (std::size_t i = 0; i < batch.tangents.size(); ++i) {
            const P3& t = batch.tangents[i];
            const float w = batch.normals[i].cross(t).dot(batch.binormals[i]) < 0 ? -1.0f : 1.0f;
            values.insert(values.end(), {t.x, t.y, t.z, w});
        }
        return accessor(values, TINYGLTF_TYPE_VEC4, batch.tangents.size(), false);
    }

    tinygltf::Model model;
};

}  // namespace

// The output file is opened at the very end, so a missing texture returns false without touching
// an existing document. A batch whose name matches no recipe is left out.
bool writeGlb(const std::string& path, TownEdition edition, const MeshBuilder& pieces,
              const std::string& texturesFolder) {
    GlbBuilder glb;
    for (const auto& [name, batch] : pieces.batches()) {
        if (batch.positions.empty()) continue;
        for (const MaterialRecipe& recipe : allMaterials(edition)) {
            if (recipe.name != name) continue;
            int material = -1;
            if (!glb.addMaterial(recipe, texturesFolder, material)) return false;
            glb.addPiece(name, batch, material);
        }
    }
    return glb.write(path);
}

}  // namespace towngen
