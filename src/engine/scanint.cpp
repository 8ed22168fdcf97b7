#include "engine/scanint.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zelvanor {

// strtol rather than sscanf: an out-of-range number is refused instead of being undefined.
bool scanInt(const std::string& text, int& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long found = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || found < INT_MIN || found > INT_MAX) return false;
    value = static_cast<int>(found);
    return true;
}

}  // namespace zelvanor
