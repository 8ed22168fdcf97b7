/*
 * Reads a binary scene from a file and adds its objects and materials to an IScene. Loading runs
 * in two phases: SceneReader::read() walks the bytes once from front to back and stages what it
 * builds, and commit() hands the result to the scene, so a failed read leaves the scene as it was.
 * Meshes and materials are stored in full at their first mention and by name afterwards, which is
 * why the reader tracks the names it has met. Lists are copied out of the file or, with the
 * aligned layout, may stay views of the mapped bytes, which they keep alive. The create functions
 * near the end turn stored type names into engine classes.
 */
#include "loader/cboloader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "engine/logger.h"
#include "engine/mappedfile.h"
#include "geometry/boundingbox.h"
#include "geometry/mesh.h"
#include "loader/cboloaderformat.h"
#include "loader/filebytes.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"
#include "scene/iscene.h"
#include "scene/octreenode.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace {

using scene::ByteReader;

// Lists of the aligned layout start at a multiple of this from the scene's start.
constexpr std::size_t kListAlignment = 4;

// A material read from the file, added to the scene only once the whole file has been read.
// The section's tag as the writer stores a string.
const std::string& storedExtrasTag() {
    // Built once, through ByteWriter itself, so the comparison in endsInsideExtrasTag follows
    // whatever string encoding the writer uses.
    static const std::string stored = [] {
        std::ostringstream out;
        scene::ByteWriter(out).writeString(cbo::kMaterialExtras);
        return out.str();
    }();
    return stored;
}

// The texture names stay as stored until commit(), which resolves them against the scene file's
// folder and sets them on the material.
struct StagedMaterial {
    materials::Material material;
    std::array<std::string, cbo::kTextureUnits> textures;
};

// Every list of some size has its pages made before it is filled (see prefaultPages): page faults
// made up most of the reading time of a large town.
template <typename T>
std::vector<T> reservedPrefaulted(std::size_t count) {
    // Smaller lists are returned with just their memory reserved. For 4-byte indices the limit is
    // reached at 16384 elements.
    constexpr std::size_t kPrefaulted = 64 * 1024;
    std::vector<T> list;
    // Reserves without resizing: the list comes back empty, and its data() already points at the
    // memory whose pages are made below.
    list.reserve(count);
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPrefaulted) return list;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(list.data());
    // The start is rounded up and the end down, so just the whole pages inside the list are
    // touched, not neighbours shared with other data. With 4096-byte pages, a list of 70000 bytes
    // at address 10000 gives 12288 to 77824.
    const std::uintptr_t start = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes) / page * page;
    // With large pages the list may hold no whole page: at 65536 bytes per page, the same 70000
    // bytes at 10000 give start and end both 65536.
    if (end <= start) return list;
    prefaultPages(reinterpret_cast<void*>(start), end - start);
    return list;
}

// Reads x, y, z and w as one run of floats. A failed read is not reported here; readMaterialBody
// asks the reader for it at the end.
math::Vec4 readVec4(ByteReader& in) {
    math::Vec4 v;
    in.readFloats(&v.x, 4);
    return v;
}

// Takes all four bytes so the reader stays in step, but lets the first one alone decide; the
// padding may hold anything.
bool readFlag(ByteReader& in) {
    unsigned char bytes[4] = {};
    in.readBytes(bytes, 4);
    return bytes[0] != 0;
}

// 68 bytes: each boolean is one byte followed by three bytes of padding.
void readRenderState(ByteReader& in, materials::RenderState& state) {
    // The integers pass through this variable so that a failed read leaves the state's own value
    // in place. The sizes add up as 4 + 16 + 3 x 4 for blending and 4 + 16 + 4 + 3 x 4 for fog, 68
    // in all.
    std::int32_t value = 0;
    state.blend = readFlag(in);
    state.blendColor = readVec4(in);
    if (in.readInt32(value)) state.blendEquation = value;
    if (in.readInt32(value)) state.blendSource = value;
    if (in.readInt32(value)) state.blendDest = value;
    state.fog = readFlag(in);
    state.fogColor = readVec4(in);
    if (in.readInt32(value)) state.fogEquation = value;
    in.readFloat(state.fogDensity);
    in.readFloat(state.fogStart);
    in.readFloat(state.fogEnd);
}

