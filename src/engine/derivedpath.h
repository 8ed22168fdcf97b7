#pragma once

#include <string>

namespace zelvanor {

// A cache derived from a data file sits beside it, named by the file's own name and a suffix of
// the cache's kind, so that loading a data folder can tell caches from the town's files.
std::string derivedPath(const std::string& source, const std::string& suffix);
// Whether path names a cache of that kind.
bool isDerivedPath(const std::string& path, const std::string& suffix);

}  // namespace zelvanor
