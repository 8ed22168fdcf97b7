#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "materials/material.h"

namespace zelvanor {
namespace materials {
class MaterialLibraryManager;
}

// The model a render pass draws: the octree scene or a 3DS model. Holds the model's own
// materials, whose positions are the material ids of its groups, and the pass's material map
// from those ids to (library, material name).
class CEditorModel {
public:
    using MaterialMap = std::map<int, std::pair<std::string, std::string>>;

    CEditorModel() = default;
    CEditorModel(const CEditorModel&) = delete;
    CEditorModel& operator=(const CEditorModel&) = delete;

    virtual void draw() = 0;
    virtual int getNumObjects() = 0;
    virtual void* getObjectAt(int index) = 0;
    virtual int getNumMaterials();
    // The index must be valid.
    virtual const char* getMaterialName(int index);
    // Position of the first material of that exact name, -1 when none.
    virtual int getMaterialIndex(const std::string& name);
    // The stored material itself; null for an index out of range.
    virtual materials::Material* getMaterial(int index);
    virtual int getNumFaces() = 0;
    virtual int getNumVertices() = 0;
    virtual int queryA(int index) = 0;
    virtual int queryB(int index) = 0;
    virtual int getNumFacesOf(int index) = 0;
    virtual int getNumVerticesOf(int index) = 0;
    virtual ~CEditorModel() = default;

    MaterialMap& getMaterialMap() { return materialMap; }
    void setMaterialLibraries(materials::MaterialLibraryManager* manager) {
        materialLibraries = manager;
    }
    materials::MaterialLibraryManager* getMaterialLibraries() { return materialLibraries; }
    int getSelectedObject() const { return selectedObject; }
    void setSelectedObject(int index) { selectedObject = index; }
    const std::string& getModelName() const { return name; }
    void setModelName(const std::string& value) { name = value.substr(0, kTextLimit); }
    const std::string& getDirectory() const { return directory; }
    void setDirectory(const std::string& value) { directory = value.substr(0, kTextLimit); }

protected:
    static constexpr std::size_t kTextLimit = 255;

    // Appends a copy and returns its position.
    int appendMaterial(const materials::Material& material);

    int selectedObject = -1;
    std::string name;
    std::string directory;
    MaterialMap materialMap;
    // Owned copies; held by pointer so that pointers handed out survive later additions.
    std::vector<std::unique_ptr<materials::Material>> materials;
    materials::MaterialLibraryManager* materialLibraries = nullptr;
};

}  // namespace zelvanor
