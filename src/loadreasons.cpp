/*
 * Picks out town files by the type FilePath gives them and shortens paths for display.
 */
#include "loadreasons.h"

#include "mendral/filepath.h"

namespace orvant {

bool isTownFile(const std::string& path) {
    const int type = zelvanor::FilePath(path).getType();
    return type == zelvanor::FilePath::TYPE_COLLADA || type == zelvanor::FilePath::TYPE_SCENE ||
           type == zelvanor::FilePath::TYPE_GLTF;
}

std::string shownName(const std::string& path, const std::string& folder) {
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // For folder "data/", "data/a/b.dae" gives "a/b.dae". The slash check keeps "database/b.dae"
    // from matching, so it gives "b.dae".
    if (!base.empty() && path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
        path[base.size()] == '/') {
        return path.substr(base.size() + 1);
    }
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace orvant
