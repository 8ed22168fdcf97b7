/*
 * Loads a glTF document into a TinyGLTF model while deciding itself which files may be opened.
 * Document::open reads the bytes and passes them to read, which checks the container and the
 * requirements before the parser runs. During parsing, TinyGLTF calls back into the functions here
 * for files and images; they share a LoadState, where the first refusal is kept. After parsing,
 * read turns that refusal or a parser error into a thrown Refusal.
 */
#include "loader/gltfdocument.h"

#include <tiny_gltf.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/logger.h"
#include "loader/glbcontainer.h"
#include "loader/gltfrefusal.h"
#include "loader/gltfrequirements.h"

namespace zelvanor::gltf {
namespace {

namespace fs = std::filesystem;

// What the file callbacks and the image callback learn while TinyGLTF parses.
struct LoadState {
    // Holds no trailing slash; uriOf adds one before comparing.
    std::string folder;
    std::string refusal;
    // The model being filled, so that keepEncoded can check an image's view against the buffers
    // already parsed. Not owned.
    const tinygltf::Model* model = nullptr;

    void refuse(const std::string& reason) {
        // The first reason stays, as later failures may only follow from it.
        if (refusal.empty()) refusal = reason;
    }
};

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The URI part of a path TinyGLTF joined onto the document's folder; false for any other path
// (it also tries the working directory, which is never ours to read).
bool uriOf(const std::string& path, const LoadState& state, std::string& uri) {
    // The slash keeps sibling folders apart: with folder "/a/b", the path "/a/b/x.png" gives
    // "x.png", while "/a/bc/x.png" does not match.
    const std::string prefix = state.folder + "/";
    if (!startsWith(path, prefix.c_str())) return false;
    uri = path.substr(prefix.size());
    return true;
}

// Whether the path lies beside the document and may be opened; a refused URI is remembered.
bool allowed(const std::string& path, LoadState& state) {
    std::string uri;
    if (!uriOf(path, state, uri)) return false;
    // A data URI of a kind TinyGLTF does not decode reaches here as a "file" name.
    if (startsWith(lowerCase(uri), "data:")) return false;
    const std::string why = uriRefusal(uri);
    if (!why.empty()) state.refuse(why);
    return why.empty();
}

// Leaves a "~" or "$NAME" in a URI as plain text instead of expanding it like a shell.
std::string expandNothing(const std::string& path, void*) {
    return path;
}

// Asks allowed before touching the disk, so a refused path is not even probed for existence.
bool fileExists(const std::string& path, void* user) {
    std::error_code ignored;
    return allowed(path, *static_cast<LoadState*>(user)) && fs::is_regular_file(path, ignored);
}

bool readBounded(const std::string& path, std::vector<unsigned char>& out, std::string& why) {
    // Opened at its end so that tellg gives the size, which is checked before out is resized. An
    // empty file succeeds with an empty vector.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        why = "is too large";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// Repeats the check made in fileExists, so no read depends on that having been called first. When
// allowed says no, err is left alone and any reason is in the state.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    if (!allowed(path, *static_cast<LoadState*>(user))) return false;
    std::string why;
    if (readBounded(path, *out, why)) return true;
    if (err) *err += why;
    return false;
}

bool writeNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "a document being read writes no files";
    return false;
}

// The same test as for accessors' views, but answered with false instead of an exception, since it
// runs inside a TinyGLTF callback.
bool viewInsideBuffer(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[index];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
        return false;
    }
    const std::size_t size = model.buffers[view.buffer].data.size();
    return view.byteOffset <= size && view.byteLength <= size - view.byteOffset;
}

// Keeps an embedded image's bytes as they are. TinyGLTF hands over a buffer view's bytes without
// checking that the view lies inside its buffer, so that is checked here first.
bool keepEncoded(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
    auto& state = *static_cast<LoadState*>(user);
    if (image->bufferView >= 0 && !viewInsideBuffer(*state.model, image->bufferView)) {
        state.refuse("image " + std::to_string(index) + " lies past the end of its buffer");
        return false;
    }
    // A file beside the document is read by the texture path itself.
    if (!image->uri.empty() || size <= 0) return true;
    image->image.assign(bytes, bytes + size);
    // Marks the bytes as still encoded, so they are not taken for decoded pixels.
    image->as_is = true;
    return true;
}

