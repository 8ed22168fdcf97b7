/*
 * Decides from the parsed JSON alone whether a document asks for something unsupported, and words
 * the answer as a short reason; an empty string means no objection. The version is checked before
 * the required extensions, so a document that fails both is reported by its version. Missing or
 * wrongly typed fields raise no objection here, which leaves them to the step that builds the
 * model.
 */
#include "loader/gltfrequirements.h"

#include <nlohmann/json.hpp>

namespace zelvanor::gltf {
namespace {

using nlohmann::json;

// Extensions a document may require that this reader honours.
const char* const kReadExtensions[] = {"KHR_materials_unlit", "KHR_mesh_quantization"};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string versionRefusal(const json& document) {
    const auto asset = document.find("asset");
    if (asset == document.end() || !asset->is_object()) return "";
    const auto version = asset->find("version");
    if (version == asset->end() || !version->is_string()) return "";
    const std::string text = version->get<std::string>();
    // The dot is part of the prefix: "2.1" passes, while "20.0" matches neither test and is
    // refused below.
    if (startsWith(text, "1.")) return "glTF 1.0 documents are not read";
    if (!startsWith(text, "2.")) return "glTF version " + text + " is not read";
    return "";
}

std::string extensionRefusal(const std::string& name) {
    if (name == "KHR_draco_mesh_compression") return "uses Draco compression, which is not read";
    if (name == "EXT_meshopt_compression" || name == "KHR_meshopt_compression") {
        return "uses meshopt compression, which is not read";
    }
    for (const char* read : kReadExtensions) {
        if (name == read) return "";
    }
    return "requires extension " + name + ", which is not read";
}

std::string extensionsRefusal(const json& document) {
    const auto required = document.find("extensionsRequired");
    if (required == document.end() || !required->is_array()) return "";
    for (const json& name : *required) {
        if (!name.is_string()) continue;
        const std::string why = extensionRefusal(name.get<std::string>());
        // The first refused extension ends the search, so later ones go unreported.
        if (!why.empty()) return why;
    }
    return "";
}

}  // namespace

std::string requirementRefusal(std::string_view text) {
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return "";
    const std::string why = versionRefusal(document);
    return why.empty() ? extensionsRefusal(document) : why;
}

}  // namespace zelvanor::gltf
