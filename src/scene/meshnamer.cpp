/*
 * Draws numbers from a linear congruential generator, redraws those already used, and counts
 * upwards once the range is used up.
 */
#include "scene/meshnamer.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace zelvanor {
namespace scene {
namespace {
constexpr std::size_t kGeneratorRange = 32768;
}

std::uint32_t MeshNamer::clockSeed() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // strtoull would skip blanks and accept a sign, so the first character must be a digit.
    if (epoch && *epoch >= '0' && *epoch <= '9') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seconds = std::strtoull(epoch, &end, 10);
        if (*end == '\0' && errno == 0) return static_cast<std::uint32_t>(seconds);
    }
    return static_cast<std::uint32_t>(std::time(nullptr));
}

int MeshNamer::draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

std::string MeshNamer::next() {
    int number = overflow;
    if (used.size() < kGeneratorRange) {
        // The generator has full period modulo 2^32, so a free number turns up eventually.
        do {
            number = draw();
        } while (used.count(number));
    } else {
        ++overflow;
    }
    used.insert(number);
    return "oct" + std::to_string(number);
}

}  // namespace scene
}  // namespace zelvanor
