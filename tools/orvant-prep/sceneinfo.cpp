#include "sceneinfo.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "materials/imaterialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/bytereader.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace orvantprep {
namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string jsonPoint(const zelvanor::math::Vec3& p) {
    return "[" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "]";
}

long long triangleCount(zelvanor::render::IRenderable& mesh) {
    long long indices = 0;
    for (zelvanor::materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        indices += group->getIndexData()->getIndexCount();
    }
    return indices / 3;
}

}  // namespace

std::string storedSceneType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4 + 1024 + 1] = {};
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
    std::set<zelvanor::render::IRenderable*> meshes;
    for (zelvanor::scene::ISceneObject* object : *scene.getAllObjects()) {
        ++info.objects;
        ++info.objectsByType[object->getTypeName()];
        zelvanor::render::IRenderable* mesh = object->getRenderable();
        if (!mesh) continue;
        info.triangles += triangleCount(*mesh);
        info.vertices += mesh->getVertexCount();
        if (meshes.insert(mesh).second) {
            info.groups += static_cast<long long>(mesh->getMaterialGroups(-1).size());
        }
    }
    info.meshes = static_cast<long long>(meshes.size());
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
    out << "Bounds: min (" << number(info.min.x) << ", " << number(info.min.y) << ", "
        << number(info.min.z) << ") max (" << number(info.max.x) << ", " << number(info.max.y)
        << ", " << number(info.max.z) << ")\n";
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
    separator = "";
    for (const std::string& name : info.materialNames) {
        out << separator << jsonString(name);
        separator = ", ";
    }
    out << "], \"triangles\": " << info.triangles << ", \"vertices\": " << info.vertices;
    out << ", \"bounds\": {\"min\": " << jsonPoint(info.min) << ", \"max\": " << jsonPoint(info.max)
        << "}}\n";
    return out.str();
}

}  // namespace orvantprep
