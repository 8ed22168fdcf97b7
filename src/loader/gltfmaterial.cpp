/*
 * Turns a glTF document's images and materials into the engine's own: imageFiles gives each model
 * image a file name, and convertMaterial then looks its base colour texture up in that list, so
 * the list must come from the same model. An image with bytes of its own is registered in
 * EmbeddedImages under a made-up name, while one with a URI resolves to a path in the document's
 * folder. An image of unknown kind costs only a warning and its texture, whereas a reference out
 * of range or a refused URI throws Refusal.
 */
#include "loader/gltfmaterial.h"

#include <tiny_gltf.h>

#include <algorithm>

#include "engine/logger.h"
#include "loader/colladadocument.h"
#include "loader/gltfdocument.h"
#include "loader/gltfrefusal.h"
#include "loader/materialtable.h"
#include "materials/textureimage.h"
#include "mendral/embeddedimages.h"

namespace zelvanor::gltf {
namespace {

constexpr int kSrcAlpha = 0x0302;          // GL_SRC_ALPHA
constexpr int kOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
constexpr int kBlendedOrder = 1;
constexpr int kAlphaTestedOrder = 2;
// More sets than any primitive carries; keeps a hostile texCoord from naming absurd attributes.
constexpr int kMaxTexCoordSet = 7;

const char* extensionOf(materials::ImageType type) {
    switch (type) {
        case materials::ImageType::Jpeg:
            return "jpg";
        case materials::ImageType::Png:
            return "png";
        case materials::ImageType::Bmp:
            return "bmp";
        case materials::ImageType::Tga:
            return "tga";
        case materials::ImageType::Unknown:
            // embeddedFile returns before asking for the extension of an unknown kind, so this
            // case never ends up in a file name.
            break;
    }
    return "";
}

// Decodes before checking, so that an escaped "%2E%2E/" is judged as the "../" it stands for.
std::string fileBeside(const Document& document, const std::string& uri) {
    const std::string decoded = ColladaDocument::decodePath(uri);
    const std::string why = uriRefusal(decoded);
    if (!why.empty()) throw Refusal(why);
    return document.folder() + "/" + decoded;
}

// Image 2 of stem "car", found to be a PNG, becomes "car-image2.png" in the document's folder.
// Nothing is written there by this function: the name is the key the bytes are registered under.
std::string embeddedFile(const Document& document, const std::string& stem, std::size_t index) {
    const std::vector<unsigned char>& bytes = document.model().images[index].image;
    const materials::ImageType type = materials::identifyImage(bytes.data(), bytes.size(), "").type;
    if (type == materials::ImageType::Unknown) {
        ZV_LOG(LOG_WARN, "glTF: image %zu of %s is of no known kind; it is not drawn", index,
               stem.c_str());
        return "";
    }
    std::string file =
        document.folder() + "/" + stem + "-image" + std::to_string(index) + "." + extensionOf(type);
    EmbeddedImages::instance().add(file, bytes);
    return file;
}

// Components missing from factor read as 1, the fourth as alpha: an emissive factor of {0.5, 0, 0}
// gives (0.5, 0, 0, 1).
math::Vec4 colourOf(const std::vector<double>& factor, double alpha) {
    auto at = [&](std::size_t i, double fallback) {
        return static_cast<float>(i < factor.size() ? factor[i] : fallback);
    };
    return math::Vec4(at(0, 1.0), at(1, 1.0), at(2, 1.0), at(3, alpha));
}

// Must run after the diffuse colour is set, because any mode other than MASK or BLEND rewrites
// that colour with full alpha: a base alpha of 0.3 becomes 1.
void applyAlphaMode(const tinygltf::Material& source, materials::Material& material) {
    math::Vec4 diffuse = material.getColor().getDiffuse();
    if (source.alphaMode == "MASK") {
        material.setTransparent(1);
        material.setRenderOrder(kAlphaTestedOrder);
        material.setAlphaCutoff(static_cast<float>(source.alphaCutoff));
    } else if (source.alphaMode == "BLEND") {
        material.setTransparent(1);
        material.setRenderOrder(kBlendedOrder);
        material.getState().blend = true;
        material.getState().blendSource = kSrcAlpha;
        material.getState().blendDest = kOneMinusSrcAlpha;
    } else {
        diffuse.w = 1.0f;
        material.getColor().setDiffuse(diffuse);
    }
}

// The image a texture reference draws, or -1.
int imageOf(const tinygltf::Model& model, int texture) {
    if (texture < 0) return -1;
    if (static_cast<std::size_t>(texture) >= model.textures.size()) {
        throw Refusal("texture " + std::to_string(texture) + " does not exist");
    }
    const int source = model.textures[texture].source;
    // A negative source passes through as "no image"; only an index past the end is refused.
    if (source >= 0 && static_cast<std::size_t>(source) >= model.images.size()) {
        throw Refusal("image " + std::to_string(source) + " does not exist");
    }
    return source;
}

}  // namespace

std::vector<std::string> imageFiles(const Document& document, const std::string& stem) {
    const tinygltf::Model& model = document.model();
    // One entry per image, left empty when it cannot be drawn, so that positions still match the
    // model's image indices.
    std::vector<std::string> files(model.images.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const tinygltf::Image& image = model.images[i];
        if (image.uri.rfind("data:", 0) == 0) {
            // A data URI of a kind TinyGLTF does not decode (WebP, KTX2): nothing to draw.
            ZV_LOG(LOG_WARN, "glTF: image %zu of %s is of no known kind; it is not drawn", i,
                   stem.c_str());
        } else if (!image.uri.empty()) {
            files[i] = fileBeside(document, image.uri);
        } else if (!image.image.empty()) {
            files[i] = embeddedFile(document, stem, i);
        }
    }
    return files;
}

ConvertedMaterial convertMaterial(const tinygltf::Model& model, int index,
                                  const std::vector<std::string>& images) {
    ConvertedMaterial converted;
    materials::Material& material = converted.material;
    // A negative index means no material: the defaults are returned, without the material table
    // applied.
    if (index < 0) return converted;
    if (static_cast<std::size_t>(index) >= model.materials.size()) {
        throw Refusal("material " + std::to_string(index) + " does not exist");
    }
    const tinygltf::Material& source = model.materials[index];
    material.setName(source.name.empty() ? "material" + std::to_string(index) : source.name);
    const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
    const math::Vec4 base = colourOf(pbr.baseColorFactor, 1.0);
    material.getColor().setDiffuse(base);
    material.getColor().setAmbient(base);
    if (source.emissiveFactor.size() >= 3) {
        material.getColor().setEmission(colourOf(source.emissiveFactor, 1.0));
    }
    const int image = imageOf(model, pbr.baseColorTexture.index);
    if (image >= 0 && !images[image].empty()) {
        material.setTextureFile(0, images[image]);
        // A set of 9 becomes 7 and -1 becomes 0.
        converted.texCoord = std::min(std::max(pbr.baseColorTexture.texCoord, 0), kMaxTexCoordSet);
    }
    applyAlphaMode(source, material);
    material.setDoubleSided(source.doubleSided);
    if (source.extensions.count("KHR_materials_unlit"))
        material.setMaterialId(materials::Material::kUnlitId);
    // Comes last, so that the table is applied to a material whose name, colours, texture and
    // alpha mode are already set.
    applyMaterialTable(material);
    return converted;
}

}  // namespace zelvanor::gltf
