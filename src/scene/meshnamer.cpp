/*
 * Names meshes by redrawing from the generator until a number turns up that is not in the used
 * set.
 */
#include "scene/meshnamer.h"

namespace zelvanor {
namespace scene {
namespace {
constexpr std::size_t kGeneratorRange = 32768;
}

int MeshNamer::draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

std::string MeshNamer::next() {
    int number = overflow;
    // While this holds some 15-bit number is still free, so the loop can end.
    if (used.size() < kGeneratorRange) {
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
