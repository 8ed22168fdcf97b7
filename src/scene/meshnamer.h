#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace zelvanor {
namespace scene {

// Hands out "oct%d" names for the meshes an octree creates. The numbers come from a seeded
// generator with 15-bit output, as the scene files of this format have always carried, but a
// number is never handed out twice: the scene file shares meshes of equal name, so a repeat
// would silently drop geometry. Once every 15-bit number is taken, numbers continue above them.
class MeshNamer {
public:
    explicit MeshNamer(std::uint32_t seed) : state(seed) {}
    // The calendar time in seconds, or SOURCE_DATE_EPOCH where that holds a time: the convention
    // by which a build tool run twice on the same inputs writes the same bytes.
    static std::uint32_t clockSeed();

    std::string next();

private:
    int draw();

    std::uint32_t state;
    std::unordered_set<int> used;
    int overflow = 32768;
};

}  // namespace scene
}  // namespace zelvanor
