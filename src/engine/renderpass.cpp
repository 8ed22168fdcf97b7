#include "engine/renderpass.h"

#include "camera/ccameraexplore.h"
#include "camera/ccamerafly.h"
#include "engine/logger.h"
#include "engine/scanint.h"
#include "engine/sectionvalues.h"
#include "engine/textreader.h"
#include "loader/model3ds.h"
#include "mendral/filenames.h"
#include "scene/ceditormodel.h"

namespace zelvanor {

using sectionvalues::scanWord;
using sectionvalues::valueOf;

namespace {

// A path written on Windows opens here; an absolute one is taken as it is.
std::string resolveDirectory(const std::string& folder, const std::string& value) {
    std::string native = filenames::toNativeSeparators(value);
    if (!native.empty() && native.front() == '/') return native;
    return folder + "/" + native;
}

}  // namespace

RenderPass::RenderPass() {
    for (auto& target : targets) target = std::make_unique<RenderTargetTexture>();
    reset();
}

RenderPass::~RenderPass() = default;

void RenderPass::releaseFramebuffer() {
    objects.reset();
}

void RenderPass::reset() {
    setModel(nullptr);
    camera = std::make_unique<CCameraExplore>();
    projection = std::make_unique<CProjection>();
    cameraAttachment = 0;
    clearColour = true;
    clearDepth = true;
    targetFormat = kRgba;
    targetSize = kDefaultTargetSize;
    targetCount = 0;
    useTargets = false;
}

void RenderPass::setModel(CEditorModel* value) {
    if (ownedModel && ownedModel.get() != value) ownedModel.reset();
    model = value;
}

RenderTargetTexture* RenderPass::getTarget(int index) const {
    if (index < 0 || index >= kMaxTargets) return nullptr;
    return targets[static_cast<std::size_t>(index)].get();
}

void RenderPass::setTargetCount(int count) {
    if (count > kMaxTargets) {
        ZV_LOG(LOG_WARN, "Render target count %d clamped to %d", count, kMaxTargets);
        count = kMaxTargets;
    } else if (count < 0) {
        ZV_LOG(LOG_WARN, "Render target count %d taken as 0", count);
        count = 0;
    }
    targetCount = count;
}

void RenderPass::setup() {
    targetsWanted = true;
}

void RenderPass::setTargetSize(int size) {
    targetSize = size;
    setup();
}

bool RenderPass::loadModel(const std::string& name, const std::string& directory) {
    setModel(nullptr);
    if (filenames::getExtensionLower(name) != "3ds") {
        if (!name.empty())
            ZV_LOG(LOG_WARN, "Pass model %s is no 3DS file; the pass has no model", name.c_str());
        return false;
    }
    ownedModel.reset(load3ds(directory, name));
    model = ownedModel.get();
    return model != nullptr;
}

bool RenderPass::read(TextReader& in, const std::string& folder) {
    reset();
    std::string name;
    std::string line;
    bool complete = false;
    bool inputLeft = true;
    while (inputLeft && in.next(line)) {
        if (line == "END PASS") {
            complete = true;
            break;
        }
        inputLeft = readLine(in, line, folder, name);
    }
    // A nested reader that met the end has reported it already.
    if (!complete && inputLeft) in.reportTruncation("PASS");
    if (targetCount > 0) useTargets = true;
    setup();
    return complete;
}

bool RenderPass::readLine(TextReader& in, const std::string& line, const std::string& folder,
                          std::string& name) {
    const std::string key = TextReader::keyOf(line);
    if (key == "\tMODEL NAME") {
        scanWord(valueOf(line), name);
    } else if (key == "\tMODEL PATH") {
        std::string path;
        if (scanWord(valueOf(line), path)) loadModel(name, resolveDirectory(folder, path));
    } else if (key == "\tRT SIZE") {
        scanInt(valueOf(line), targetSize);
    } else if (key == "\tNUM RT") {
        int count = 0;
        if (scanInt(valueOf(line), count)) setTargetCount(count);
    } else if (line == "\tMATERIAL MAP") {
        return readMaterialMap(in);
    } else if (line == "CAMERA FLY" || line == "CAMERA EXPLORE" || line == "CAMERA") {
        return readCamera(in, line);
    }
    return true;
}

bool RenderPass::readMaterialMap(TextReader& in) {
    std::string line;
    int index = 0;
    while (in.next(line)) {
        if (line == "\tEND MATERIAL MAP") return true;
        storeMapLine(line, index++);
    }
    in.reportTruncation("MATERIAL MAP");
    return false;
}

// Line n is entry n whatever model material it names; an unreadable line still takes its
// number, so that the entries after it keep theirs. A line past the model's materials maps none
// of them, and is not kept: the pass writes no line for it, yet the project would still list its
// library as used, so the file would not read back as it was.
void RenderPass::storeMapLine(const std::string& line, int index) {
    std::size_t arrow = line.size() > 1 ? line.find('>', 1) : std::string::npos;
    std::size_t colon = arrow == std::string::npos ? arrow : line.find(':', arrow + 1);
    if (colon == std::string::npos) {
        ZV_LOG(LOG_WARN, "Unreadable material map line: %s", line.c_str());
        return;
    }
    std::string library = line.substr(arrow + 1, colon - arrow - 1);
    if (!model || library.empty()) return;
    if (index >= model->getNumMaterials()) {
        ZV_LOG(LOG_WARN, "Material map line %d past the model's %d materials skipped: %s", index,
               model->getNumMaterials(), line.c_str());
        return;
    }
    // The line is written back under the model's own material name, which may be longer than
    // the name it was read with; an entry whose line would be cut short on reading is refused
    // rather than read back as another material.
    std::string material = sectionvalues::withoutTrailingReturns(line.substr(colon + 1));
    if (mapLine(index, library, material).size() > TextReader::kMaxLine) {
        ZV_LOG(LOG_WARN, "Material map line %d too long to write back skipped: %s", index,
               line.c_str());
        return;
    }
    model->getMaterialMap()[index] = {library, material};
}

bool RenderPass::readCamera(TextReader& in, const std::string& keyword) {
    if (keyword == "CAMERA FLY")
        camera = std::make_unique<CCameraFly>();
    else if (keyword == "CAMERA EXPLORE")
        camera = std::make_unique<CCameraExplore>();
    else
        camera = std::make_unique<CCamera>();
    camera->read(in);
    return !in.atEnd();
}

void RenderPass::write(std::ostream& out, const std::string& folder) const {
    out << "\tMODEL NAME=" << (model ? model->getModelName() : std::string()) << '\n';
    out << "\tMODEL PATH=" << modelPathFor(folder) << '\n';
    out << "\tRT SIZE=" << targetSize << '\n';
    out << "\tNUM RT=" << targetCount << '\n';
    out << "\tCAMERA ATTACHMENT =" << cameraAttachment << '\n';
    writeMaterialMap(out);
    camera->write(out);
    out << "END PASS\n";
}

// The model's folder relative to the project folder; "./" for the project folder itself and for
// models that come from no file.
std::string RenderPass::modelPathFor(const std::string& folder) const {
    if (!model || model->getDirectory().empty()) return "./";
    std::string relative = filenames::getRelativePath(folder, model->getDirectory());
    return relative.empty() || relative == "." ? "./" : relative;
}

// Materials without an entry get an empty one, which reads back as no entry.
void RenderPass::writeMaterialMap(std::ostream& out) const {
    out << "\tMATERIAL MAP\n";
    if (model) {
        const CEditorModel::MaterialMap& map = model->getMaterialMap();
        for (int i = 0; i < model->getNumMaterials(); ++i) {
            auto entry = map.find(i);
            if (entry != map.end())
                out << mapLine(i, entry->second.first, entry->second.second) << '\n';
            else
                out << mapLine(i, "", "") << '\n';
        }
    }
    out << "\tEND MATERIAL MAP\n";
}

// The map line of the model's material i (a valid index).
std::string RenderPass::mapLine(int index, const std::string& library,
                                const std::string& material) const {
    const char* name = model->getMaterialName(index);
    return "\t\t" + std::string(name ? name : "") + "=>" + library + ":" + material;
}

}  // namespace zelvanor
