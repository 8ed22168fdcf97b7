#include "mendral/ctexturemanager.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/logger.h"
#include "materials/ctexturedevil.h"
#include "mendral/embeddedimages.h"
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
    const materials::CTexture* texture = getTexture(fileName);
    return texture->isLoaded() ? texture->getId() : 0;
}

materials::CTexture* CTextureManager::getTexture(const std::string& fileName) {
    ZV_LOG(LOG_INFO, "Adding Texture: %s to Path: %s", fileName.c_str(), path.c_str());
    std::string label = labelFor(fileName);
    auto known = byLabel.find(label);
    if (known != byLabel.end()) return known->second;
    const std::string file = locate(fileName);
    if (!file.empty() && file != fileName) {
        label = labelFor(file);
        known = byLabel.find(label);
        if (known != byLabel.end()) return known->second;
    }
    auto* texture = new materials::CTextureDevIL();
    if (file.empty()) {
        texture->setFileName(fileName);
    } else {
        texture->load(file);
    }
    texture->setLabel(label);
    textures.push_back(texture);
    texture->setId(static_cast<unsigned>(textures.size()));
    byLabel.emplace(label, texture);
    return texture;
}

// The file to load for the name: itself, or a file whose name differs only in letter case (as
// names written on Windows may). Empty for a missing normal-map companion, which is not loaded:
// many textures have none.
std::string CTextureManager::locate(const std::string& fileName) const {
    std::error_code code;
    if (std::filesystem::exists(filenames::toNativeSeparators(fileName), code)) return fileName;
    std::string found = filenames::findIgnoringCase(fileName);
    if (!found.empty()) {
        ZV_LOG(LOG_WARN, "Texture %s found as %s: the letter case differs", fileName.c_str(),
               found.c_str());
        return found;
    }
    if (filenames::isNormalMapCompanion(fileName)) {
        ZV_LOG(LOG_INFO, "No normal map %s", fileName.c_str());
        return "";
    }
    return fileName;
}

std::string CTextureManager::labelFor(const std::string& fileName) const {
    // Taken in its plain form: a name outside the path is kept whole as its label, so without it
    // one file could become two textures.
    return filenames::getRelativePath(path, filenames::plainName(fileName));
}

materials::CTexture* CTextureManager::getById(unsigned id) const {
    if (id != 0) return id <= textures.size() ? textures[id - 1] : nullptr;
    for (materials::CTexture* texture : textures)
        if (!texture->isLoaded()) return texture;
    return nullptr;
}

}  // namespace zelvanor

namespace zelvanor {

std::vector<std::string> CTextureManager::missingFiles() const {
    std::vector<std::string> missing;
    for (const materials::CTexture* texture : textures) {
        if (EmbeddedImages::instance().find(texture->getFileName())) continue;
        // Read as the loader reads it: a scene file may name it the Windows way.
        if (!std::ifstream(filenames::plainName(texture->getFileName()), std::ios::binary))
            missing.push_back(texture->getLabel());
    }
    return missing;
}

}  // namespace zelvanor
