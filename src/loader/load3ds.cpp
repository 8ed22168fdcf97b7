/*
 * Turns the bytes of a 3DS file into a Scene3ds by walking its nested chunks. Parser3ds::parse
 * checks the main chunk, then chunks() cuts a window into chunk bodies and passes each to a
 * handler, which may call chunks() again for the level below. The state carried between chunks is
 * the last object name and the back of the scene's object and material lists, so the order of
 * chunks in the file matters. Indices are checked once the whole tree is read, and
 * prepare3dsGeometry relies on that check.
 */
#include "loader/load3ds.h"

#include <algorithm>

#include "engine/logger.h"
#include "engine/wholefile.h"
#include "scene/bytereader.h"

namespace zelvanor {
namespace {

using scene::ByteReader;

// An id without an entry here is no error: the handlers step over such a chunk together with
// everything nested in it.
enum ChunkId : std::uint16_t {
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kFaceMaterial = 0x4130,
    kTexCoords = 0x4140,
    kSmoothing = 0x4150,
    kLocalMatrix = 0x4160,
    kMaterialBlock = 0xAFFF,
    kMaterialName = 0xA000,
    kAmbient = 0xA010,
    kDiffuse = 0xA020,
    kSpecular = 0xA030,
    kShininess = 0xA040,
    kTextureMap = 0xA200,
    kMapFile = 0xA300,
    kColorFloat = 0x0010,
    kColorBytes = 0x0011,
    kColorBytesGamma = 0x0012,
    kColorFloatGamma = 0x0013,
    kPercentFloat = 0x0031,
};

// Used for material names and for the names faces refer to them by, so both sides of the
// comparison in materialIndex are held to the same limit.
constexpr std::size_t kNameKeep = 29;
constexpr std::size_t kFileNameKeep = 255;
// Two bytes of id and four of length. The length stored in the file counts these six bytes too.
constexpr std::size_t kHeaderSize = 6;

struct Chunk {
    std::uint16_t id = 0;
    ByteReader body{nullptr, 0};
};

// Backslashes are replaced in the name only: "maps\a.bmp" under "models" becomes
// "models/maps/a.bmp".
std::string joinPath(const std::string& directory, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return directory.empty() ? name : directory + "/" + name;
}

// Reads the file's chunk tree into a Scene3ds. Every fault stops the parse with a message.
class Parser3ds {
public:
    // The scene is held by reference and filled as the parse goes, so after a failure it contains
    // whatever was read up to then; parse3dsAsStored drops it in that case.
    Parser3ds(const std::vector<unsigned char>& bytes, const std::string& directory,
              Scene3ds& scene)
        : whole(bytes.data(), bytes.size()), directory(directory), scene(scene) {}

    bool parse() {
        Chunk main;
        if (!nextChunk(whole, main)) return false;
        if (main.id != kMain)
            return fail(whole,
                        formatMessage("first chunk 0x%04X is not a 3DS main chunk", main.id));
        // Chunks that follow the main one at the top level are read as well. Validation has to
        // come last, because a face list may precede the vertex list it points into.
        return sceneChunk(main) && chunks(whole, &Parser3ds::sceneChunk) && validate();
    }
    const std::string& error() const { return message; }

private:
    using Handler = bool (Parser3ds::*)(Chunk&);

    // Returns false so that a caller can report and give up in one expression; that false then
    // ends each enclosing chunks() loop in turn.
    bool fail(const ByteReader& at, const std::string& why) {
        message = formatMessage("%s at offset %zu", why.c_str(), at.offset());
        return false;
    }

    bool nextChunk(ByteReader& in, Chunk& chunk) {
        std::uint32_t length = 0;
        if (!in.readUInt16(chunk.id) || !in.readUInt32(length)) {
            return fail(in, "truncated chunk header");
        }
        // Has to come before the subtraction below, where a length of 5 would wrap around to a
        // huge unsigned number. A length of exactly 6 is valid and gives an empty body.
        if (length < kHeaderSize) return fail(in, formatMessage("chunk length %u", length));
        if (!in.readWindow(length - kHeaderSize, chunk.body)) {
            return fail(in, formatMessage("chunk 0x%04X of %u bytes runs past its parent", chunk.id,
                                          length));
        }
        return true;
    }

