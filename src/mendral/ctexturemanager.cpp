#include "mendral/ctexturemanager.h"

#include "engine/logger.h"
#include "materials/ctexturedevil.h"
#include "mendral/filenames.h"

namespace zelvanor {

// Never destroyed: textures outlive every material, and the OpenGL context may be gone at exit.
CTextureManager& CTextureManager::instance() {
    static CTextureManager* manager = new CTextureManager();
    return *manager;
}

CTextureManager::~CTextureManager() {
    for (materials::CTexture* texture : textures) delete texture;
}

void CTextureManager::setPath(const std::string& value) {
    path = value;
    for (materials::CTexture* texture : textures)
        texture->setLabel(labelFor(texture->getFileName()));
    indexLabels();
}

// Should two textures ever share a label, the one made first keeps answering to it.
void CTextureManager::indexLabels() {
    byLabel.clear();
    for (materials::CTexture* texture : textures) byLabel.emplace(texture->getLabel(), texture);
}

unsigned CTextureManager::addTexture(const std::string& fileName) {
    return getTexture(fileName)->getGlName();
}

materials::CTexture* CTextureManager::getTexture(const std::string& fileName) {
    ZV_LOG(LOG_INFO, "Adding Texture: %s to Path: %s", fileName.c_str(), path.c_str());
    std::string relative = labelFor(fileName);
    auto known = byLabel.find(relative);
    if (known != byLabel.end()) return known->second;
    auto* texture = new materials::CTextureDevIL();
    texture->load(fileName);
    texture->setLabel(relative);
    textures.push_back(texture);
    byLabel.emplace(relative, texture);
    return texture;
}

std::string CTextureManager::labelFor(const std::string& fileName) const {
    // Taken in its plain form: a name outside the path is kept whole as its label, so without it
    // one file could become two textures.
    return filenames::getRelativePath(path, filenames::plainName(fileName));
}

materials::CTexture* CTextureManager::getByGlName(unsigned name) const {
    for (materials::CTexture* texture : textures)
        if (texture->getGlName() == name) return texture;
    return nullptr;
}

}  // namespace zelvanor
