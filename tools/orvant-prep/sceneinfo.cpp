/*
 * Gathers the figures of a loaded scene into a SceneInfo and formats it as text or JSON. describe
 * walks the objects once and then copies the material names and the bounding box, so formatting
 * needs no scene. The scene type is the exception: storedSceneType reads it from the file, and the
 * caller passes it in. describe does not set paddedObjects either, so a caller that has such a
 * list adds it before formatting.
 */
#include "sceneinfo.h"

#include <fstream>
#include <set>
#include <sstream>

#include "formatting.h"
#include "materials/imaterialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/bytereader.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace orvantprep {
namespace {

long long triangleCount(zelvanor::render::IRenderable& mesh) {
    long long indices = 0;
    for (zelvanor::materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        indices += group->getIndexData()->getIndexCount();
    }
    // Divided after summing: groups of 300 and 6 indices give 306 / 3 = 102 triangles.
    return indices / 3;
}

}  // namespace

std::string storedSceneType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4 + 1024 + 1] = {};
    // Meeting the end of a short file does no harm, as gcount still tells how many bytes arrived
    // and the reader is given just those. A file that cannot be opened gives a count of 0.
    in.read(head, sizeof head);
    zelvanor::scene::ByteReader reader(head, static_cast<std::size_t>(in.gcount()));
    std::string type;
    reader.readString(type);
    return type;
}

SceneInfo describe(zelvanor::scene::IScene& scene, const std::string& file,
                   const std::string& sceneType) {
    SceneInfo info;
    info.file = file;
    info.sceneType = sceneType;
    // Tells meshes apart by address, so that meshes and groups count once per mesh, unlike
    // triangles and vertices. Two objects sharing a mesh with 2 groups and 100 triangles give 1
    // mesh, 2 groups and 200 triangles.
    std::set<zelvanor::render::IRenderable*> meshes;
    for (zelvanor::scene::ISceneObject* object : *scene.getAllObjects()) {
        ++info.objects;
        ++info.objectsByType[object->getTypeName()];
        zelvanor::render::IRenderable* mesh = object->getRenderable();
        // Already counted as an object above, but it has no geometry to add.
        if (!mesh) continue;
        info.triangles += triangleCount(*mesh);
        info.vertices += mesh->getVertexCount();
        if (meshes.insert(mesh).second) {
            info.groups += static_cast<long long>(mesh->getMaterialGroups(-1).size());
        }
    }
    info.meshes = static_cast<long long>(meshes.size());
    // Ids are visited from 0 up, so a name's position in the list is its id, which formatText
    // prints.
    for (int id = 0; id < scene.getNumMaterials(); ++id) {
        info.materialNames.push_back(scene.getMaterialName(id));
    }
    info.min = *scene.getBoundingBox()->getMin();
    info.max = *scene.getBoundingBox()->getMax();
    return info;
}

std::string formatText(const SceneInfo& info) {
    std::ostringstream out;
    out << "File: " << info.file << "\n";
    out << "Scene type: " << info.sceneType << "\n";
    out << "Objects: " << info.objects << "\n";
    // The map is sorted by type name, so this order does not depend on the order of the objects.
    for (const auto& entry : info.objectsByType) {
        out << "  " << entry.first << ": " << entry.second << "\n";
    }
    out << "Meshes: " << info.meshes << "\n";
    out << "Material groups: " << info.groups << "\n";
    out << "Materials: " << info.materialNames.size() << "\n";
    for (std::size_t id = 0; id < info.materialNames.size(); ++id) {
        out << "  " << id << ": " << info.materialNames[id] << "\n";
    }
    out << "Triangles: " << info.triangles << "\n";
    out << "Vertices: " << info.vertices << "\n";
    out << "Bounds: " << textBounds(info.min, info.max) << "\n";
    if (!info.paddedObjects.empty()) {
        out << "Padded attribute lists: " << info.paddedObjects.size() << "\n";
        for (const std::string& name : info.paddedObjects) out << "  " << name << "\n";
    }
    return out.str();
}

std::string formatJson(const SceneInfo& info) {
    std::ostringstream out;
    out << "{\"file\": " << jsonString(info.file);
    out << ", \"sceneType\": " << jsonString(info.sceneType);
    out << ", \"objects\": " << info.objects << ", \"objectsByType\": {";
    const char* separator = "";
    for (const auto& entry : info.objectsByType) {
        out << separator << jsonString(entry.first) << ": " << entry.second;
        separator = ", ";
    }
    out << "}, \"meshes\": " << info.meshes << ", \"groups\": " << info.groups;
    out << ", \"materials\": " << info.materialNames.size() << ", \"materialNames\": [";
    // Back to empty, or the name list would begin with a comma whenever objectsByType has entries.
    separator = "";
    for (const std::string& name : info.materialNames) {
        out << separator << jsonString(name);
        separator = ", ";
    }
    out << "], \"triangles\": " << info.triangles << ", \"vertices\": " << info.vertices;
    out << ", \"bounds\": {\"min\": " << jsonPoint(info.min) << ", \"max\": " << jsonPoint(info.max)
        << "}";
    // Only files another writer made have any, and the figures of the others stay as they were.
    if (!info.paddedObjects.empty()) {
        out << ", \"paddedObjects\": [";
        separator = "";
        for (const std::string& name : info.paddedObjects) {
            out << separator << jsonString(name);
            separator = ", ";
        }
        out << "]";
    }
    out << "}\n";
    return out.str();
}

}  // namespace orvantprep