    // A handler need not consume its chunk: the body is a window of its own, and the next header
    // is read from behind it whatever the handler left unread.
    bool chunks(ByteReader& in, Handler handle) {
        while (!in.atEnd()) {
            Chunk chunk;
            if (!nextChunk(in, chunk) || !(this->*handle)(chunk)) return false;
        }
        return true;
    }

    // One handler serves several levels of the tree, and nesting is not enforced: a mesh chunk is
    // accepted wherever it appears, provided some mesh has been started.
    bool sceneChunk(Chunk& chunk) {
        switch (chunk.id) {
            case kMain:
            case kEditor:
                return chunks(chunk.body, &Parser3ds::sceneChunk);
            case kNamedObject:
                // The name stands in front of the nested chunks and is remembered for the triangle
                // mesh among them. An object without such a mesh adds nothing to the scene.
                if (!chunk.body.readZeroEnded(objectName, kNameKeep)) {
                    return fail(chunk.body, "unterminated object name");
                }
                return chunks(chunk.body, &Parser3ds::sceneChunk);
            case kTriangleMesh:
                scene.objects.emplace_back();
                scene.objects.back().name = objectName;
                return chunks(chunk.body, &Parser3ds::sceneChunk);
            case kMaterialBlock:
                scene.materials.emplace_back();
                return chunks(chunk.body, &Parser3ds::materialChunk);
            case kVertexList:
            case kFaceList:
            case kFaceMaterial:
            case kTexCoords:
            case kSmoothing:
            case kLocalMatrix:
                return meshChunk(chunk);
            default:
                return true;
        }
    }

    bool meshChunk(Chunk& chunk) {
        if (scene.objects.empty()) {
            return fail(chunk.body, formatMessage("chunk 0x%04X outside a mesh", chunk.id));
        }
        // Mesh data belongs to the object that was added last, which is why kTriangleMesh appends
        // one before its children are read.
        Object3ds& object = scene.objects.back();
        ByteReader& in = chunk.body;
        switch (chunk.id) {
            case kVertexList:
                return readCountedFloats(in, 3, object.vertices, "vertex");
            case kTexCoords:
                return readCountedFloats(in, 2, object.texCoords, "texture coordinate");
            case kFaceList:
                // Face materials and smoothing masks are nested in the face list behind the faces.
                // Sending them through sceneChunk leads back to this method with the same object
                // still last.
                return readFaces(in, object) && chunks(in, &Parser3ds::sceneChunk);
            case kFaceMaterial:
                return readFaceGroup(in, object);
            case kSmoothing:
                // The chunk carries no count; one mask per face is expected, so the faces must
                // have been read already. Without faces nothing is read and the list stays empty.
                object.smoothingGroups.resize(object.faceCount());
                for (std::uint32_t& mask : object.smoothingGroups) {
                    if (!in.readUInt32(mask)) return fail(in, "too few smoothing groups");
                }
                return true;
            default:
                return readLocalMatrix(in, object);
        }
    }

    bool readCount(ByteReader& in, std::size_t elementSize, std::uint16_t& count,
                   const char* what) {
        if (!in.readUInt16(count)) return fail(in, formatMessage("missing %s count", what));
        // Checked before a vector is resized, so a false count cannot cause an allocation larger
        // than the data warrants. With 12-byte vertices and 119 bytes remaining, 9 fit and a count
        // of 10 is refused.
        if (count > in.remaining() / elementSize) {
            return fail(in, formatMessage("%u %s entries do not fit in %zu bytes", count, what,
                                          in.remaining()));
        }
        return true;
    }

    bool readCountedFloats(ByteReader& in, std::size_t perEntry, std::vector<float>& out,
                           const char* what) {
        std::uint16_t count = 0;
        if (!readCount(in, perEntry * 4, count, what)) return false;
        out.resize(count * perEntry);
        return in.readFloats(out.data(), out.size());
    }

    // A face takes 8 bytes: three 16-bit vertex indices and a flags word, which is read only to
    // get past it. Results of the single reads are ignored because readCount has already made sure
    // that they fit.
    bool readFaces(ByteReader& in, Object3ds& object) {
        std::uint16_t count = 0;
        if (!readCount(in, 8, count, "face")) return false;
        object.faces.resize(count * 3u);
        for (std::uint16_t f = 0; f < count; ++f) {
            std::uint16_t index = 0, flags = 0;
            for (int k = 0; k < 3; ++k) {
                in.readUInt16(index);
                object.faces[f * 3u + k] = index;
            }
            in.readUInt16(flags);
        }
        return true;
    }

