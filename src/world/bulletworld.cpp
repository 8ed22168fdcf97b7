/*
 * Turns scene geometry into Bullet bodies and moves the walking character among them one fixed
 * step at a time. The simulation object owns the world, the bodies and the tree caches, while the
 * controls, the scene pointer and the list of source files are kept here. setScene and
 * addSourceFile supply the input, and build makes a new simulation from it and fills it object by
 * object. From then on setControls stores values, and update applies them to the vehicle, steps
 * the world and notes the result.
 */
#include "world/bulletworld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/logger.h"
#include "geometry/boundingbox.h"
#include "materials/imaterialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"
#include "world/bulletsimulation.h"
#include "world/wallslide.h"

namespace zelvanor {
namespace world {

namespace {

// Given to Bullet as both the elapsed time and the substep length, so one update advances the
// world by one step however long the frame took: 30 calls simulate half a second.
constexpr float kTimeStep = 1.0f / 60.0f;
// Walking speed at which the rear wheels stop driving and brake instead.
constexpr float kSpeedLimit = 8.0f;
constexpr float kLimiterBrake = 50.0f;
// Below this speed a braked walker on the ground is held in place.
constexpr float kParkingSpeed = 0.3f;
const int kDrivenWheels[] = {2, 3};
// All four wheels get the same angle, so the character moves off in their direction instead of
// turning as a car steered by its front wheels would.
const int kSteeringOrder[] = {2, 3, 0, 1};

}  // namespace

BulletWorld::BulletWorld() : scene(nullptr), engineForce(0.0f), brake(0.0f), steering(0.0f) {}

BulletWorld::~BulletWorld() = default;

void BulletWorld::setScene(scene::IScene* newScene) {
    scene = newScene;
    // The listed objects belong to the scene before, so addSourceFile has to follow setScene. The
    // running simulation stays as it is until the next build.
    sources.clear();
}

void BulletWorld::addSourceFile(const std::string& path,
                                const std::vector<scene::ISceneObject*>& objects) {
    if (!objects.empty()) sources.push_back({path, objects});
}

void BulletWorld::replaceSourceObject(scene::ISceneObject* whole,
                                      const std::vector<scene::ISceneObject*>& pieces) {
    for (SourceFile& source : sources) {
        auto found = std::find(source.objects.begin(), source.objects.end(), whole);
        if (found == source.objects.end()) continue;
        // The pieces go in where the whole was: {a, whole, b} with pieces p and q becomes {a, p,
        // q, b}. Inserting at the iterator erase returns matters, as the old one is no longer
        // valid.
        found = source.objects.erase(found);
        source.objects.insert(found, pieces.begin(), pieces.end());
    }
}

void BulletWorld::build() {
    if (!scene) return;
    geometry::BoundingBox* bounds = scene->getBoundingBox();
    // The simulation owns the caches, so it has to exist before openCaches, and writeCaches waits
    // until the bodies have asked for their trees. The new world has no character: addCharacter
    // must be called again after a build.
    createWorld(*bounds->getMin(), *bounds->getMax());
    figures = CacheFigures();
    const std::map<scene::ISceneObject*, TreeCache*> cacheOf = openCaches();
    for (scene::ISceneObject* object : *scene->getAllObjects()) {
        auto found = cacheOf.find(object);
        addObjectBodies(object, found == cacheOf.end() ? nullptr : found->second);
    }
    writeCaches();
}

std::map<scene::ISceneObject*, TreeCache*> BulletWorld::openCaches() {
    std::map<scene::ISceneObject*, TreeCache*> cacheOf;
    if (!caching) return cacheOf;
    for (const SourceFile& source : sources) {
        TreeCache* cache = simulation->addCache(std::make_unique<TreeCache>(source.path));
        cache->open();
        // An object listed under two files keeps the first one's cache, because emplace does not
        // replace an entry.
        for (scene::ISceneObject* object : source.objects) cacheOf.emplace(object, cache);
    }
    return cacheOf;
}

// A folder that cannot be written (a read-only medium) is no fault: the trees are built at
// every start instead, and one line says so.
void BulletWorld::writeCaches() {
    std::string firstFailure;
    for (const auto& cache : simulation->getCaches()) {
        figures.treesRead += cache->treesRead();
        figures.treesBuilt += cache->treesBuilt();
        if (!cache->rejection().empty()) {
            ZV_LOG(LOG_INFO, "Collision trees of %s built again: cache %s", cache->source().c_str(),
                   cache->rejection().c_str());
        }
        if (!cache->needsWriting()) continue;
        std::string reason;
        if (cache->write(reason)) {
            ++figures.filesWritten;
        } else {
            if (firstFailure.empty()) firstFailure = reason;
            ++figures.filesNotWritten;
        }
    }
    if (figures.filesNotWritten > 0) {
        ZV_LOG(LOG_INFO, "Collision trees of %d files not kept for the next start (%s)",
               figures.filesNotWritten, firstFailure.c_str());
    }
}

void BulletWorld::addObjectBodies(scene::ISceneObject* object, TreeCache* cache) {
    render::IRenderable* renderable = object->getRenderable();
    if (!renderable) return;
    const render::AttributeList& positions = renderable->getVertexData()->getAttribute(0);
    for (materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        if (simulation) {
            simulation->addMeshBody(object, positions, group->getIndexData()->getIndexList(),
                                    cache);
        }
    }
}

btDiscreteDynamicsWorld* BulletWorld::dynamicsWorld() const {
    return simulation ? simulation->getWorld() : nullptr;
}

void BulletWorld::createWorld(const math::Vec3& min, const math::Vec3& max, int maxBodies) {
    simulation.reset();
    simulation = std::make_unique<BulletSimulation>(min, max, maxBodies);
}

bool BulletWorld::addMeshBody(scene::ISceneObject* object, const render::AttributeList& positions,
                              const render::IndexList& indices) {
    if (!simulation) return false;
    return simulation->addMeshBody(object, positions, indices);
}

void BulletWorld::addCharacter(float mass, scene::ISceneObject* object, std::string name,
                               math::Vec3 dimensions) {
    if (!simulation) {
        ZV_LOG(LOG_WARN, "No physics world to add the character %s to", name.c_str());
        return;
    }
    simulation->addCharacter(mass, object, name, dimensions);
}

void BulletWorld::setKinematic(std::string name) {
    btRigidBody* body = simulation ? simulation->find(name) : nullptr;
    if (!body) return;
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet does not read the motion state of a sleeping kinematic body, so this one is kept
    // awake for good.
    body->setActivationState(DISABLE_DEACTIVATION);
}

void BulletWorld::toggleKinematic(std::string name) {
    btRigidBody* body = simulation ? simulation->find(name) : nullptr;
    if (!body) return;
    // A second call restores the flag. The activate below wakes a body that has just stopped being
    // kinematic; unforced, it has no effect on a kinematic one.
    body->setCollisionFlags(body->getCollisionFlags() ^ btCollisionObject::CF_KINEMATIC_OBJECT);
    body->activate();
}

void BulletWorld::removeBody(std::string name) {
    if (simulation) simulation->removeBody(name);
}

void BulletWorld::addBody(std::string name) {
    if (simulation) simulation->addBody(name);
}

void BulletWorld::setControls(std::string, float newEngineForce, float newBrake,
                              float newSteering) {
    engineForce = newEngineForce;
    brake = newBrake;
    steering = newSteering;
}

void BulletWorld::applyImpulse(std::string name, math::Vec3 impulse) {
    btRigidBody* body = simulation ? simulation->find(name) : nullptr;
    // Acts at the centre of mass, so it adds no spin, and changes the velocity by impulse over
    // mass: 160 on a mass of 80 adds 2.
    if (body) body->applyCentralImpulse(btVector3(impulse.x, impulse.y, impulse.z));
}

bool BulletWorld::isOnGround(std::string name) {
    // Before there is a character, an unknown name matches it, null against null; the ground test
    // then gives false.
    return simulation && simulation->find(name) == simulation->getCharacter() &&
           simulation->isCharacterOnGround();
}

int BulletWorld::update() {
    if (!simulation) return 0;
    btRaycastVehicle* vehicle = simulation->getVehicle();
    if (vehicle) {
        // The controls go in before the step they are to affect; isParked judges by the ground
        // contact noted after the step before.
        limitSpeedAndDrive(vehicle);
        simulation->holdCharacter(isParked());
    }
    simulation->getWorld()->stepSimulation(kTimeStep, 1, kTimeStep);
    simulation->noteGroundContact();
    if (vehicle) {
        for (int i = 0; i < vehicle->getNumWheels(); ++i) vehicle->updateWheelTransform(i, true);
    }
    simulation->putBackFallenCharacter();
    return 0;
}

// Braked wheels take only part of the walker's speed each step while the suspension, pressing
// along a slope's normal, adds some back: standing on a slope, it would creep downhill for ever.
bool BulletWorld::isParked() const {
    if (engineForce != 0.0f || brake == 0.0f || !simulation->isCharacterOnGround()) return false;
    btVector3 velocity = simulation->getCharacter()->getLinearVelocity();
    // Only movement across the ground counts: (0.1, -2, 0.2) is about 0.22 long without its
    // vertical part, which is parked.
    velocity.setY(0.0f);
    return velocity.length() < kParkingSpeed;
}

void BulletWorld::limitSpeedAndDrive(btRaycastVehicle* vehicle) {
    float speed = simulation->getCharacter()->getLinearVelocity().length();
    // At a speed of 8 with no brake asked for, the driven wheels get no force and the limiter's
    // brake; at 7.9 the controls pass through. A brake from the caller passes through at any
    // speed. Falling counts as speed too, since the length covers all three axes.
    bool drive = speed < kSpeedLimit || brake != 0.0f;
    const WheelDrive along =
        slideAlongWalls({engineForce, steering}, simulation->characterWallNormals());
    for (int wheel : kDrivenWheels) {
        vehicle->applyEngineForce(drive ? along.force : 0.0f, wheel);
        vehicle->setBrake(drive ? brake : kLimiterBrake, wheel);
    }
    for (int wheel : kSteeringOrder) vehicle->setSteeringValue(along.heading, wheel);
}

}  // namespace world
}  // namespace zelvanor
