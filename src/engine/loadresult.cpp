/*
 * Builds load failures and turns them into text: "bad tag" at 12 in a.cbo reads "a.cbo: bad tag at
 * byte offset 12".
 */
#include "engine/loadresult.h"

#include <utility>

namespace zelvanor {

LoadResult LoadResult::failure(std::string file, std::string reason) {
    LoadResult result;
    result.failed = true;
    result.fileName = std::move(file);
    result.why = std::move(reason);
    return result;
}

LoadResult LoadResult::failureAt(std::string file, std::size_t offset, std::string reason) {
    LoadResult result = failure(std::move(file), std::move(reason));
    // A flag of its own marks the offset as known, so a fault at byte 0 is still reported with its
    // place.
    result.offsetKnown = true;
    result.byteOffset = offset;
    return result;
}

std::string LoadResult::explanation() const {
    if (!offsetKnown) return why;
    return why + " at byte offset " + std::to_string(byteOffset);
}

std::string LoadResult::message() const {
    return failed ? fileName + ": " + explanation() : "";
}

}  // namespace zelvanor
