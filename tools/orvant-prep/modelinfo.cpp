/*
 * Condenses a parsed 3DS model into a ModelInfo and formats that as text or JSON. describeModel
 * goes over the objects for the list and the totals, then over the materials, and last over the
 * vertices for the bounds. Both formatters read nothing but the ModelInfo, so a new figure has to
 * be filled in there first and then added to each of them.
 */
#include "modelinfo.h"

#include <algorithm>
#include <sstream>

#include "formatting.h"
#include "loader/load3ds.h"

namespace orvantprep {
namespace {

// The box around every vertex; a model without any has the empty box at the origin.
void measureBounds(const zelvanor::Scene3ds& model, ModelInfo& info) {
    // The first vertex replaces the box instead of widening it. Otherwise the origin would stay
    // inside, and a model spanning x 5 to 9 would report a minimum of 0.
    bool first = true;
    for (const zelvanor::Object3ds& object : model.objects) {
        // Three floats make one vertex, and an incomplete group at the end is passed over: with 7
        // floats, i takes 0 and 3, then stops at 6 because 8 < 7 is false.
        for (std::size_t i = 0; i + 2 < object.vertices.size(); i += 3) {
            const zelvanor::math::Vec3 p(object.vertices[i], object.vertices[i + 1],
                                         object.vertices[i + 2]);
            info.min =
                first ? p
                      : zelvanor::math::Vec3(std::min(info.min.x, p.x), std::min(info.min.y, p.y),
                                             std::min(info.min.z, p.z));
            info.max =
                first ? p
                      : zelvanor::math::Vec3(std::max(info.max.x, p.x), std::max(info.max.y, p.y),
                                             std::max(info.max.z, p.z));
            first = false;
        }
    }
}

}  // namespace

ModelInfo describeModel(const zelvanor::Scene3ds& model, const std::string& file) {
    ModelInfo info;
    info.file = file;
    for (const zelvanor::Object3ds& object : model.objects) {
        info.objects.push_back({object.name, object.faceCount(), object.vertexCount()});
        info.triangles += object.faceCount();
        info.vertices += object.vertexCount();
    }
    // Entry 0 is the default material and is left out, so a list of three materials reports two.
    for (std::size_t i = 1; i < model.materials.size(); ++i) {
        info.materials.push_back({model.materials[i].name, model.materials[i].textureFile});
    }
    measureBounds(model, info);
    return info;
}

std::string formatModelText(const ModelInfo& info) {
    std::ostringstream out;
    out << "File: " << info.file << "\n";
    out << "Kind: 3DS model\n";
    out << "Objects: " << info.objects.size() << "\n";
    for (const ModelInfo::Object& object : info.objects) {
        out << "  " << object.name << ": " << object.faces << " faces, " << object.vertices
            << " vertices\n";
    }
    out << "Materials: " << info.materials.size() << "\n";
    for (const ModelInfo::Material& material : info.materials) {
        out << "  " << material.name;
        // No texture means no note here, whereas the JSON form keeps the key with an empty string.
        if (!material.texture.empty()) out << " (texture " << material.texture << ")";
        out << "\n";
    }
    out << "Triangles: " << info.triangles << "\n";
    out << "Vertices: " << info.vertices << "\n";
    out << "Bounds: " << textBounds(info.min, info.max) << "\n";
    return out.str();
}

std::string formatModelJson(const ModelInfo& info) {
    std::ostringstream out;
    out << "{\"file\": " << jsonString(info.file) << ", \"kind\": \"3ds\", \"objects\": [";
    // Empty before the first element and a comma from then on, so that no comma follows the last
    // one, which JSON forbids.
    const char* separator = "";
    for (const ModelInfo::Object& object : info.objects) {
        out << separator << "{\"name\": " << jsonString(object.name)
            << ", \"faces\": " << object.faces << ", \"vertices\": " << object.vertices << "}";
        separator = ", ";
    }
    out << "], \"materials\": [";
    separator = "";
    for (const ModelInfo::Material& material : info.materials) {
        out << separator << "{\"name\": " << jsonString(material.name)
            << ", \"texture\": " << jsonString(material.texture) << "}";
        separator = ", ";
    }
    out << "], \"triangles\": " << info.triangles << ", \"vertices\": " << info.vertices;
    out << ", \"bounds\": {\"min\": " << jsonPoint(info.min) << ", \"max\": " << jsonPoint(info.max)
        << "}}\n";
    return out.str();
}

}  // namespace orvantprep
