#pragma once

#include <string>
#include <vector>

#include "loader/load3ds.h"
#include "materials/renderstate.h"
#include "scene/ceditormodel.h"

namespace zelvanor {

// A stand-alone model read from a 3D Studio file, scaled into the box from -1 to 1 and drawn
// with immediate-mode triangles. Material 0 is always the default material.
class Model : public CEditorModel {
public:
    // Takes the objects and builds the materials of a parsed file.
    Model(Scene3ds&& scene, const std::string& directory, const std::string& fileName);

    void draw() override;
    int getNumObjects() override { return static_cast<int>(objects.size()); }
    // The Object3ds record; null out of range.
    void* getObjectAt(int index) override;
    // Null out of range.
    const char* getMaterialName(int index) override;
    // Material 0 for an index out of range.
    materials::Material* getMaterial(int index) override;
    int getNumFaces() override;
    int getNumVertices() override;
    int queryA(int) override { return 0; }
    int queryB(int) override { return 0; }
    // The totals for an index out of range.
    int getNumFacesOf(int index) override;
    int getNumVerticesOf(int index) override;

    const std::vector<Object3ds>& getObjects() const { return objects; }
    bool getUseDefaultMaterial() const { return useDefaultMaterial; }
    void setUseDefaultMaterial(bool value) { useDefaultMaterial = value; }

private:
    bool validObject(int index) const {
        return index >= 0 && index < static_cast<int>(objects.size());
    }
    // The material a face group is drawn with: through the pass's material map and the
    // libraries, or the model's own material when the map or the library does not know it.
    const materials::Material* drawingMaterial(int materialIndex);
    void drawObject(const Object3ds& object);

    bool useDefaultMaterial = false;
    // What this model last sent to the driver; captured at the first draw, when a context is sure
    // to be current.
    materials::RenderState stateCache;
    bool stateCaptured = false;
    std::vector<Object3ds> objects;
};

// Reads directory/fileName (fileName alone when directory is empty); null, with an ERROR line,
// when the file cannot be read or is malformed. The caller owns the model.
Model* load3ds(const std::string& directory, const std::string& fileName);

}  // namespace zelvanor
