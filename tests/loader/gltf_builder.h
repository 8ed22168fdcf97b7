#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace orvant::test::gltf {

// Builds small glTF 2.0 documents in memory and writes them with TinyGLTF's own writer. All data
// goes into buffer 0, one buffer view per accessor.
class Builder {
public:
    Builder() {
        model.asset.version = "2.0";
        model.buffers.emplace_back();
    }

    tinygltf::Model model;

    int addView(const void* data, std::size_t size, std::size_t stride = 0) {
        std::vector<unsigned char>& bytes = model.buffers[0].data;
        while (bytes.size() % 4) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.byteStride = stride;
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    int addAccessor(int view, int componentType, int type, std::size_t count,
                    bool normalized = false) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.byteOffset = 0;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.normalized = normalized;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    int floats(const std::vector<float>& values, int type) {
        const int components = tinygltf::GetNumComponentsInType(type);
        return addAccessor(addView(values.data(), values.size() * 4), TINYGLTF_COMPONENT_TYPE_FLOAT,
                           type, values.size() / components);
    }

    int indices(const std::vector<std::uint16_t>& values) {
        return addAccessor(addView(values.data(), values.size() * 2),
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                           values.size());
    }

    // A mesh of one primitive; returns the mesh index.
    int mesh(const std::string& name, int positions, int indexAccessor = -1,
             int mode = TINYGLTF_MODE_TRIANGLES, int material = -1) {
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = positions;
        primitive.indices = indexAccessor;
        primitive.mode = mode;
        primitive.material = material;
        tinygltf::Mesh mesh;
        mesh.name = name;
        mesh.primitives.push_back(primitive);
        model.meshes.push_back(mesh);
        return static_cast<int>(model.meshes.size()) - 1;
    }

    int node(const std::string& name, int mesh = -1, std::vector<int> children = {}) {
        tinygltf::Node node;
        node.name = name;
        node.mesh = mesh;
        node.children = std::move(children);
        model.nodes.push_back(node);
        return static_cast<int>(model.nodes.size()) - 1;
    }

    void scene(std::vector<int> roots) {
        tinygltf::Scene scene;
        scene.nodes = std::move(roots);
        model.scenes.push_back(scene);
        model.defaultScene = 0;
    }

    // One triangle in the z = 0 plane with normals, as node "tri" of mesh "triangle".
    static Builder triangle() {
        Builder b;
        int positions = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
        int normals = b.floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
        int mesh = b.mesh("triangle", positions);
        b.model.meshes[mesh].primitives[0].attributes["NORMAL"] = normals;
        b.scene({b.node("tri", mesh)});
        return b;
    }

    std::string text() const { return write(false); }
    std::string binary() const { return write(true); }

private:
    std::string write(bool binary) const {
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        writer.WriteGltfSceneToStream(&model, out, false, binary);
        return out.str();
    }
};

inline std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The document with its first buffer's data URI replaced by a reference to a file.
inline std::string withBufferUri(std::string json, const std::string& uri) {
    const std::string prefix = "\"data:application/octet-stream;base64,";
    std::size_t start = json.find(prefix);
    std::size_t end = json.find('"', start + 1);
    return json.replace(start, end - start + 1, "\"" + uri + "\"");
}

// The buffer bytes that withBufferUri's file must hold.
inline std::string bufferBytes(const tinygltf::Model& model) {
    const std::vector<unsigned char>& data = model.buffers[0].data;
    return std::string(data.begin(), data.end());
}

// A binary triangle whose BIN chunk and buffer both claim 8 bytes more than the file holds, with
// the container's declared length cut to match: counted from the chunk's header rather than its
// data, the chunk seems to fit.
inline std::vector<unsigned char> overrunningContainer() {
    Builder b = Builder::triangle();
    b.model.buffers[0].data.resize(b.model.buffers[0].data.size() + 8);
    const std::string whole = b.binary();
    std::vector<unsigned char> bytes(whole.begin(), whole.end() - 8);
    const std::uint32_t declared = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 8, &declared, 4);
    return bytes;
}

}  // namespace orvant::test::gltf
