/*
 * Stores a model's materials in a list where a material's position is its id, so lookups by id are
 * direct and lookups by name search from the front.
 */
#include "scene/ceditormodel.h"

namespace zelvanor {

int CEditorModel::getNumMaterials() {
    return static_cast<int>(materials.size());
}

const char* CEditorModel::getMaterialName(int index) {
    materials::Material* material = getMaterial(index);
    return material ? material->getName().c_str() : "";
}

int CEditorModel::getMaterialIndex(const std::string& wanted) {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i]->getName() == wanted) return static_cast<int>(i);
    }
    return -1;
}

materials::Material* CEditorModel::getMaterial(int index) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) return nullptr;
    return materials[static_cast<std::size_t>(index)].get();
}

int CEditorModel::appendMaterial(const materials::Material& material) {
    // Names are not compared here; of two equal names, getMaterialIndex finds the earlier.
    materials.emplace_back(new materials::Material(material));
    return static_cast<int>(materials.size()) - 1;
}

}  // namespace zelvanor