    bool readFaceGroup(ByteReader& in, Object3ds& object) {
        std::string name;
        if (!in.readZeroEnded(name, kNameKeep)) return fail(in, "unterminated face material name");
        std::uint16_t count = 0;
        if (!readCount(in, 2, count, "face material")) return false;
        FaceGroup3ds group;
        // An unknown name gives -1, which is raised to 0, the default material. The lookup sees
        // only the materials read so far, so a material block placed after the mesh is not found.
        group.materialIndex = std::max(0, materialIndex(name));
        group.faces.resize(count);
        for (std::uint16_t& face : group.faces) in.readUInt16(face);
        object.faceGroups.push_back(std::move(group));
        return true;
    }

    // When several materials share a name, the first one wins.
    int materialIndex(const std::string& name) const {
        for (std::size_t i = 0; i < scene.materials.size(); ++i) {
            if (scene.materials[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    bool readLocalMatrix(ByteReader& in, Object3ds& object) {
        float values[12];
        if (!in.readFloats(values, 12)) return fail(in, "truncated local coordinate system");
        static const int kSlots[12] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 12, 13, 14};
        // Each of the first three triples is spread over slots four apart, and the last triple
        // fills 12 to 14, the translation of an OpenGL column-major matrix. For example, values[1]
        // lands in slot 4. Slots 3, 7, 11 and 15 are not written and keep the identity's 0, 0, 0,
        // 1.
        for (int i = 0; i < 12; ++i) object.localMatrix[kSlots[i]] = values[i];
        return true;
    }

    bool materialChunk(Chunk& chunk) {
        // Appended by sceneChunk just before this block's children are read. A property whose
        // chunk is absent keeps its default from Material3ds.
        Material3ds& material = scene.materials.back();
        ByteReader& in = chunk.body;
        switch (chunk.id) {
            case kMaterialName:
                return in.readZeroEnded(material.name, kNameKeep) ||
                       fail(in, "unterminated material name");
            case kAmbient:
                return readColor(in, material.ambient);
            case kSpecular:
                return readColor(in, material.specular);
            case kDiffuse: {
                // Read into a copy so that a black result can be dropped; the material then keeps
                // its earlier diffuse, normally the default 0.8 grey.
                std::array<float, 4> color = material.diffuse;
                if (!readColor(in, color)) return false;
                // Black diffuse would make the material invisible under lighting.
                if (color[0] != 0 || color[1] != 0 || color[2] != 0) material.diffuse = color;
                return true;
            }
            case kShininess:
                return readShininess(in, material.shininess);
            case kTextureMap:
                return chunks(in, &Parser3ds::textureMapChunk);
            default:
                return true;
        }
    }

    // The first colour record of a known kind gives the colour; the others (such as the
    // gamma-corrected copy that usually follows) are skipped.
    bool readColor(ByteReader& in, std::array<float, 4>& color) {
        while (!in.atEnd()) {
            Chunk record;
            if (!nextChunk(in, record)) return false;
            float rgb[3];
            if (record.id == kColorFloat || record.id == kColorFloatGamma) {
                if (!record.body.readFloats(rgb, 3)) return fail(record.body, "short colour");
            } else if (record.id == kColorBytes || record.id == kColorBytesGamma) {
                for (float& c : rgb) {
                    std::uint8_t byte = 0;
                    if (!record.body.readUInt8(byte)) return fail(record.body, "short colour");
                    // Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2.
                    c = byte / 255.0f;
                }
            } else {
                continue;
            }
            color = {rgb[0], rgb[1], rgb[2], 1.0f};
            return true;
        }
        // Finding no known record is not a fault; the caller's colour stays as it was.
        return true;
    }

    bool readShininess(ByteReader& in, float& shininess) {
        Chunk record;
        if (!nextChunk(in, record)) return false;
        if (record.id == kPercentFloat) {
            float percent = 0;
            if (!record.body.readFloat(percent)) return fail(record.body, "short shininess");
            // Stretches 0 to 100 percent over OpenGL's shininess range of 0 to 128: 50 percent
            // becomes 64.
            shininess = percent * 1.28f;
            return true;
        }
        // A record with any other id is taken to hold a whole percentage in 16 bits.
        std::uint16_t percent = 0;
        if (!record.body.readUInt16(percent)) return fail(record.body, "short shininess");
        shininess = percent * 1.28f;
        return true;
    }

    bool textureMapChunk(Chunk& chunk) {
        // Other settings of the map are skipped. Should the file name occur twice, the later one
        // replaces the earlier.
        if (chunk.id != kMapFile) return true;
        std::string name;
        if (!chunk.body.readZeroEnded(name, kFileNameKeep)) {
            return fail(chunk.body, "unterminated texture file name");
        }
        scene.materials.back().textureFile = joinPath(directory, name);
        return true;
    }

    // Indices that would lead drawing or smoothing out of the lists.
    bool validate() {
        for (Object3ds& object : scene.objects) {
            if (!validateObject(object)) return false;
        }
        return true;
    }

    // Establishes what the geometry code assumes when it indexes without checks. Vertex indices
    // are tested against the upper bound only, since they were read as unsigned 16-bit values and
    // cannot be negative.
    bool validateObject(Object3ds& object) {
        const char* name = object.name.c_str();
        int vertexCount = object.vertexCount();
        for (int index : object.faces) {
            if (index >= vertexCount) {
                return failObject(formatMessage("object %s: vertex index %d past its %d vertices",
                                                name, index, vertexCount));
            }
        }
        for (const FaceGroup3ds& group : object.faceGroups) {
            for (std::uint16_t face : group.faces) {
                if (face >= object.faceCount()) {
                    return failObject(formatMessage("object %s: face index %u past its %d faces",
                                                    name, face, object.faceCount()));
                }
            }
        }
        // Floats are compared as entries, two per texture coordinate and three per vertex, because
        // both lists are later indexed by the same vertex number.
        if (!object.texCoords.empty() &&
            object.texCoords.size() / 2 != object.vertices.size() / 3) {
            return failObject(formatMessage("object %s: %zu texture coordinates for %d vertices",
                                            name, object.texCoords.size() / 2, vertexCount));
        }
        // The counts can differ when a second face list replaces the faces after the masks were
        // read.
        if (!object.smoothingGroups.empty() &&
            object.smoothingGroups.size() != static_cast<std::size_t>(object.faceCount())) {
            return failObject(
                formatMessage("object %s: smoothing groups do not match its faces", name));
        }
        return true;
    }

    bool failObject(const std::string& why) {
        message = why;
        return false;
    }

    ByteReader whole;
    std::string directory;
    Scene3ds& scene;
    std::string objectName;
    std::string message;
};

}  // namespace

// Entry 0 exists before any parsing, so materials from the file start at index 1 and index 0 is
// valid even when the file has none.
Scene3ds::Scene3ds() : materials(1) {
    materials[0].name = kDefaultMaterialName;
}

std::unique_ptr<Scene3ds> parse3dsAsStored(const std::vector<unsigned char>& bytes,
                                           const std::string& directory, const std::string& source,
                                           std::string* error) {
    auto scene = std::make_unique<Scene3ds>();
    Parser3ds parser(bytes, directory, *scene);
    if (!parser.parse()) {
        ZV_LOG(LOG_ERROR, "Malformed 3DS file %s: %s", source.c_str(), parser.error().c_str());
        // Written only on failure; after a success the caller's string is untouched.
        if (error) *error = parser.error();
        return nullptr;
    }
    return scene;
}

std::unique_ptr<Scene3ds> parse3ds(const std::vector<unsigned char>& bytes,
                                   const std::string& directory, const std::string& source) {
    std::unique_ptr<Scene3ds> scene = parse3dsAsStored(bytes, directory, source);
    // Runs only on a scene that passed validation, as its indexing requires.
    if (scene) prepare3dsGeometry(*scene);
    return scene;
}

std::unique_ptr<Scene3ds> read3ds(const std::string& directory, const std::string& fileName) {
    std::string path = directory.empty() ? fileName : directory + "/" + fileName;
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes)) {
        ZV_LOG(LOG_ERROR, "Cannot open file: %s", path.c_str());
        return nullptr;
    }
    return parse3ds(bytes, directory, path);
}

}  // namespace zelvanor
