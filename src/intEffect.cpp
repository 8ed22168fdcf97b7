#include "intEffect.h"

#include <dae.h>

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

bool named(daeElement* element, const char* name) {
    return element != nullptr && std::string(element->getElementName()) == name;
}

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

std::string childText(daeElement* element, const char* childName) {
    daeElement* child = element ? element->getChild(childName) : nullptr;
    return child ? child->getCharData() : std::string();
}

}  // namespace

intEffect::~intEffect() {
    delete record.material;
}

void intEffect::fromCOLLADA() {
    daeElement* technique = nullptr;
    for (daeElement* profile : childrenOf(*getElement())) {
        if (!named(profile, "profile_COMMON")) continue;
        technique = profile->getChild("technique");
        for (daeElement* child : childrenOf(*profile)) {
            if (named(child, "newparam")) newparams[child->getAttribute("sid")] = child;
        }
    }
    daeElement* lambert = technique ? technique->getChild("lambert") : nullptr;
    if (lambert == nullptr || childrenOf(*lambert).empty()) return;
    record.material = new materials::Material();
    readLambert(*lambert);
}

void intEffect::readLambert(daeElement& lambert) {
    for (daeElement* child : childrenOf(lambert)) {
        if (named(child, "emission")) {
            std::vector<daeElement*> inside = childrenOf(*child);
            daeElement* color = inside.empty() ? nullptr : inside[0];
            if (!named(color, "color")) continue;
            math::Vec4 value = readColor(*color);
            record.material->getColor().setEmission(value);
            std::printf("Emissive: %f %f %f %f \n", value.x, value.y, value.z, value.w);
        } else if (named(child, "diffuse")) {
            readDiffuse(*child);
        }
    }
}

void intEffect::readDiffuse(daeElement& diffuse) {
    int unit = 0;
    for (daeElement* child : childrenOf(diffuse)) {
        if (named(child, "color")) {
            math::Vec4 value = readColor(*child);
            record.material->getColor().setDiffuse(value);
            record.material->getColor().setAmbient(value);
            std::printf("Diffuse: %f %f %f %f \n", value.x, value.y, value.z, value.w);
        } else if (named(child, "texture")) {
            addTexture(*child, unit);
            ++unit;
        }
    }
}

std::string intEffect::imageId(const std::string& textureAttribute) const {
    auto sampler = newparams.find(textureAttribute);
    if (sampler == newparams.end()) {
        std::cout << "sampler2D: not found" << std::endl;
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
    std::cout << "Root URI: " << documentUri << std::endl;
    const std::string textureUri = documentUri + "#" + id;
    std::cout << "Texture URI: " << textureUri << std::endl;
    daeElement* image = document.resolve(*getElement(), textureUri);
    std::string initFrom = childText(image, "init_from");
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
    readMayaProfile(texture);
    if (location.empty()) return;
    if (unit + 1 >= kTextureUnits) {
        ZV_LOG(LOG_WARN, "No texture unit left for %s", location.c_str());
        return;
    }
    FilePath path(location);
    record.material->setTextureFile(unit, path.toPath());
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
            record.mayaProfile = true;
            for (daeElement* value : childrenOf(*technique)) {
                const std::string name = value->getElementName();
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
                  << std::endl;
    }
}

}  // namespace zelvanor
