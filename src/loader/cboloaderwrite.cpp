#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "engine/logger.h"
#include "geometry/iboundingvolume.h"
#include "loader/cboloader.h"
#include "loader/cboloaderformat.h"
#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/simpletransform.h"
#include "mendral/embeddedimages.h"
#include "mendral/filenames.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "render/vertexreadback.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace {

using scene::ByteWriter;

void writeVec4(ByteWriter& out, const math::Vec4& v) {
    out.writeFloats(&v.x, 4);
}

// Uploaded vertex data is written as it was before upload, its given-up lists read back from the
// graphics card; false when one could not be read (it is then written empty).
bool writeVertexBlock(ByteWriter& out, render::VertexData& data, CboLoader::ListLayout layout) {
    const auto pad = [&](std::size_t count) {
        if (layout == CboLoader::ListLayout::aligned && count > 0) out.padTo(4);
    };
    bool complete = true;
    render::AttributeList scratch;
    for (int number = 0; number < cbo::kVertexAttributes; ++number) {
        const render::AttributeList* list = render::attributeBeforeUpload(data, number, scratch);
        if (!list) {
            complete = false;
            list = &render::VertexData::emptyAttributeList();
        }
        out.writeInt32(static_cast<std::int32_t>(list->size()));
        pad(list->size());
        if (!list->empty()) out.writeFloats(&(*list)[0].x, list->size() * 3);
    }
    const render::IndexList& indices = data.getIndexList();
    out.writeInt32(static_cast<std::int32_t>(indices.size()));
    pad(indices.size());
    out.writeUInt32s(indices.data(), indices.size());
    return complete;
}

// The first object whose uploaded geometry cannot be read back; null when every one can.
scene::ISceneObject* unreadableObject(const scene::IScene::ObjectList& objects) {
    for (scene::ISceneObject* object : objects) {
        render::IRenderable* renderable = object->renderable();
        if (renderable && !render::canReadBackAttributes(*renderable->getVertexData())) {
            return object;
        }
    }
    return nullptr;
}

void writeRenderState(ByteWriter& out, const materials::RenderState& state) {
    const char padding[3] = {0, 0, 0};
    out.writeBytes(state.blend ? "\1" : "\0", 1);
    out.writeBytes(padding, 3);
    writeVec4(out, state.blendColor);
    out.writeInt32(state.blendEquation);
    out.writeInt32(state.blendSource);
    out.writeInt32(state.blendDest);
    out.writeBytes(state.fog ? "\1" : "\0", 1);
    out.writeBytes(padding, 3);
    writeVec4(out, state.fogColor);
    out.writeInt32(state.fogEquation);
    out.writeFloat(state.fogDensity);
    out.writeFloat(state.fogStart);
    out.writeFloat(state.fogEnd);
}

// An image that came embedded in a document has no file of its own: it is written beside the
// scene file, which names it by its file name alone. False when it could not be written.
bool writeEmbeddedImage(const std::vector<unsigned char>& bytes, const std::string& file) {
    std::ofstream image(file, std::ios::binary | std::ios::trunc);
    image.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    if (image) return true;
    ZV_LOG(LOG_ERROR, "Cannot write image file: %s", file.c_str());
    return false;
}

std::string storedTextureName(const materials::CTexture& texture, const std::string& sceneFile,
                              bool& complete) {
    const std::string& fileName = texture.getFileName();
    const std::vector<unsigned char>* embedded = EmbeddedImages::instance().find(fileName);
    if (!embedded) return CboLoader::storedTextureName(fileName, sceneFile);
    const std::string folder = std::filesystem::path(sceneFile).parent_path().string();
    const std::string leaf = filenames::getLeaf(fileName);
    complete =
        writeEmbeddedImage(*embedded, (folder.empty() ? "." : folder) + "/" + leaf) && complete;
    return leaf;
}

void writeMaterialBody(ByteWriter& out, const materials::Material& material,
                       const std::string& sceneFile, bool& complete) {
    const materials::MaterialColor& colour = material.getColor();
    writeVec4(out, colour.getAmbient());
    writeVec4(out, colour.getSpecular());
    writeVec4(out, colour.getDiffuse());
    writeVec4(out, colour.getEmission());
    out.writeFloat(colour.getShininess());
    for (int unit = 0; unit < cbo::kTextureUnits; ++unit) {
        const materials::CTexture* texture = material.getTextures().getUnit(unit);
        bool fromFile = texture && !texture->getFileName().empty();
        out.writeString(fromFile ? storedTextureName(*texture, sceneFile, complete)
                                 : cbo::kNoTexture);
    }
    out.writeInt32(material.getTransparent());
    out.writeInt32(material.getRenderOrder());
    out.writeInt32(material.getMode());
    out.writeInt32(material.getMaterialId());
    writeRenderState(out, material.getState());
}

