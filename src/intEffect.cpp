/*
 * Turns a COLLADA effect into an engine material, kept in record. fromCOLLADA first gathers the
 * newparam elements, then picks the shading element and hands it to readShading, which sends each
 * child to its reader. Texture references are followed through newparams to an image file, so that
 * map has to be filled before any shading is read. Ambient colour and transparency are held back
 * until all children are read, because the diffuse reader writes the same material colours. An
 * effect without a usable shading element leaves record.material null.
 */
#include "intEffect.h"

#include <dae.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/logger.h"
#include "intLibrary.h"
#include "loader/colladadocument.h"
#include "mendral/filepath.h"

namespace zelvanor {

namespace {

constexpr int kTextureUnits = 8;
constexpr int kSrcAlpha = 0x0302;          // GL_SRC_ALPHA
constexpr int kOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
const char* const kShadings[] = {"constant", "lambert", "phong", "blinn"};

bool named(daeElement* element, const char* name) {
    return element != nullptr && std::string(element->getElementName()) == name;
}

// Numbers the text does not supply keep their defaults, so "0.2 0.4 0.6" gives (0.2, 0.4, 0.6, 1).
// Single floats are read through here too, with callers taking x, which is 0 for empty text.
math::Vec4 readColor(daeElement& color) {
    std::istringstream text(color.getCharData());
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (float& value : values) {
        if (!(text >> value)) break;
    }
    return {values[0], values[1], values[2], values[3]};
}

std::vector<daeElement*> childrenOf(daeElement& element) {
    daeTArray<daeSmartRef<daeElement>> children = element.getChildren();
    std::vector<daeElement*> list;
    for (size_t i = 0; i < children.getCount(); ++i) list.push_back(children[i]);
    return list;
}

// A null element, an absent child and an empty child all give an empty string, so callers can
// chain lookups and test once at the end.
std::string childText(daeElement* element, const char* childName) {
    daeElement* child = element ? element->getChild(childName) : nullptr;
    return child ? child->getCharData() : std::string();
}

}  // namespace

// The effect owns its material: a pointer taken from getRecord is dead once the effect is
// destroyed.
intEffect::~intEffect() {
    delete record.material;
}

// Only direct children are looked at. A sid met again replaces the earlier entry, so parameters of
// the profile, collected second, hide those of the effect with the same sid. The elements stay the
// property of the DOM.
void intEffect::collectNewparams(daeElement& parent) {
    for (daeElement* child : childrenOf(parent)) {
        if (named(child, "newparam")) newparams[child->getAttribute("sid")] = child;
    }
}

void intEffect::fromCOLLADA() {
    collectNewparams(*getElement());
    daeElement* technique = nullptr;
    for (daeElement* profile : childrenOf(*getElement())) {
        if (!named(profile, "profile_COMMON")) continue;
        technique = profile->getChild("technique");
        collectNewparams(*profile);
    }
    daeElement* shading = nullptr;
    for (daeElement* child : technique ? childrenOf(*technique) : std::vector<daeElement*>()) {
        for (const char* kind : kShadings) {
            // The first shading element in document order wins; the null test keeps later ones
            // from replacing it.
            if (shading == nullptr && named(child, kind)) shading = child;
        }
    }
    // Leaving before the material is made keeps it null, which tells readers of the record that
    // the effect yields none.
    if (shading == nullptr || childrenOf(*shading).empty()) return;
    record.material = new materials::Material();
    if (named(shading, "constant")) {
        // Unlit: only the emission shows.
        record.material->getColor().setDiffuse({0.0f, 0.0f, 0.0f, 1.0f});
        record.material->getColor().setAmbient({0.0f, 0.0f, 0.0f, 1.0f});
    }
    readShading(*shading);
}

// Needs record.material to exist. Colours go straight into the material, except for ambient and
// transparency, which wait until the loop is over so that the order of the children does not
// matter.
void intEffect::readShading(daeElement& shading) {
    materials::MaterialColor& color = record.material->getColor();
    Transparency transparency;
    const math::Vec4* ambient = nullptr;
    math::Vec4 ambientValue;
    for (daeElement* child : childrenOf(shading)) {
        // Null for a child without elements; named() answers false for null, so such a child falls
        // through the branches that need a value.
        daeElement* first = childrenOf(*child).empty() ? nullptr : childrenOf(*child)[0];
        if (named(child, "emission")) {
            readEmission(*child);
        } else if (named(child, "diffuse")) {
            readDiffuse(*child);
        } else if (named(child, "ambient") && named(first, "color")) {
            ambientValue = readColor(*first);
            ambient = &ambientValue;
        } else if (named(child, "specular") && named(first, "color")) {
            color.setSpecular(readColor(*first));
        } else if (named(child, "shininess") && named(first, "float")) {
            // OpenGL takes exponents up to 128.
            color.setShininess(std::fmin(128.0f, std::fmax(0.0f, readColor(*first).x)));
        } else if (named(child, "transparent")) {
            readTransparent(*child, transparency);
        } else if (named(child, "transparency") && named(first, "float")) {
            transparency.present = true;
            transparency.amount = readColor(*first).x;
        }
    }
    // The diffuse colour stands in for the ambient one; Lambert documents have always been
    // drawn that way, the others take their own <ambient> when they give one.
    if (ambient != nullptr && !named(&shading, "lambert")) color.setAmbient(*ambient);
    // This has to follow readDiffuse: it replaces only the alpha of the diffuse colour, and a
    // later setDiffuse would undo that.
    applyTransparency(transparency);
}

void intEffect::readEmission(daeElement& emission) {
    std::vector<daeElement*> inside = childrenOf(emission);
    daeElement* color = inside.empty() ? nullptr : inside[0];
    if (!named(color, "color")) return;
    math::Vec4 value = readColor(*color);
    record.material->getColor().setEmission(value);
    std::printf("Emissive: %f %f %f %f \n", value.x, value.y, value.z, value.w);
}

void intEffect::readDiffuse(daeElement& diffuse) {
    int unit = 0;
    for (daeElement* child : childrenOf(diffuse)) {
        if (named(child, "color")) {
            math::Vec4 value = readColor(*child);
            record.material->getColor().setDiffuse(value);
            // Ambient follows diffuse here; readShading overrides it afterwards when the effect's
            // own ambient colour counts.
            record.material->getColor().setAmbient(value);
            std::printf("Diffuse: %f %f %f %f \n", value.x, value.y, value.z, value.w);
        } else if (named(child, "texture")) {
            // Only the first texture names the texture coordinates. The unit goes up for every
            // texture, even one that could not be loaded, so later ones keep their places.
            if (unit == 0) record.texcoord = child->getAttribute("texcoord");
            addTexture(*child, unit);
            ++unit;
        }
    }
}

void intEffect::readTransparent(daeElement& transparent, Transparency& transparency) {
    transparency.present = true;
    const std::string opaque = transparent.getAttribute("opaque");
    // An absent attribute reads as empty and leaves the default mode A_ONE in force.
    if (!opaque.empty()) transparency.opaque = opaque;
    for (daeElement* child : childrenOf(transparent)) {
        if (named(child, "color")) transparency.color = readColor(*child);
        if (named(child, "texture")) transparency.textured = true;
    }
}

// Combines colour, amount and mode into one opacity, 1 being opaque. With RGB_ZERO, a white colour
// and amount 0.25 the luminance is 1 and the result 0.75; with A_ONE, colour alpha 1 and amount
// 0.4 it is 0.4. The defaults give 1, so an empty transparent element changes nothing.
float intEffect::Transparency::alpha() const {
    // Luminance by ITU-R BT.709, as the RGB modes weigh the colour.
    const float luminance = 0.212671f * color.x + 0.715160f * color.y + 0.072169f * color.z;
    if (opaque == "RGB_ZERO") return 1.0f - luminance * amount;
    if (opaque == "RGB_ONE") return luminance * amount;
    if (opaque == "A_ZERO") return 1.0f - color.w * amount;
    // A_ONE ends here, and so does any mode not named above.
    return color.w * amount;
}

void intEffect::applyTransparency(const Transparency& transparency) {
    if (!transparency.present) return;
    float alpha = transparency.textured ? 1.0f : transparency.alpha();
    // Written as a negated comparison so that a NaN, which fails every comparison, is also drawn
    // opaque.
    if (!(alpha > 0.0f)) {
        // Exporters that mean "not transparent at all" this way are common; an invisible
        // material is never what a modeller wanted to show.
        ZV_LOG(LOG_WARN, "Effect %s: its transparency would hide it; drawn opaque",
               getElement()->getAttribute("id").c_str());
        return;
    }
    // Full opacity needs no blending. A textured transparency has alpha 1 as well but goes on, so
    // the material is still blended and sorted as transparent.
    if (alpha >= 1.0f && !transparency.textured) return;
    materials::Material& material = *record.material;
    material.setTransparent(1);
    material.setRenderOrder(1);
    material.getState().blend = true;
    material.getState().blendSource = kSrcAlpha;
    material.getState().blendDest = kOneMinusSrcAlpha;
    math::Vec4 diffuse = material.getColor().getDiffuse();
    diffuse.w = std::fmin(alpha, 1.0f);
    material.getColor().setDiffuse(diffuse);
}

// Follows the texture attribute to a sampler2D parameter, its source to a surface parameter, and
// that one's init_from to the image id: "wood-sampler" to "wood-surface" to "wood-image". Where a
// link is absent, the attribute itself is taken as the image id.
std::string intEffect::imageId(const std::string& textureAttribute) const {
    auto sampler = newparams.find(textureAttribute);
    if (sampler == newparams.end()) {
        std::cout << "sampler2D: not found" << '\n';
        return textureAttribute;
    }
    daeElement* sampler2D = sampler->second->getChild("sampler2D");
    if (sampler2D == nullptr) return textureAttribute;
    auto surface = newparams.find(childText(sampler2D, "source"));
    if (surface == newparams.end() || surface->second->getChild("surface") == nullptr) {
        return textureAttribute;
    }
    return childText(surface->second->getChild("surface"), "init_from");
}

// The image file as a location next to the document; empty when there is none to load.
std::string intEffect::textureLocation(const std::string& id) const {
    ColladaDocument& document = getLibrary().getDocument();
    const std::string& documentUri = document.getUri();
    std::cout << "Root URI: " << documentUri << '\n';
    const std::string textureUri = documentUri + "#" + id;
    std::cout << "Texture URI: " << textureUri << '\n';
    daeElement* image = document.resolve(*getElement(), textureUri);
    std::string initFrom = childText(image, "init_from");
    // childText accepts a null image, so an unresolved id and an image without a file name end in
    // the same warning.
    if (image == nullptr || initFrom.empty()) {
        ZV_LOG(LOG_WARN, "No image file for texture %s", id.c_str());
        return "";
    }
    daeURI file(*image, initFrom);
    if (file.scheme() != "file") {
        ZV_LOG(LOG_WARN, "Texture %s is not a local file: %s", id.c_str(), initFrom.c_str());
        return "";
    }
    daeURI base(document.getDae(), documentUri);
    // Zero means success. The file is now relative to the document, so originalStr below yields
    // only the part to append to the document's directory: "/models/" and "img/wood.jpg" make
    // "/models/img/wood.jpg".
    if (file.makeRelativeTo(&base) != 0) {
        ZV_LOG(LOG_WARN, "Texture %s cannot be placed beside the document", id.c_str());
        return "";
    }
    return ColladaDocument::decodePath(base.pathDir()) +
           ColladaDocument::decodePath(file.originalStr());
}

void intEffect::addTexture(daeElement& texture, int unit) {
    const std::string location = textureLocation(imageId(texture.getAttribute("texture")));
    if (!location.empty()) std::printf("Loading Texture[%d]: %s \n", unit, location.c_str());
    // Read before the early returns, so the repeat values are recorded even when the image cannot
    // be loaded.
    readMayaProfile(texture);
    if (location.empty()) return;
    // Each texture takes its own unit and the next one. With eight units, unit 6 still fits, using
    // 6 and 7, while unit 7 is refused.
    if (unit + 1 >= kTextureUnits) {
        ZV_LOG(LOG_WARN, "No texture unit left for %s", location.c_str());
        return;
    }
    FilePath path(location);
    record.material->setTextureFile(unit, path.toPath());
    // The path is changed in place, so the image itself has to be set before the suffix is added.
    path.setName(path.getName() + "-NM");
    record.material->setTextureFile(unit + 1, path.toPath());
}

void intEffect::readMayaProfile(daeElement& texture) {
    for (daeElement* extra : childrenOf(texture)) {
        if (!named(extra, "extra")) continue;
        for (daeElement* technique : childrenOf(*extra)) {
            if (!named(technique, "technique") || technique->getAttribute("profile") != "MAYA" ||
                childrenOf(*technique).empty()) {
                continue;
            }
            // Set for any MAYA technique that has children, whichever values it holds; those not
            // given keep their earlier value, 1 at first.
            record.mayaProfile = true;
            for (daeElement* value : childrenOf(*technique)) {
                const std::string name = value->getElementName();
                // Text that does not start with a number becomes 0.
                const float number = std::strtof(value->getCharData().c_str(), nullptr);
                if (name == "coverageU") record.coverageU = number;
                if (name == "coverageV") record.coverageV = number;
                if (name == "repeatU") record.repeatU = number;
                if (name == "repeatV") record.repeatV = number;
            }
        }
    }
    if (record.mayaProfile) {
        std::cout << "Maya Texture Profile (Inside): Repeat (U,V): (" << record.repeatU << ","
                  << record.repeatV << ") "
                  << "Coverage (U,V): (" << record.coverageU << "," << record.coverageV << ") "
                  << '\n';
    }
}

}  // namespace zelvanor
