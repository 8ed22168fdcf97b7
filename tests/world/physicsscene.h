#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/simpletransform.h"
#include "math/vec3.h"
#include "scene/sceneobject.h"
#include "world/bulletworld.h"

namespace zelvanor {
namespace world {
namespace test {

// A scene object with its triangles, kept alive as long as the world that references them.
struct Piece {
    scene::SceneObject object;
    render::AttributeList positions;
    render::IndexList indices;
};

// Small collision scenes built from quads, and the walking character on top of them.
class PhysicsScene {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // The horizontal square [x0, x1] x [z0, z1] at height y, zero thickness.
    Piece& addFloor(const std::string& name, float y, float x0, float x1, float z0, float z1);
    // The vertical square [x0, x1] x [y0, y1] across z, zero thickness.
    Piece& addWall(const std::string& name, float z, float x0, float x1, float y0, float y1);
    // The vertical quad from (ax, az) to (bx, bz), from y0 up to y1.
    Piece& addPanel(const std::string& name, float ax, float az, float bx, float bz, float y0,
                    float y1);
    // A closed box [x0, x1] x [y0, y1] x [z0, z1]: its four sides and its top.
    void addBox(const std::string& name, const math::Vec3& low, const math::Vec3& high);

    // A world over the pieces (bounds: their box) with the character "MainCamera" of the
    // viewer's size and mass placed at start.
    void createWorld(const math::Vec3& start);
    void run(int steps);
    math::Vec3 position() { return character.getTransform()->getTranslation(); }

    BulletWorld world;
    scene::SceneObject character;
    std::vector<std::unique_ptr<Piece>> pieces;

private:
    Piece& addPiece(const std::string& name, std::vector<math::Vec3> corners);
};

}  // namespace test
}  // namespace world
}  // namespace zelvanor
