/*
 * Reads and writes a library of materials as text and owns the materials it holds. load checks the
 * header line, takes the library's name from it and leaves the rest of the stream to
 * readMaterials, which hands each finished material to add; save writes the same layout back.
 */
#include "materials/materiallibrary.h"

#include <fstream>

#include "engine/logger.h"
#include "engine/textreader.h"
#include "materials/material.h"
#include "mendral/filenames.h"

namespace zelvanor {
namespace materials {
namespace {

const char kHeader[] = "MATERIAL LIB=";
// One past the 13 characters of kHeader, to skip the space that save writes: "MATERIAL LIB= town"
// gives "town", and a line of 14 characters or fewer gives an empty name.
const std::size_t kNameStart = 14;
const std::size_t kMaxNameLength = 100;

}  // namespace

MaterialLibrary::~MaterialLibrary() {
    for (auto& entry : materials) delete entry.second;
}

bool MaterialLibrary::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        ZV_LOG(LOG_ERROR, "Cannot open material library: %s", path.c_str());
        return false;
    }
    TextReader in(file, path);
    std::string line;
    if (!in.next(line)) {
        in.reportTruncation("LIB");
        return false;
    }
    if (line.compare(0, sizeof kHeader - 1, kHeader) != 0) {
        ZV_LOG(LOG_ERROR, "Not a material library: %s", path.c_str());
        return false;
    }
    name = line.size() > kNameStart ? line.substr(kNameStart, kMaxNameLength) : std::string();
    // A file that ends early still counts as loaded: the materials read up to then stay in the
    // library.
    readMaterials(in, filenames::getDirectory(path));
    return true;
}

bool MaterialLibrary::save(const std::string& path) const {
    std::ofstream file(path);
    if (!file) {
        ZV_LOG(LOG_ERROR, "Cannot create material library: %s", path.c_str());
        return false;
    }
    file << "MATERIAL LIB= " << name << '\n';
    writeMaterials(file, filenames::getDirectory(path));
    file << "END LIB\n";
    return static_cast<bool>(file);
}

void MaterialLibrary::add(Material* material) {
    // A new name creates a null slot, and deleting null does nothing. Adding the very material
    // already held must not delete it, or the map would keep a dangling pointer.
    Material*& slot = materials[material->getName()];
    if (slot != material) delete slot;
    slot = material;
}

Material* MaterialLibrary::get(const std::string& materialName) const {
    auto found = materials.find(materialName);
    return found == materials.end() ? nullptr : found->second;
}

void MaterialLibrary::writeMaterials(std::ostream& out, const std::string& directory) const {
    for (const auto& entry : materials) {
        out << "MATERIAL\n";
        entry.second->write(out, directory);
    }
}

void MaterialLibrary::readMaterials(TextReader& in, const std::string& directory) {
    std::string line;
    while (in.next(line)) {
        if (line == "END LIB") return;
        auto* material = new Material();
        material->read(in, directory);
        add(material);
        // Leaves without the LIB truncation report below.
        if (in.atEnd()) return;
    }
    in.reportTruncation("LIB");
}

}  // namespace materials
}  // namespace zelvanor