class SceneWriter {
public:
    SceneWriter(scene::IScene* scene, std::ostream& stream, const std::string& path,
                CboLoader::ListLayout layout)
        : scene(scene), out(stream), path(path), layout(layout) {}

    // False when some geometry could not be read back and was written incomplete.
    bool write(const scene::IScene::ObjectList& objects) {
        std::string type = scene->getTypeName();
        out.writeString(type);
        ZV_LOG(LOG_INFO, "[Writing] scene type: %s", type.c_str());
        out.writeInt32(static_cast<std::int32_t>(objects.size()));
        for (scene::ISceneObject* object : objects) writeObject(*object);
        writeMaterialExtras();
        return complete;
    }

    const ByteWriter& output() const { return out; }

private:
    void writeObject(scene::ISceneObject& object) {
        std::string type = object.getTypeName();
        out.writeString(type);
        ZV_LOG(LOG_INFO, "[Writing] object type: [%s]", type.c_str());
        out.writeString(object.getName());
        ZV_LOG(LOG_INFO, "[Writing] object name: [%s]", object.getName().c_str());
        object.writeExtra(out);
        writeVolume(*object.getBoundingVolume());
        writeTransform(object.getTransform());
        render::IRenderable* renderable = object.renderable();
        if (!renderable) {
            out.writeString(cbo::kNoRenderable);
            return;
        }
        std::string name = storedMeshName(renderable);
        out.writeString(name);
        ZV_LOG(LOG_INFO, "[Writing] Renderable's name: [%s]", name.c_str());
        if (meshes.count(name)) return;
        meshes[name] = renderable;
        writeMesh(*renderable);
    }

    // Meshes are shared by name in the file; a different mesh that happens to carry a name
    // already written is stored under a new one instead of being lost.
    std::string storedMeshName(render::IRenderable* renderable) {
        std::string name = renderable->getName();
        auto known = meshes.find(name);
        if (known == meshes.end() || known->second == renderable) return name;
        auto renamed = renamedMeshes.find(renderable);
        if (renamed != renamedMeshes.end()) return renamed->second;
        std::string unique;
        for (int n = 2; unique.empty() || meshes.count(unique); ++n) {
            unique = name + "#" + std::to_string(n);
        }
        ZV_LOG(LOG_WARN, "Two meshes are named %s; the second is written as %s", name.c_str(),
               unique.c_str());
        renamedMeshes[renderable] = unique;
        return unique;
    }

    void writeVolume(geometry::IBoundingVolume& volume) {
        out.writeString(volume.getTypeName());
        const std::vector<math::Vec3>& points = volume.getPoints();
        out.writeInt32(static_cast<std::int32_t>(points.size()));
        if (!points.empty()) out.writeFloats(&points[0].x, points.size() * 3);
    }

    void writeTransform(math::ITransform* transform) {
        // An object without a transform stands where an identity transform would put it.
        math::SimpleTransform identity;
        if (!transform) transform = &identity;
        out.writeString(transform->getTypeName());
        out.writeFloats(transform->getMatrix()->data(), 16);
    }

    void writeMesh(render::IRenderable& mesh) {
        std::string type = mesh.getTypeName();
        out.writeString(type);
        ZV_LOG(LOG_INFO, "[Writing] Renderable's type: [%s]", type.c_str());
        complete = writeVertexBlock(out, *mesh.getVertexData(), layout) && complete;
        const auto& groups = mesh.getMaterialGroups(-1);
        out.writeInt32(static_cast<std::int32_t>(groups.size()));
        for (materials::IMaterialGroup* group : groups) writeGroup(*group);
    }

    void writeGroup(materials::IMaterialGroup& group) {
        out.writeString(group.getMaterialName());
        ZV_LOG(LOG_INFO, "[Writing] MaterialGroup's name: %s", group.getMaterialName().c_str());
        complete = writeVertexBlock(out, *group.getIndexData(), layout) && complete;
        const materials::Material& material = materialOf(group);
        out.writeString(material.getName());
        ZV_LOG(LOG_INFO, "[Writing] Material's name: %s", material.getName().c_str());
        if (!materialsWritten.insert(material.getName()).second) return;
        writeMaterialBody(out, material, path, complete);
        if (hasExtras(material)) withExtras.push_back(material);
    }

    static bool hasExtras(const materials::Material& material) {
        static const materials::Material defaults;
        return material.getAlphaCutoff() != defaults.getAlphaCutoff() ||
               material.isDoubleSided() != defaults.isDoubleSided();
    }

    void writeMaterialExtras() {
        if (withExtras.empty()) return;
        out.writeString(cbo::kMaterialExtras);
        out.writeInt32(static_cast<std::int32_t>(withExtras.size()));
        for (const materials::Material& material : withExtras) {
            out.writeString(material.getName());
            out.writeFloat(material.getAlphaCutoff());
            out.writeInt32(material.isDoubleSided() ? cbo::kDrawnFromBothSides : 0);
        }
    }