bool isBinary(const std::vector<unsigned char>& bytes) {
    // The size is tested first, so a file shorter than four bytes is not indexed past its end.
    return bytes.size() >= 4 && bytes[0] == 'g' && bytes[1] == 'l' && bytes[2] == 'T' &&
           bytes[3] == 'F';
}

// The document's JSON: the whole text, or a checked binary container's JSON chunk.
std::string_view jsonText(const std::vector<unsigned char>& bytes) {
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (!isBinary(bytes)) return {text, bytes.size()};
    return glbJsonChunk(bytes);
}

std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "unknown error" : line;
}

}  // namespace

std::string uriRefusal(const std::string& uri) {
    const std::string lower = lowerCase(uri);
    const std::size_t colon = lower.find(':');
    const bool network = lower.find("://") != std::string::npos || startsWith(lower, "//");
    if (network && !startsWith(lower, "file:")) {
        return "URI " + uri + " is on the network, which is not fetched";
    }
    // Any colon counts as outside, which covers schemes and drive letters such as "C:/x". An empty
    // URI would name the folder itself.
    bool outside = colon != std::string::npos || uri.empty() || uri[0] == '/' || uri[0] == '\\';
    std::size_t start = 0;
    while (!outside && start <= uri.size()) {
        std::size_t end = uri.find_first_of("/\\", start);
        if (end == std::string::npos) end = uri.size();
        // Compares whole segments: "a/../b" is refused at its second segment even though it would
        // end up inside, while "..a" passes. Both slashes separate segments, and the last one is
        // checked too, so "a/.." is refused.
        outside = uri.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    return outside ? "URI " + uri + " lies outside the document's folder" : "";
}

Document::Document() : loaded(std::make_unique<tinygltf::Model>()) {}
// Defined here, where tinygltf::Model is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
Document::~Document() = default;

void Document::open(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readBounded(path, bytes, why)) throw Refusal("the file " + why);
    std::error_code ignored;
    read(bytes, fs::absolute(path, ignored).parent_path().string());
}

void Document::read(const std::vector<unsigned char>& bytes, const std::string& folder) {
    folderPath = folder;
    // Checked again because read can be called without open. The limit, 2^29 bytes, also makes the
    // casts to unsigned below lossless.
    if (bytes.size() > kMaxFileBytes) throw Refusal("the file is too large");
    if (isBinary(bytes)) {
        const std::string why = glbContainerRefusal(bytes);
        if (!why.empty()) throw Refusal(why);
    }
    // Must follow the container check, because jsonText reads the chunk length of a binary
    // document unchecked.
    const std::string why = requirementRefusal(jsonText(bytes));
    if (!why.empty()) throw Refusal(why);
    LoadState state;
    state.folder = folder;
    state.model = loaded.get();
    tinygltf::TinyGLTF reader;
    // The reader keeps pointers to state, which must therefore live until parsing is done.
    reader.SetFsCallbacks({&fileExists, &expandNothing, &readWholeFile, &writeNothing, &state});
    reader.SetImageLoader(&keepEncoded, &state);
    std::string error, warning;
    const bool parsed =
        isBinary(bytes) ? reader.LoadBinaryFromMemory(loaded.get(), &error, &warning, bytes.data(),
                                                      static_cast<unsigned>(bytes.size()), folder)
                        : reader.LoadASCIIFromString(loaded.get(), &error, &warning,
                                                     reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<unsigned>(bytes.size()), folder);
    // Looked at before parsed, so that a refusal counts even if the parser carried on, and its
    // exact reason is reported rather than the parser's error.
    if (!state.refusal.empty()) throw Refusal(state.refusal);
    if (!warning.empty()) ZV_LOG(LOG_INFO, "glTF: %s", firstLine(warning).c_str());
    if (!parsed) throw Refusal("not a valid glTF document: " + firstLine(error));
}

}  // namespace zelvanor::gltf
