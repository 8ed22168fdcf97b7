#include "world/wallslide.h"

#include <cmath>

namespace zelvanor {
namespace world {

namespace {

// Two walls met at once need a second pass: sliding off one can lead into the other.
constexpr int kPasses = 3;
constexpr float kInto = 1e-4f;
constexpr float kNoMove = 1e-3f;

bool levelNormal(const btVector3& normal, btVector3& level) {
    level = btVector3(normal.x(), 0.0f, normal.z());
    if (level.length2() < 1e-8f) return false;
    level.normalize();
    return true;
}

// Takes away the part of move that goes into any of the walls; false if nothing went into one.
bool slideOnce(btVector3& move, const std::vector<btVector3>& wallNormals) {
    bool slid = false;
    btVector3 level;
    for (const btVector3& normal : wallNormals) {
        if (!levelNormal(normal, level)) continue;
        const float into = move.dot(level);
        if (into >= -kInto) continue;
        move -= level * into;
        slid = true;
    }
    return slid;
}

bool intoAnyWall(const btVector3& move, const std::vector<btVector3>& wallNormals) {
    btVector3 level;
    for (const btVector3& normal : wallNormals) {
        if (levelNormal(normal, level) && move.dot(level) < -kNoMove) return true;
    }
    return false;
}

}  // namespace

WheelDrive slideAlongWalls(const WheelDrive& drive, const std::vector<btVector3>& wallNormals) {
    if (drive.force == 0.0f || wallNormals.empty()) return drive;
    const float along = drive.force < 0.0f ? 1.0f : -1.0f;
    btVector3 move(along * std::sin(drive.heading), 0.0f, along * std::cos(drive.heading));
    bool slid = false;
    for (int pass = 0; pass < kPasses && slideOnce(move, wallNormals); ++pass) slid = true;
    if (!slid) return drive;
    const float left = move.length();
    if (left < kNoMove || intoAnyWall(move, wallNormals)) return {0.0f, drive.heading};
    return {-std::fabs(drive.force) * left, std::atan2(move.x(), move.z())};
}

}  // namespace world
}  // namespace zelvanor
