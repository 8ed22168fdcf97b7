/*
 * Reads inputs into a scene, detaches geometry that the octree build would fail on, and writes the
 * scene to disk. loadInput can be called for several inputs on one scene; keepOutUnplaceable
 * belongs after the last load and before the build, and saveScene comes after both. Loading and
 * saving report a failure through the error string, which begins with the path and is set only
 * when they fail.
 */
#include "prepscene.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "loader/colladaloader.h"
#include "loader/gltfloader.h"
#include "materials/imaterialgroup.h"
#include "mendral/filepath.h"
#include "render/vertexdata.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace orvantprep {
namespace {

namespace fs = std::filesystem;

// The more exact causes are tested first, so that the message names them. A folder needs its own
// test because opening one for reading can succeed.
bool isReadableFile(const std::string& path, std::string& error) {
    std::error_code code;
    if (!fs::exists(path, code)) {
        error = path + ": no such file";
        return false;
    }
    if (fs::is_directory(path, code)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    if (!std::ifstream(path, std::ios::binary)) {
        error = path + ": cannot be opened for reading (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

LoadResult importCollada(zelvanor::scene::IScene& scene, const std::string& path,
                         std::string& error) {
    // The document library resolves a relative URI against its own notion of a base, not ours.
    std::string uri = zelvanor::FilePath(fs::absolute(path).string()).toUri();
    zelvanor::LoadResult imported = zelvanor::SceneFactory().load(&scene, uri);
    if (imported) return LoadResult::Loaded;
    error = path + ": import failed: " + imported.explanation();
    return LoadResult::Failed;
}

LoadResult importGltf(zelvanor::scene::IScene& scene, const std::string& path, std::string& error) {
    std::string reason;
    if (zelvanor::GltfLoader::load(&scene, path, &reason)) return LoadResult::Loaded;
    error = path + ": import failed: " + reason;
    return LoadResult::Failed;
}

LoadResult readSceneFile(zelvanor::scene::IScene& scene, const std::string& path,
                         std::string& error) {
    zelvanor::LoadResult read =
        zelvanor::CboLoader::load(&scene, zelvanor::FilePath(path).toNativePath());
    if (read) return LoadResult::Loaded;
    error = path + ": not a valid scene file: " + read.explanation();
    return LoadResult::Failed;
}

// The mode a newly created file gets under the current umask; a temporary file starts at 0600.
mode_t newFileMode() {
    // umask can be read only by setting it, so the old value is put back at once. With a mask of
    // 022 the result is 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A bare name such as town.cbo has an empty parent, meaning the current folder. Without the dot,
// saveScene would put its temporary file in the root folder.
std::string folderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Why the octree cannot place this object's geometry; empty when it can.
std::string unplaceableReason(zelvanor::scene::ISceneObject& object) {
    // The cast gives null both for an object without a renderable and for one whose renderable is
    // not a Mesh.
    auto* mesh = dynamic_cast<zelvanor::geometry::Mesh*>(object.getRenderable());
    if (!mesh) return "it has no mesh";
    const zelvanor::render::VertexData& vertices = *mesh->getVertexData();
    const std::size_t positions =
        vertices.getAttribute(zelvanor::render::ATTRIBUTE_POSITION).size();
    for (zelvanor::materials::IMaterialGroup* group : mesh->getMaterialGroups(-1)) {
        const zelvanor::render::IndexList& indices = group->getIndexData()->getIndexList();
        // For an empty list max_element returns the end, which must not be dereferenced.
        if (indices.empty()) continue;
        // If the highest index fits, all lower ones do too. With 100 positions, 99 passes and 100
        // is refused.
        const std::size_t highest = *std::max_element(indices.begin(), indices.end());
        if (highest >= positions) {
            return "material group " + group->getMaterialName() + " uses vertex " +
                   std::to_string(highest) + " of a mesh with " + std::to_string(positions) +
                   " vertices";
        }
        for (int number = 1; number < zelvanor::render::ATTRIBUTE_COUNT; ++number) {
            const std::size_t size = vertices.getAttribute(number).size();
            // An empty list means that the mesh lacks this attribute. One that is present must
            // reach the highest index used: for index 80, 81 elements are enough and 80 are not.
            if (size != 0 && size <= highest) {
                return "vertex attribute " + std::to_string(number) + " has " +
                       std::to_string(size) + " elements but material group " +
                       group->getMaterialName() + " uses vertex " + std::to_string(highest);
            }
        }
    }
    return "";
}

}  // namespace

LoadResult loadInput(zelvanor::scene::IScene& scene, const std::string& path, std::string& error) {
    const int type = zelvanor::FilePath(path).getType();
    // The kind is checked before the file itself, so a missing file of an unsupported kind is
    // Ignored, not Failed.
    if (type != zelvanor::FilePath::TYPE_COLLADA && type != zelvanor::FilePath::TYPE_SCENE &&
        type != zelvanor::FilePath::TYPE_GLTF) {
        return LoadResult::Ignored;
    }
    if (!isReadableFile(path, error)) return LoadResult::Failed;
    if (type == zelvanor::FilePath::TYPE_GLTF) return importGltf(scene, path, error);
    return type == zelvanor::FilePath::TYPE_COLLADA ? importCollada(scene, path, error)
                                                    : readSceneFile(scene, path, error);
}

bool saveScene(zelvanor::scene::IScene& scene, const std::string& path, std::string& error) {
    // Same folder, so the final rename stays on one file system and is atomic.
    std::string temporary = folderOf(path) + "/." + fs::path(path).filename().string() + ".XXXXXX";
    // mkstemp creates the file and overwrites the six X characters in place, so temporary holds
    // the real name from here on. For out/town.cbo the template is out/.town.cbo.XXXXXX.
    int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    // The rename carries the file's mode along, so without this the saved scene would be readable
    // by its owner only.
    fchmod(descriptor, newFileMode());
    close(descriptor);
    if (!zelvanor::CboLoader::save(&scene, temporary)) {
        std::remove(temporary.c_str());
        error = path + ": writing the scene failed";
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Built before the removal, which can change errno.
        error = path + ": cannot be replaced (" + std::strerror(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<KeptOut> keepOutUnplaceable(zelvanor::scene::IScene& scene) {
    std::vector<KeptOut> keptOut;
    // A copy: the scene reuses its answer list.
    const zelvanor::scene::IScene::ObjectList objects = *scene.getAllObjects();
    for (zelvanor::scene::ISceneObject* object : objects) {
        std::string reason = unplaceableReason(*object);
        if (reason.empty()) continue;
        keptOut.push_back({object->getName(), reason});
        // The scene still owns the geometry and releases it with the object.
        object->setRenderable(nullptr);
    }
    return keptOut;
}

}  // namespace orvantprep
