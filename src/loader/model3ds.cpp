/*
 * Turns a parsed 3D Studio scene into a drawable model and draws it through the installed device.
 * load3ds parses the file, and the constructor takes over its objects and converts its materials.
 * At each draw, every face group looks up its material through drawingMaterial, which prefers the
 * current material map to the model's own list, and is drawn between that material's applyFull and
 * undoFull.
 */
#include "loader/model3ds.h"

#include "loader/model3dsdevice.h"
#include "materials/material.h"
#include "materials/materiallibrarymanager.h"
#include "math/vec4.h"

namespace zelvanor {
namespace {

math::Vec4 toVec4(const std::array<float, 4>& c) {
    return math::Vec4(c[0], c[1], c[2], c[3]);
}

materials::Material toMaterial(const Material3ds& source) {
    materials::Material material;
    material.setName(source.name);
    materials::MaterialColor& color = material.getColor();
    color.setAmbient(toVec4(source.ambient));
    color.setDiffuse(toVec4(source.diffuse));
    color.setSpecular(toVec4(source.specular));
    color.setShininess(source.shininess);
    if (!source.textureFile.empty()) material.setTextureFile(0, source.textureFile);
    return material;
}

}  // namespace

Model::Model(Scene3ds&& scene, const std::string& directory, const std::string& fileName)
    : objects(std::move(scene.objects)) {
    setModelName(fileName);
    setDirectory(directory);
    // The initializer moved out just the objects, so the materials are still there to read. They
    // are appended in file order, which fixes their order in the model's list.
    for (const Material3ds& material : scene.materials) appendMaterial(toMaterial(material));
}

void Model::draw() {
    if (!stateCaptured) {
        stateCache.captureCurrent();
        stateCaptured = true;
    }
    // An index out of range, such as -1, means no selection, and the whole model is drawn.
    // Otherwise the selected object is drawn with faces and the others as points.
    if (!validObject(selectedObject)) {
        for (const Object3ds& object : objects) drawObject(object);
        return;
    }
    drawObject(objects[static_cast<std::size_t>(selectedObject)]);
    model3dsDevice().drawVerticesAsPoints(objects, selectedObject);
}

void Model::drawObject(const Object3ds& object) {
    for (const FaceGroup3ds& group : object.faceGroups) {
        // The pointer is kept for the whole group so that undoFull reaches the same material that
        // applyFull set up.
        const materials::Material* material = drawingMaterial(group.materialIndex);
        material->applyFull();
        stateCache.applyDifferences(material->getState());
        model3dsDevice().drawFaces(object, group);
        material->undoFull();
    }
}

void* Model::getObjectAt(int index) {
    return validObject(index) ? &objects[static_cast<std::size_t>(index)] : nullptr;
}

const char* Model::getMaterialName(int index) {
    if (index < 0 || index >= getNumMaterials()) return nullptr;
    return CEditorModel::getMaterialName(index);
}

materials::Material* Model::getMaterial(int index) {
    if (index < 0 || index >= getNumMaterials()) index = 0;
    return CEditorModel::getMaterial(index);
}

int Model::getNumFaces() {
    int total = 0;
    for (const Object3ds& object : objects) total += object.faceCount();
    return total;
}

int Model::getNumVertices() {
    int total = 0;
    for (const Object3ds& object : objects) total += object.vertexCount();
    return total;
}

// With two objects of 10 and 20 faces, index 1 gives 20, while -1 or 2 gives the total of 30.
int Model::getNumFacesOf(int index) {
    return validObject(index) ? objects[static_cast<std::size_t>(index)].faceCount()
                              : getNumFaces();
}

int Model::getNumVerticesOf(int index) {
    return validObject(index) ? objects[static_cast<std::size_t>(index)].vertexCount()
                              : getNumVertices();
}

// The default-material switch and index -1 bypass the map. If the map sends 4 to a library that
// returns null, the model's own material 4 is used, or material 0 when 4 is out of range.
const materials::Material* Model::drawingMaterial(int materialIndex) {
    if (useDefaultMaterial || materialIndex == -1) return getMaterial(0);
    auto entry = materialMap.find(materialIndex);
    if (entry != materialMap.end() && materialLibraries) {
        const materials::Material* mapped =
            materialLibraries->getMaterial(entry->second.first, entry->second.second);
        if (mapped) return mapped;
    }
    return getMaterial(materialIndex);
}

Model* load3ds(const std::string& directory, const std::string& fileName) {
    std::unique_ptr<Scene3ds> scene = read3ds(directory, fileName);
    if (!scene) return nullptr;
    return new Model(std::move(*scene), directory, fileName);
}

}  // namespace zelvanor
