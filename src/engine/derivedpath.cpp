/*
 * Names caches by appending a suffix to the source path and recognises them by that ending.
 */
#include "engine/derivedpath.h"

namespace zelvanor {

std::string derivedPath(const std::string& source, const std::string& suffix) {
    return source + suffix;
}

bool isDerivedPath(const std::string& path, const std::string& suffix) {
    // A path that is nothing but the suffix names no source and is refused.
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace zelvanor
