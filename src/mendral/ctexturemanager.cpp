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
        texture->setLabel(filenames::getRelativePath(path, texture->getFileName()));
}

unsigned CTextureManager::addTexture(const std::string& fileName) {
    return getTexture(fileName)->getGlName();
}

materials::CTexture* CTextureManager::getTexture(const std::string& fileName) {
    ZV_LOG(LOG_INFO, "Adding Texture: %s to Path: %s", fileName.c_str(), path.c_str());
    std::string relative = filenames::getRelativePath(path, fileName);
    for (materials::CTexture* texture : textures)
        if (texture->getLabel() == relative) return texture;
    auto* texture = new materials::CTextureDevIL();
    texture->load(fileName);
    texture->setLabel(relative);
    textures.push_back(texture);
    return texture;
}

materials::CTexture* CTextureManager::getByGlName(unsigned name) const {
    for (materials::CTexture* texture : textures)
        if (texture->getGlName() == name) return texture;
    return nullptr;
}

}  // namespace zelvanor
