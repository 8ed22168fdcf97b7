#pragma once

#include <LinearMath/btVector3.h>

#include <vector>

namespace zelvanor {
namespace world {

// What the walker's wheels are given: a force along a heading (radians about the vertical, 0
// along +z). A negative force moves the walker along the heading, a positive one against it.
struct WheelDrive {
    float force;
    float heading;
};

// Surfaces whose contact normal rises less than this are walls; the rest floors, slopes and the
// tops of steps, which the walker stands on.
constexpr float kWallNormalY = 0.7f;

// Against walls (contact normals pointing out of them towards the walker) the part of the drive
// that goes into them is taken away, so that the walker slides along them at a glancing angle and
// round a corner it clips, slower by that part; into a crease between walls, or head on, it
// stops. The result always drives forwards along its heading.
WheelDrive slideAlongWalls(const WheelDrive& drive, const std::vector<btVector3>& wallNormals);

}  // namespace world
}  // namespace zelvanor
