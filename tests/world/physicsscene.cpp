/*
 * Builds small collision scenes for the tests from quads of two triangles and puts the walking
 * character into them. The add functions only collect pieces; createWorld then measures them,
 * creates the world with that box, adds each piece as a body and the character last. After that,
 * run advances the world.
 */
#include "world/physicsscene.h"

#include <algorithm>

namespace zelvanor {
namespace world {
namespace test {

// The corners have to go round the quad in order, since the triangles 0-1-2 and 0-2-3 share the
// diagonal from corner 0 to corner 2. Each piece is allocated on its own, so the returned
// reference stays valid when the vector grows.
Piece& PhysicsScene::addPiece(const std::string& name, std::vector<math::Vec3> corners) {
    pieces.push_back(std::make_unique<Piece>());
    Piece& piece = *pieces.back();
    piece.object.setName(name);
    piece.object.setTransform(new math::SimpleTransform());
    piece.positions = std::move(corners);
    piece.indices = {0, 1, 2, 0, 2, 3};
    return piece;
}

Piece& PhysicsScene::addFloor(const std::string& name, float y, float x0, float x1, float z0,
                              float z1) {
    return addPiece(name, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
}

Piece& PhysicsScene::addWall(const std::string& name, float z, float x0, float x1, float y0,
                             float y1) {
    return addPiece(name, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

// The two ends are free points in the x-z plane, so unlike addWall this can face any way,
// including along z.
Piece& PhysicsScene::addPanel(const std::string& name, float ax, float az, float bx, float bz,
                              float y0, float y1) {
    return addPiece(name, {{ax, y0, az}, {bx, y0, bz}, {bx, y1, bz}, {ax, y1, az}});
}

// The sides run round the box, each starting at the corner where the one before ended. There is no
// bottom face. Each face is a piece of its own, named after the box with a suffix.
void PhysicsScene::addBox(const std::string& name, const math::Vec3& low, const math::Vec3& high) {
    addPanel(name + "-south", low.x, low.z, high.x, low.z, low.y, high.y);
    addPanel(name + "-east", high.x, low.z, high.x, high.z, low.y, high.y);
    addPanel(name + "-north", high.x, high.z, low.x, high.z, low.y, high.y);
    addPanel(name + "-west", low.x, high.z, low.x, low.z, low.y, high.y);
    addFloor(name + "-top", high.y, low.x, high.x, low.z, high.z);
}

void PhysicsScene::createWorld(const math::Vec3& start) {
    // The bounds start inverted so that the first vertex sets both. At least one piece is needed,
    // or they stay inverted. A single floor gives a box with no height, since its min.y and max.y
    // are equal.
    math::Vec3 min(1e9f, 1e9f, 1e9f);
    math::Vec3 max(-1e9f, -1e9f, -1e9f);
    for (const auto& piece : pieces) {
        for (const math::Vec3& p : piece->positions) {
            min.set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max.set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
    world.createWorld(min, max);
    for (const auto& piece : pieces) {
        // The lists are passed from the pieces themselves, which live in this object next to the
        // world; they should not be changed or dropped while it is in use.
        world.addMeshBody(&piece->object, piece->positions, piece->indices);
    }
    character.setName("MainCamera");
    character.setTransform(new math::SimpleTransform());
    // The place has to be set before addCharacter, since the character begins from its transform.
    character.getTransform()->setTranslation(start);
    world.addCharacter(80.0f, &character, "MainCamera", math::Vec3(0.3f, 1.1f, 0.5f));
}

void PhysicsScene::run(int steps) {
    for (int i = 0; i < steps; ++i) world.update();
}

}  // namespace test
}  // namespace world
}  // namespace zelvanor
