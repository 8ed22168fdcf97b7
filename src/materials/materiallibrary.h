#pragma once

#include <map>
#include <ostream>
#include <string>

namespace zelvanor {
class TextReader;

namespace materials {
class Material;

// A named set of materials, ordered by name; loaded from a ".spl" file or filled by its creator.
class MaterialLibrary {
public:
    MaterialLibrary() = default;
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;
    // Destroys the materials.
    ~MaterialLibrary();

    // Reads a ".spl" file; texture and shader names resolve against the file's folder. False,
    // with an ERROR line, when the file cannot be opened or is no material library.
    bool load(const std::string& path);
    // Writes the library as a ".spl" file; false when the file cannot be created.
    bool save(const std::string& path) const;

    // Takes ownership and stores the material under its name; a material of that name already
    // held is destroyed.
    void add(Material* material);
    // Null when the library holds no material of that name.
    Material* get(const std::string& materialName) const;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    const std::map<std::string, Material*>& getMaterials() const { return materials; }

    // Each material as "MATERIAL" followed by its block.
    void writeMaterials(std::ostream& out, const std::string& directory) const;
    // Material entries up to and including "END LIB"; the line before each block is not
    // inspected, so any line other than "END LIB" starts a material.
    void readMaterials(TextReader& in, const std::string& directory);

private:
    std::map<std::string, Material*> materials;
    std::string name;
};

}  // namespace materials
}  // namespace zelvanor
