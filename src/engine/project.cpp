/*
 * Keeps the list of render passes with the active pass, the navigation camera, the lights and the
 * render state, and draws the passes in the order they were added. Giving a pass a model also
 * builds a material library for that pass, which the model's material map then points into.
 * Materials reach the passes' targets through this object, which registers itself with the library
 * manager when constructed.
 */
#include "engine/project.h"

#include <string>

#include "engine/logger.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "materials/rendertargets.h"
#include "materials/shaderprogram.h"
#include "scene/ceditormodel.h"

namespace zelvanor {

Project& Project::instance() {
    static Project* project = new Project();
    return *project;
}

Project::Project() : libraries(&materials::MaterialLibraryManager::instance()) {
    resetLights();
    // Materials name pass targets by label ("Pass #p: RT r"); they are found here.
    libraries->setRenderTargets(this);
}

void Project::resetLights() {
    lightPositions.fill(math::Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    lightPositions[0] = math::Vec4(-1.0f, 1.0f, 1.0f, 0.0f);
    lightSpotDirections.fill(math::Vec3(0.0f, 0.0f, -1.0f));
    lightWheres.fill(0);
}

void Project::clear() {
    passes.clear();
    libraries->clear();
    // The navigation camera may belong to a pass just destroyed, so the pointer is dropped here.
    setNavigation(nullptr, nullptr, nullptr);
    activePass = 0;
    setFile("", "");
    resetLights();
    defaultState = materials::RenderState();
    stateCache = materials::RenderState();
}

void Project::setNavigation(CCamera* camera, CProjection* projectionRecord, CSize* size) {
    navigationCamera = camera;
    projection = projectionRecord;
    windowSize = size;
}

CCamera* Project::addPass() {
    passes.push_back(std::make_unique<RenderPass>());
    // The new pass is the last one, so with two passes present it gets index 2. It becomes active
    // and its camera takes over navigation.
    setActivePass(getNumPasses() - 1);
    return passes.back()->getCamera();
}

RenderPass* Project::getPass(int index) const {
    if (index < 0 || index >= getNumPasses()) return nullptr;
    return passes[static_cast<std::size_t>(index)].get();
}

void Project::setActivePass(int index) {
    RenderPass* pass = getPass(index);
    // An unknown index changes nothing: the earlier pass and camera stay in use.
    if (!pass) {
        ZV_LOG(LOG_WARN, "No pass %d to activate", index);
        return;
    }
    activePass = index;
    navigationCamera = pass->getCamera();
}

void Project::setPassScene(int index, CEditorModel* model) {
    RenderPass* pass = getPass(index);
    if (!pass) {
        ZV_LOG(LOG_WARN, "No pass %d to take a model", index);
        return;
    }
    pass->setModel(model);
    // Entries from an earlier use of the model are cleared before the new library is built, or
    // those for indices without a material would survive.
    if (model) model->getMaterialMap().clear();
    attachModel(index, false);
    pass->setup();
    labelTargets(index);
}

void Project::attachModel(int index, bool keepMapEntries) {
    // The index must name an existing pass, as it is not checked here. A pass without a model is
    // left alone.
    CEditorModel* model = getPass(index)->getModel();
    if (!model) return;
    model->setMaterialLibraries(libraries);
    buildPassLibrary(index, keepMapEntries);
}

std::string Project::passLibraryName(int pass) {
    // The leading space is part of the name, so pass 2 has the library " Pass #2".
    return " Pass #" + std::to_string(pass);
}

// The library holds copies of the model's materials; entries the pass file gave are kept when
// asked, so that a pass read from a file keeps its own map.
void Project::buildPassLibrary(int index, bool keepMapEntries) {
    CEditorModel* model = getPass(index)->getModel();
    auto* library = new materials::MaterialLibrary();
    library->setName(passLibraryName(index));
    CEditorModel::MaterialMap& map = model->getMaterialMap();
    for (int i = 0; i < model->getNumMaterials(); ++i) {
        const materials::Material* material = model->getMaterial(i);
        if (!material) continue;
        library->add(new materials::Material(*material));
        // The map is keyed by the material's index in the model, so skipped null materials do not
        // shift the others. A kept entry may name another library, yet the copy is still added to
        // this one.
        if (!keepMapEntries || map.find(i) == map.end())
            map[i] = {library->getName(), material->getName()};
    }
    libraries->registerLibrary(library);
}

void Project::labelTargets(int index) {
    RenderPass* pass = getPass(index);
    // Every slot is labelled, including those beyond the pass's current target count, which
    // getRenderTarget refuses. The third target of pass 1 becomes "Pass #1: RT 2".
    for (int i = 0; i < RenderPass::kMaxTargets; ++i)
        pass->getTarget(i)->setLabel("Pass #" + std::to_string(index) + ": RT " +
                                     std::to_string(i));
}

materials::CTexture* Project::getRenderTarget(int pass, int target) const {
    RenderPass* found = getPass(pass);
    if (!found || target < 0 || target >= found->getTargetCount()) return nullptr;
    return found->getTarget(target);
}

void Project::renderPasses() {
    materials::useNone();
    // The state is brought to the defaults once per frame, before the first pass and not between
    // passes.
    stateCache.applyDifferences(defaultState);
    for (const auto& pass : passes) pass->render();
}

}  // namespace zelvanor
