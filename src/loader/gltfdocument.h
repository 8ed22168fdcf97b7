#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace zelvanor::gltf {

// Largest document read, and the largest buffer or image file it may name.
constexpr std::size_t kMaxFileBytes = std::size_t(512) << 20;

// One glTF 2.0 document (".gltf" JSON or ".glb" binary) read with TinyGLTF. The files it names
// are looked up in its own folder only: a URI that leaves the folder ("..", absolute, "file:")
// or names the network is refused and never opened. Images are kept as their encoded bytes, for
// the engine's own image path to decode.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Throws Refusal with the reason when the document is not read.
    void open(const std::string& path);
    // The bytes of a document (binary when they start with the "glTF" magic) whose relative
    // URIs lead into folder.
    void read(const std::vector<unsigned char>& bytes, const std::string& folder);

    const tinygltf::Model& model() const { return *loaded; }
    // The absolute folder the document's relative URIs lead into.
    const std::string& folder() const { return folderPath; }

private:
    std::unique_ptr<tinygltf::Model> loaded;
    std::string folderPath;
};

// Why a %-decoded URI may not be opened beside the document; empty when it may.
std::string uriRefusal(const std::string& uri);

}  // namespace zelvanor::gltf