    // A group whose id the scene does not hold is written with a default material of the
    // group's material name, so that the file stays readable.
    const materials::Material& materialOf(materials::IMaterialGroup& group) {
        if (const materials::Material* material = scene->getMaterial(group.getMaterialId())) {
            return *material;
        }
        ZV_LOG(LOG_WARN, "Material id %d is not in the scene; writing a default material %s",
               group.getMaterialId(), group.getMaterialName().c_str());
        fallback.setName(group.getMaterialName());
        return fallback;
    }

    scene::IScene* scene;
    ByteWriter out;
    std::string path;
    CboLoader::ListLayout layout;
    std::map<std::string, render::IRenderable*> meshes;
    std::map<render::IRenderable*, std::string> renamedMeshes;
    std::set<std::string> materialsWritten;
    // Copies: the fallback material is reused under other names.
    std::vector<materials::Material> withExtras;
    materials::Material fallback;
    bool complete = true;
};

// Writes the file; the ERROR line that says why it was not written, empty when it was.
std::string writeSceneFile(scene::IScene* scene, const std::string& path) {
    // A copy: the scene reuses its answer list for other queries.
    const scene::IScene::ObjectList objects = *scene->getAllObjects();
    // A compiled scene keeps its normals and texture coordinates on the graphics card only; a
    // file without them would load as a different scene, so refuse before touching the file.
    if (scene::ISceneObject* object = unreadableObject(objects)) {
        return formatMessage(
            "Cannot write file: %s: the geometry of object %s was uploaded and cannot be read back "
            "from the graphics card",
            path.c_str(), object->getName().c_str());
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) return formatMessage("Cannot open file: %s", path.c_str());
    SceneWriter writer(scene, stream, path, CboLoader::ListLayout::packed);
    bool complete = writer.write(objects);
    stream.close();
    if (writer.output().hasOverlongString()) {
        const std::string& name = writer.output().firstOverlongString();
        std::remove(path.c_str());
        return formatMessage(
            "Cannot write file: %s: a name of %zu characters is longer than the %zu a scene file "
            "holds (%.40s...)",
            path.c_str(), name.size(), scene::kMaxStringLength, name.c_str());
    }
    if (!stream || !complete) {
        std::remove(path.c_str());
        return formatMessage("Cannot write file: %s", path.c_str());
    }
    return "";
}

}  // namespace

std::string CboLoader::storedTextureName(const std::string& fileName) {
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        bool componentStart = i == 0 || fileName[i - 1] == '/' || fileName[i - 1] == '\\';
        if (fileName[i] == '.' && componentStart) return fileName.substr(i);
    }
    return fileName;
}

// Relative to the scene file's own folder, so that the file moved together with its textures
// still finds them. A Windows name with a drive cannot be related to a folder here.
std::string CboLoader::storedTextureName(const std::string& fileName,
                                         const std::string& sceneFile) {
    namespace fs = std::filesystem;
    if (fileName.size() > 1 && fileName[1] == ':') return storedTextureName(fileName);
    // A relative name is relative to the folder it was read from, not to this process's working
    // directory, so it cannot be related to the scene file here: it keeps the older rule.
    const fs::path native = filenames::toNativeSeparators(fileName);
    if (!native.is_absolute()) return storedTextureName(fileName);
    std::error_code code;
    const fs::path texture = fs::absolute(native, code);
    const fs::path scene = fs::absolute(sceneFile, code);
    if (code) return storedTextureName(fileName);
    const fs::path relative =
        texture.lexically_normal().lexically_relative(scene.parent_path().lexically_normal());
    return relative.empty() ? storedTextureName(fileName) : relative.generic_string();
}

bool CboLoader::write(scene::IScene* scene, const std::vector<scene::ISceneObject*>& objects,
                      std::ostream& stream, const std::string& textureBase, std::string& error,
                      ListLayout layout) {
    if (scene::ISceneObject* object = unreadableObject(objects)) {
        error = "the geometry of object " + object->getName() + " was uploaded";
        return false;
    }
    SceneWriter writer(scene, stream, textureBase, layout);
    const bool complete = writer.write(objects);
    if (writer.output().hasOverlongString()) {
        error = "a name is longer than a scene file holds";
        return false;
    }
    if (!stream || !complete) {
        error = "cannot write";
        return false;
    }
    return true;
}

bool CboLoader::save(scene::IScene* scene, const std::string& path, std::string* error) {
    const std::string reason = writeSceneFile(scene, path);
    if (reason.empty()) return true;
    ZV_LOG(LOG_ERROR, "%s", reason.c_str());
    if (error) *error = reason;
    return false;
}

}  // namespace zelvanor
