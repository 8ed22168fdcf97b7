#include <fstream>
#include <sstream>

#include "engine/project.h"
#include "engine/renderpass.h"
#include "engine/textreader.h"
#include "pass_model.h"
#include "scene/ceditormodel.h"
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

using zelvanor::Project;
using zelvanor::RenderPass;

std::string written(const RenderPass& pass, const std::string& folder) {
    std::ostringstream out;
    pass.write(out, folder);
    return out.str();
}

// A pass over the model with two targets, a fly camera and a map entry into a file library.
void makeRichPass(RenderPass& pass, const std::string& folder) {
    std::istringstream camera("CAMERA FLY\nEND CAMERA FLY\nEND PASS\n");
    zelvanor::TextReader reader(camera, "seed.pass");
    pass.read(reader, folder);
    pass.loadModel(kPassModel, folder);
    pass.setTargetCount(2);
    pass.setUseTargets(true);
    pass.setTargetSize(256);
    pass.getModel()->getMaterialMap()[1] = {"town", "Granite"};
}

void writePasses(const std::string& seeds, const std::string& folder) {
    RenderPass plain;
    writeSeed(seeds, "pass", "window", written(plain, folder));
    RenderPass rich;
    makeRichPass(rich, folder);
    writeSeed(seeds, "pass", "model_targets_fly", written(rich, folder));
}

std::string savedText(const std::string& folder) {
    Project& project = Project::instance();
    project.setFile(folder, "seed.project");
    project.save();
    std::ifstream in(folder + "/seed.project", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pass over the model keeps its own library " Pass #1" inline and names the file library
// "town" in its map; the first pass draws nothing to the window.
void writeProjects(const std::string& seeds, const std::string& folder) {
    Project& project = Project::instance();
    project.clear();
    project.addPass();
    writeSeed(seeds, "project", "one_empty_pass", savedText(folder));

    project.addPass();
    RenderPass* pass = project.getPass(1);
    makeRichPass(*pass, folder);
    project.setPassScene(1, pass->getModel());
    pass->getModel()->getMaterialMap()[0] = {"town", "Granite"};
    project.lightPosition(3).set(1.5f, 2.25f, -3.0f, 1.0f);
    project.lightSpotDirection(3).set(0.0f, -1.0f, 0.0f);
    project.lightWhere(3) = 2;
    writeSeed(seeds, "project", "model_pass_and_libraries", savedText(folder));
    project.clear();
}

}  // namespace

void writeProjectSeeds(const std::string& folder) {
    writePasses(folder, modelFolder());
    writeProjects(folder, modelFolder());
}

}  // namespace orvant::fuzz