// Windows paths in files written there must open here.
std::string localPath(std::string name) {
    // Turns "img\wall.png" into "img/wall.png"; every backslash counts as a separator.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Stored texture names are relative to the scene file's folder; taken as they are, they would
// depend on the folder the viewer was started from and miss their images.
std::string texturePath(const std::string& stored, const std::string& sceneFile) {
    // Converted first, so that the test for a leading slash sees the local form. "img\wall.png"
    // stored in "towns/a.cbo" becomes "towns/img/wall.png".
    std::string name = localPath(stored);
    std::size_t slash = sceneFile.find_last_of('/');
    // Empty and absolute names stay as they are, and so does any name when the scene file's path
    // has no folder part to put in front.
    if (name.empty() || name[0] == '/' || slash == std::string::npos) return name;
    return sceneFile.substr(0, slash + 1) + name;
}

// Use it once: construct, call read(), then commit() if it returned true or failure() if not.
// Until commit() the scene is merely asked about its materials, and the staged objects and meshes
// belong to this reader, which deletes them if commit() is not called.
class SceneReader {
public:
    // The scene starts at offset in bytes; stored texture names are relative to path's folder.
    // With the aligned layout, lists are views of the bytes, which keeper keeps alive.
    SceneReader(scene::IScene* scene, const std::string& path,
                const std::shared_ptr<FileBytes>& file, std::size_t offset,
                CboLoader::ListLayout layout, CboLoader::LoadNotes* notes)
        : scene(scene),
          path(path),
          bytes(*file),
          start(offset),
          in(bytes.data() + offset, bytes.size() - offset),
          layout(layout),
          notes(notes) {
        // With the packed layout keeper stays null, which makes viewable() false and has every
        // list copied.
        if (layout == CboLoader::ListLayout::aligned) keeper = file;
    }

    // Follows the file's order: scene type, object count, objects, then the optional material
    // extras. The scene type is logged and has no effect on the reading.
    bool read() {
        std::string type;
        if (!in.readString(type)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Scene type: [%s]", type.c_str());
        std::int32_t count = 0;
        if (!in.readInt32(count)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Number of Objects: [%d]", count);
        // The count has just been read, so its own position is four bytes back.
        if (count < 0) return fail("negative object count", in.offset() - 4);
        for (std::int32_t i = 0; i < count; ++i) {
            if (!readObject()) return false;
            // The reader counts from the scene's start and bytes from the file's, hence the sum:
            // 1000 bytes into a scene that starts at 64, the position is 1064.
            bytes.releaseBefore(start + in.offset());
        }
        return readMaterialExtras();
    }

    // Call it once, after read() succeeded. Materials go in first and in staged order, because the
    // ids already given to the groups assume exactly those places at the end of the scene's list.
    void commit() {
        // A point in time; it hides the member start, which is the scene's offset in the file.
        const auto start = std::chrono::steady_clock::now();
        for (StagedMaterial& staged : materials) {
            for (int unit = 0; unit < cbo::kTextureUnits; ++unit) {
                // Compared in its stored form, since texturePath could put a folder in front of
                // the marker and it would no longer match.
                if (staged.textures[unit] != cbo::kNoTexture) {
                    staged.material.setTextureFile(unit, texturePath(staged.textures[unit], path));
                }
            }
            scene->addMaterial(staged.material);
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        CboLoader::totals().textureMilliseconds += spent.count();
        // The objects refer to these meshes as their renderables, and several may share one. The
        // reader lets go of them here so that its destructor does not delete meshes the scene now
        // draws.
        for (auto& mesh : meshes) mesh.release();
        for (auto& object : objects) scene->add(object.release());
    }

    LoadResult failure() const {
        return LoadResult::failureAt(path, in.failureOffset(), in.failure());
    }

private:
    // Records the reason in the byte reader, where failure() looks for it, and returns false so
    // that callers can fail in a single statement.
    bool fail(const std::string& reason, std::size_t at) {
        in.fail(reason, at);
        return false;
    }

    // Reads type, name, type-specific data, bounding volume, transform and the renderable's name.
    // The mesh itself follows only where its name appears for the first time; later objects with
    // that name share the mesh.
    bool readObject() {
        std::string type, name;
        // Counted from the scene's start, like the other positions handed to fail(); it hides the
        // member of the same name.
        std::size_t start = in.offset();
        if (!in.readString(type)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Type of object: [%s]", type.c_str());
        std::unique_ptr<scene::ISceneObject> object(CboLoader::createObject(type));
        // An unknown type ends the load: without its class, nobody can tell how many bytes
        // readExtra would take, so the object cannot be stepped over.
        if (!object) return fail("unknown object type \"" + type + "\"", start);
        if (!in.readString(name)) return false;
        object->setName(name);
        object->readExtra(in);
        if (!readVolume(*object) || !readTransform(*object)) return false;
        std::string meshName;
        if (!in.readString(meshName)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Renderable's name: [%s]", meshName.c_str());
        // Such an object has been read just to get past it: it is deleted on return and does not
        // reach the scene.
        if (meshName == cbo::kNoRenderable) return true;
        geometry::Mesh* mesh = meshNamed(meshName);
        if (!mesh && !(mesh = readMesh(meshName, name))) return false;
        object->setRenderable(mesh);
        objects.push_back(std::move(object));
        return true;
    }

    bool readVolume(scene::ISceneObject& object) {
        std::string type;
        std::size_t start = in.offset();
        if (!in.readString(type)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Type of BoundingVolume: [%s]", type.c_str());
        geometry::IBoundingVolume* volume = CboLoader::createBoundingVolume(type);
        if (!volume) return fail("unknown bounding volume type \"" + type + "\"", start);
        object.setBoundingVolume(volume);
        // Moved on to the point count, so that a wrong count is reported at its own position and
        // not at the volume's type.
        start = in.offset();
        std::int32_t points = 0;
        if (!in.readInt32(points)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Number of points [%d]", points);
        if (points != cbo::kBoxPoints) {
            return fail("point count " + std::to_string(points) + " is not 3", start);
        }
        // Fills all points as one run of floats, so getPoints() must hold kBoxPoints adjacent
        // vectors of three floats with nothing between them.
        return in.readFloats(&volume->getPoints()[0].x, cbo::kBoxPoints * 3);
    }

    bool readTransform(scene::ISceneObject& object) {
        std::string type;
        std::size_t start = in.offset();
        if (!in.readString(type)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Type of Transform: [%s]", type.c_str());
        math::ITransform* transform = CboLoader::createTransform(type);
        if (!transform) return fail("unknown transform type \"" + type + "\"", start);
        object.setTransform(transform);
        // The floats are read through this pointer after setMatrix has been given it, so the order
        // relies on the transform holding on to this very matrix. They are stored in the order of
        // data(), with no transposing.
        auto* matrix = new math::Mat4();
        transform->setMatrix(matrix);
        if (!in.readFloats(matrix->data(), 16)) return false;
        for (int i = 0; i < 16; ++i) ZV_LOG(LOG_INFO, "Matrix(%d): [%f]", i, matrix->data()[i]);
        return true;
    }

    // Null means the name is new in this file, and readObject then expects the mesh's data next.
    geometry::Mesh* meshNamed(const std::string& name) {
        auto found = meshesByName.find(name);
        return found == meshesByName.end() ? nullptr : found->second;
    }

    // Reads a mesh's type, vertex block and material groups, and returns null once a failure is
    // recorded. The object's name serves the padding report alone; the mesh goes by its own name.
    geometry::Mesh* readMesh(const std::string& name, const std::string& objectName) {
        std::string type;
        std::size_t start = in.offset();
        if (!in.readString(type)) return nullptr;
        std::unique_ptr<render::IRenderable> created(CboLoader::createRenderable(type));
        // The cast comes before the release so that a renderable of another class is still deleted
        // by created.
        auto* mesh = dynamic_cast<geometry::Mesh*>(created.get());
        if (!mesh) {
            fail("unknown renderable type \"" + type + "\"", start);
            return nullptr;
        }
        meshes.emplace_back(static_cast<geometry::Mesh*>(created.release()));
        mesh->setName(name);
        meshesByName[name] = mesh;
        // Sizes and indices can be checked only when the whole block has been read, so their
        // errors are reported at its start.
        std::size_t block = in.offset();
        if (!readVertexBlock(*mesh->getVertexData())) return nullptr;
        // Must come before checkAttributes, which refuses every list whose length differs from the
        // positions, including the short ones repaired here.
        padShortAttributes(*mesh->getVertexData(), objectName);
        if (!checkAttributes(*mesh, block)) return nullptr;
        ZV_LOG(LOG_INFO, "[Reading] Renderable type: [%s]", type.c_str());
        std::size_t groups = 0;
        if (!in.readCount(1, groups)) return nullptr;
        for (std::size_t g = 0; g < groups; ++g) {
            if (!readGroup(*mesh)) return nullptr;
        }
        return mesh;
    }

    // Serves meshes and material groups alike, as both are stored the same way: a counted list per
    // attribute number, then a counted index list. A count of zero leaves the attribute unset.
    bool readVertexBlock(render::VertexData& data) {
        for (int number = 0; number < cbo::kVertexAttributes; ++number) {
            std::size_t count = 0;
            // 12 is the stored size of one element, three floats; the index list below has 4 bytes
            // per element.
            if (!in.readCount(12, count)) return false;
            if (count == 0) continue;
            render::AttributeList list;
            if (!readList(count, list)) return false;
            data.setAttribute(number, std::move(list));
        }
        std::size_t count = 0;
        if (!in.readCount(4, count)) return false;
        render::IndexList indices;
        if (!readList(count, indices)) return false;
        data.setIndices(std::move(indices));
        return true;
    }

    // A list of count elements: a view of the mapped file where its layout allows one, else a
    // copy.
    template <typename T>
    bool readList(std::size_t count, render::ElementList<T>& list) {
        // Skips the padding between a list's count and its elements; empty lists have none. At
        // offset 13 it skips 3 bytes. At offset 16 the inner result is 4, which the outer
        // remainder turns into 0.
        if (layout == CboLoader::ListLayout::aligned && count > 0 &&
            !in.skip((kListAlignment - in.offset() % kListAlignment) % kListAlignment)) {
            return false;
        }
        // Asked after the padding is skipped, because the answer depends on the reader's current
        // position.
        if (viewable(count * sizeof(T))) {
            const unsigned char* at = in.readInPlace(count, sizeof(T));
            if (!at) return false;
            // The view shares ownership of the file through keeper, so the bytes outlive this
            // reader for as long as the view needs them.
            list = render::ElementList<T>::view(reinterpret_cast<const T*>(at), count, keeper);
            return true;
        }
        std::vector<T> read = reservedPrefaulted<T>(count);
        if (!readInto(read, count)) return false;
        list = std::move(read);
        return true;
    }

    // Views need the file mapped (a copy read from a stream is not kept) and its words in the
    // host's order at the element's alignment.
    bool viewable(std::size_t bytesWanted) const {
        // The stored words are little-endian; a big-endian host cannot use them in place and takes
        // the copying path.
        constexpr bool littleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
        // Tests the real address, not the offset within the scene: if the scene starts at byte 130
        // of a mapping, its aligned offset 16 is byte 146, which is not a multiple of 4, and the
        // list is copied.
        const auto at = reinterpret_cast<std::uintptr_t>(bytes.data() + start + in.offset());
        return littleEndianHost && keeper && bytes.isMapped() && bytesWanted > 0 &&
               at % kListAlignment == 0;
    }

    // These overloads let readList pick the matching reader call from its element type.
    bool readInto(std::vector<math::Vec3>& list, std::size_t count) {
        return in.readVec3s(list, count);
    }
    bool readInto(std::vector<std::uint32_t>& list, std::size_t count) {
        return in.readUInt32s(list, count);
    }

    // Other writers may store fewer normals or texture coordinates than positions; drawing needs
    // one per position, so the missing ones become zero vectors, as merging meshes pads them.
    void padShortAttributes(render::VertexData& data, const std::string& objectName) {
        // Works on the attributes after the positions. With 8 positions and 5 normals, three zero
        // vectors are appended and the report says "1 (5)", the number of the attribute and its
        // stored length.
        const std::size_t positions = data.getAttribute(render::ATTRIBUTE_POSITION).size();
        std::string padded;
        for (int number = 1; number < cbo::kVertexAttributes; ++number) {
            const std::size_t size = data.getAttribute(number).size();
            // An empty list means the mesh lacks the attribute and stays empty; a longer one is
            // left for checkAttributes to refuse.
            if (size == 0 || size >= positions) continue;
            data.editAttribute(number).resize(positions, math::Vec3(0, 0, 0));
            padded += formatMessage("%s%d (%zu)", padded.empty() ? "" : ", ", number, size);
        }
        if (padded.empty()) return;
        ZV_LOG(LOG_WARN,
               "Object %s: attribute lists shorter than its %zu positions padded with zero "
               "vectors: %s",
               objectName.c_str(), positions, padded.c_str());
        // Optional: callers that pass no notes get the log message alone. The entry stays even if
        // the load fails later on.
        if (notes) notes->paddedObjects.push_back(objectName);
    }

    // Every attribute must have one element per position, or drawing would read past a list.
    bool checkAttributes(geometry::Mesh& mesh, std::size_t block) {
        render::VertexData& data = *mesh.getVertexData();
        std::size_t positions = data.getAttribute(0).size();
        for (int number = 1; number < cbo::kVertexAttributes; ++number) {
            std::size_t size = data.getAttribute(number).size();
            // Zero stands for an absent attribute. A mesh without positions therefore passes only
            // if its other attributes are empty too.
            if (size != 0 && size != positions) {
                return fail("attribute " + std::to_string(number) + " of mesh " + mesh.getName() +
                                " has " + std::to_string(size) + " elements for " +
                                std::to_string(positions) + " positions",
                            block);
            }
        }
        return checkIndices(data.getIndexList(), positions, "mesh " + mesh.getName(), block);
    }

    // Indices are triangles, three corners each, into the mesh's positions. With 8 positions the
    // highest index accepted is 7; an empty list passes.
    bool checkIndices(const render::IndexList& indices, std::size_t positions,
                      const std::string& owner, std::size_t block) {
        if (indices.size() % 3 != 0) {
            return fail("the index count of " + owner + " is not a multiple of 3", block);
        }
        for (std::uint32_t index : indices) {
            if (index >= positions) {
                return fail("index " + std::to_string(index) + " of " + owner + " is past its " +
                                std::to_string(positions) + " vertices",
                            block);
            }
        }
        return true;
    }

    // A group stores its own vertex block, but its indices point into the mesh's positions, so the
    // mesh's block has to be read first.
    bool readGroup(geometry::Mesh& mesh) {
        auto group = std::make_unique<materials::MaterialGroup>();
        std::string name;
        if (!in.readString(name)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Material Groups name: [%s]", name.c_str());
        group->setMaterialName(name);
        std::size_t block = in.offset();
        if (!readVertexBlock(*group->getIndexData())) return false;
        std::size_t positions = mesh.getVertexData()->getAttribute(0).size();
        if (!checkIndices(group->getIndexData()->getIndexList(), positions, "group " + name,
                          block)) {
            return false;
        }
        std::string materialName;
        if (!in.readString(materialName)) return false;
        ZV_LOG(LOG_INFO, "[Reading] Material name: [%s]", materialName.c_str());
        // A negative id means the material's body could not be read, and the reader already holds
        // the reason.
        int id = materialId(materialName);
        if (id < 0) return false;
        group->setMaterialId(id);
        // Kept as the file has it: two groups may share a material and must not be merged.
        mesh.appendMaterialGroup(std::move(group));
        return true;
    }

    // The id the material has, or will have once the staged materials are added.
    int materialId(const std::string& name) {
        int existing = scene->getMaterialIndex(name);
        // A body follows only the first mention of a name in the file. A name met before is thus
        // either in the scene or staged, as a failed body ends the load.
        if (met.count(name)) {
            if (existing >= 0) return existing;
            return stagedIds.at(name);
        }
        met.insert(name);
        // The scene's material wins over the file's, but its body must still be passed or the next
        // group would be read from the wrong place.
        if (existing >= 0) return skipMaterialBody() ? existing : -1;
        StagedMaterial staged;
        if (!readMaterialBody(name, staged)) return -1;
        // With 5 materials in the scene and 2 staged, the next id is 7. This holds because the
        // scene gains no material until commit() adds them in this order.
        int id = scene->getNumMaterials() + static_cast<int>(materials.size());
        materials.push_back(std::move(staged));
        stagedIds[name] = id;
        return id;
    }

    // Must consume exactly what readMaterialBody does: four colours and the shininess, the texture
    // names, four integers and the render state. The names vary in length, so they have to be read
    // rather than skipped by a fixed size.
    bool skipMaterialBody() {
        std::string unused;
        if (!in.skip(cbo::kColourBytes)) return false;
        for (int unit = 0; unit < cbo::kTextureUnits; ++unit) {
            if (!in.readString(unused)) return false;
        }
        return in.skip(cbo::kMaterialIntBytes + cbo::kRenderStateBytes);
    }

    // Bytes after the objects that do not start the section are passed over, as they always were.
    bool readMaterialExtras() {
        // The section is optional, so a file that ends after its objects is complete. This test
        // must precede endsInsideExtrasTag, for which an empty rest would match the start of any
        // tag.
        if (in.atEnd()) return true;
        if (endsInsideExtrasTag()) {
            return fail("the file ends inside its material extras", in.offset());
        }
        // Tries the tag on a copy, so that unrelated bytes neither move the real reader nor leave
        // a failure in it.
        ByteReader probe = in;
        std::string tag;
        if (!probe.readString(tag) || tag != cbo::kMaterialExtras) return true;
        in = probe;
        std::size_t count = 0;
        if (!in.readCount(cbo::kMaterialExtraMinBytes, count)) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!readMaterialExtra()) return false;
        }
        return true;
    }

    // The rest of the input is the start of the section's tag as stored: a file cut there.
    bool endsInsideExtrasTag() const {
        // If 7 bytes are left, they are compared with the first 7 of the stored tag. Once there is
        // room for the whole tag, the caller's ordinary read decides.
        const std::string& stored = storedExtrasTag();
        const std::size_t left = in.remaining();
        if (left >= stored.size()) return false;
        ByteReader probe = in;
        std::string rest(left, '\0');
        return probe.readBytes(rest.data(), left) && stored.compare(0, left, rest) == 0;
    }

    // The entry is read and its cutoff checked even when the material is not staged, so the next
    // entry starts at the right place.
    bool readMaterialExtra() {
        std::string name;
        float cutoff = 0.0f;
        std::int32_t flags = 0;
        if (!in.readString(name)) return false;
        const std::size_t at = in.offset();
        if (!in.readFloat(cutoff) || !in.readInt32(flags)) return false;
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused as well. 0 and 1 themselves are accepted.
        if (!(cutoff >= 0.0f && cutoff <= 1.0f)) {
            return fail("alpha cutoff of material " + name + " is outside 0..1", at);
        }
        // A material the scene already held keeps its settings, as it keeps its body's.
        auto staged = stagedIds.find(name);
        if (staged == stagedIds.end()) return true;
        materials::Material& material = materials[stagedIndex(staged->second)].material;
        material.setAlphaCutoff(cutoff);
        // Just this bit is looked at; other flags have no effect.
        material.setDoubleSided((flags & cbo::kDrawnFromBothSides) != 0);
        return true;
    }

    // Reverses the sum in materialId: with 5 materials in the scene, id 7 is staged entry 2. Valid
    // only before commit(), which makes getNumMaterials() grow.
    std::size_t stagedIndex(int id) const {
        return static_cast<std::size_t>(id - scene->getNumMaterials());
    }

    // Reads the fields in stored order. Single results are mostly not tested; the reader's failed
    // state, returned at the end, covers them.
    bool readMaterialBody(const std::string& name, StagedMaterial& staged) {
        materials::Material& material = staged.material;
        material.setName(name);
        materials::MaterialColor& colour = material.getColor();
        readVec4(in);  // the stored ambient colour is replaced below
        colour.setSpecular(readVec4(in));
        colour.setDiffuse(readVec4(in));
        colour.setEmission(readVec4(in));
        float shininess = 0;
        in.readFloat(shininess);
        colour.setShininess(shininess);
        colour.setAmbient(math::Vec4(0.8f, 0.8f, 0.8f, 0.8f));
        for (std::string& texture : staged.textures) {
            if (!in.readString(texture)) return false;
        }
        std::int32_t values[4] = {};
        for (std::int32_t& value : values) in.readInt32(value);
        material.setTransparent(values[0]);
        material.setRenderOrder(values[1]);
        material.setMode(values[2]);
        // This is the number stored in the file, not the id from materialId by which groups refer
        // to the material.
        material.setMaterialId(values[3]);
        readRenderState(in, material.getState());
        return !in.failed();
    }

    scene::IScene* scene;
    std::string path;
    // Declared before start and in because members are initialised in declaration order and in is
    // built from bytes.
    FileBytes& bytes;
    std::size_t start;
    ByteReader in;
    CboLoader::ListLayout layout;
    // Set for the aligned layout only; each view takes a share of it.
    std::shared_ptr<const void> keeper;
    CboLoader::LoadNotes* notes;
    std::vector<std::unique_ptr<scene::ISceneObject>> objects;
    std::vector<std::unique_ptr<geometry::Mesh>> meshes;
    std::map<std::string, geometry::Mesh*> meshesByName;
    // An entry's position determines its scene id, so entries must not be reordered or removed
    // before commit().
    std::vector<StagedMaterial> materials;
    std::map<std::string, int> stagedIds;
    // Names whose body has been passed in this file, including those the scene already had, which
    // stagedIds leaves out.
    std::set<std::string> met;
};

}  // namespace

// Loads a file that is a scene from its first byte, with copied lists and textures looked up
// beside the file itself.
LoadResult CboLoader::load(scene::IScene* scene, const std::string& path, LoadNotes* notes) {
    return loadAt(scene, path, 0, path, ListLayout::packed, notes);
}

// Variant for a scene inside a larger file: the bytes from offset to the end must match
// payloadHash or nothing is parsed. It collects no notes.
LoadResult CboLoader::loadAt(scene::IScene* scene, const std::string& path, std::size_t offset,
                             const std::string& textureBase, ListLayout layout,
                             std::uint64_t payloadHash) {
    return loadAt(scene, path, offset, textureBase, layout, nullptr, &payloadHash);
}

LoadResult CboLoader::loadAt(scene::IScene* scene, const std::string& path, std::size_t offset,
                             const std::string& textureBase, ListLayout layout, LoadNotes* notes,
                             const std::uint64_t* payloadHash) {
    // Shared, because views made for the aligned layout may need the bytes long after this call
    // has returned.
    auto file = std::make_shared<FileBytes>();
    FileBytes& bytes = *file;
    if (!bytes.open(path)) return LoadResult::failure(path, "cannot open the file");
    // Keeps the unsigned subtractions of offset from the size, here and in SceneReader, from
    // wrapping round.
    if (bytes.size() < offset) return LoadResult::failure(path, "the file is too short");
    // Counted before the hash and the contents are checked, so a load that fails there still adds
    // to the total.
    totals().bytesRead += bytes.size() - offset;
    std::uint64_t hash = 0;
    if (payloadHash && (!bytes.hashFrom(offset, hash) || hash != *payloadHash))
        return LoadResult::failure(path, "damaged: its bytes do not match their hash");
    SceneReader reader(scene, textureBase, file, offset, layout, notes);
    // The result is held back until the cut has been tested for: zeros read past a cut could cause
    // a misleading error or even pass as data. Nothing is committed before both tests are through.
    const bool read = reader.read();
    // Whatever was read after the cut is zeros, not the file.
    if (bytes.wasCut())
        return LoadResult::failure(path, "the file was cut short while it was read");
    if (!read) return reader.failure();
    reader.commit();
    return LoadResult();
}

// One set of sums for the whole process, returned by reference so that loadAt and commit() can add
// to it.
CboLoader::LoadTotals& CboLoader::totals() {
    static LoadTotals loadTotals;
    return loadTotals;
}

// Maps a type name from the file to a new object that the caller must take over; null for an
// unknown name, which readObject reports with its position. The other create functions work alike.
scene::ISceneObject* CboLoader::createObject(const std::string& type) {
    if (type == "SimpleObject") return new scene::SceneObject();
    if (type == "OctreeNode") return new scene::OctreeNode();
    return nullptr;
}

geometry::IBoundingVolume* CboLoader::createBoundingVolume(const std::string& type) {
    if (type == "BoundingBox") return new geometry::BoundingBox();
    return nullptr;
}

math::ITransform* CboLoader::createTransform(const std::string& type) {
    if (type == "SimpleTransform") return new math::SimpleTransform();
    return nullptr;
}

// A class added here must derive from geometry::Mesh to be loadable, as readMesh refuses any other
// renderable.
render::IRenderable* CboLoader::createRenderable(const std::string& type) {
    if (type == "Mesh") return new geometry::Mesh();
    return nullptr;
}

}  // namespace zelvanor
