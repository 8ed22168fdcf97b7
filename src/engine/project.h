#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "engine/renderpass.h"
#include "materials/renderstate.h"
#include "materials/rendertargets.h"
#include "math/vec3.h"
#include "math/vec4.h"

namespace zelvanor {

class CEditorModel;
class TextReader;

namespace materials {
class CTexture;
class MaterialLibraryManager;
}  // namespace materials

// What is drawn and how: the render passes in drawing order, the navigation camera, a table of
// eight light settings and the material libraries; saved to and read from the project file.
class Project : public materials::IRenderTargets {
public:
    static constexpr int kLights = 8;

    // Created on first use and never torn down, as the OpenGL context may be gone at exit.
    static Project& instance();

    // Pointers the shell keeps; not owned.
    void setNavigation(CCamera* camera, CProjection* projectionRecord, CSize* size);
    // Appends a default pass and makes it active; returns its camera.
    CCamera* addPass();
    // Makes the model (not owned) the model of the pass, gives it the libraries, builds its
    // material map and pass library, sets its targets up and labels them.
    void setPassScene(int index, CEditorModel* model);
    void setActivePass(int index);
    // Shaders off, the default blend and fog state, then every pass in order.
    void renderPasses();

    // Reads folder/fileName, appending its passes. False, with an ERROR line, when the file
    // cannot be opened or ends inside a section.
    bool load(const std::string& folderName, const std::string& name);
    // Writes the project file at folder/fileName; false when it cannot be written.
    bool save() const;
    void write(std::ostream& out) const;
    // Where save() writes.
    void setFile(const std::string& folderName, const std::string& name);
    // Back to the state of first use: no pass, no navigation, the default lights and no library
    // in the library manager, so that one file read cannot shape the next. Nothing may still point
    // at the passes, their cameras or the libraries' materials.
    void clear();

    int getNumPasses() const { return static_cast<int>(passes.size()); }
    // Null out of range.
    RenderPass* getPass(int index) const;
    int getActivePass() const { return activePass; }
    CCamera* getNavigationCamera() const { return navigationCamera; }
    CProjection* getProjection() const { return projection; }
    CSize* getWindowSize() const { return windowSize; }
    const std::string& getFolder() const { return folder; }
    const std::string& getFileName() const { return fileName; }
    materials::MaterialLibraryManager* getLibraries() const { return libraries; }
    materials::RenderState& getDefaultState() { return defaultState; }

    // Light tables; the index must be 0..kLights-1.
    math::Vec4& lightPosition(int light) { return lightPositions[static_cast<std::size_t>(light)]; }
    math::Vec3& lightSpotDirection(int light) {
        return lightSpotDirections[static_cast<std::size_t>(light)];
    }
    int& lightWhere(int light) { return lightWheres[static_cast<std::size_t>(light)]; }

    // Colour target of a pass that has it set up; null otherwise.
    materials::CTexture* getRenderTarget(int pass, int target) const override;
    // The name of the library the project keeps for the materials of pass n.
    static std::string passLibraryName(int pass);

private:
    Project();

    void resetLights();
    void attachModel(int index, bool keepMapEntries);
    void buildPassLibrary(int index, bool keepMapEntries);
    void labelTargets(int index);

    void writeLights(std::ostream& out) const;
    void writePasses(std::ostream& out) const;
    void writeInlineLibraries(std::ostream& out) const;
    void writeUsedLibraries(std::ostream& out) const;

    bool readLights(TextReader& in);
    bool readLight(TextReader& in, int light);
    bool readPasses(TextReader& in);
    bool readInlineLibraries(TextReader& in);
    bool readInlineLibrary(TextReader& in, const std::string& nameLine);
    bool readUsedLibraries(TextReader& in);

    std::array<math::Vec4, kLights> lightPositions;
    std::array<math::Vec3, kLights> lightSpotDirections;
    std::array<int, kLights> lightWheres{};
    CCamera* navigationCamera = nullptr;
    int activePass = 0;
    CProjection* projection = nullptr;
    CSize* windowSize = nullptr;
    std::vector<std::unique_ptr<RenderPass>> passes;
    std::string folder;
    std::string fileName;
    materials::MaterialLibraryManager* libraries;
    materials::RenderState defaultState;
    materials::RenderState stateCache;
};

}  // namespace zelvanor
