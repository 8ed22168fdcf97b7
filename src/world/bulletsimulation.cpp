#include "world/bulletsimulation.h"

#include <algorithm>
#include <cmath>

#include "engine/logger.h"
#include "scene/isceneobject.h"
#include "world/wallslide.h"
#include "world/zelvanorbulletmotionstate.h"

namespace zelvanor {
namespace world {

namespace {

// The broadphase indexes two edges per handle with 16 bits; this keeps well inside that.
constexpr int kHandleLimit = 16384;
// The broadphase divides its bounds into integer cells, so a flat or empty scene box would
// leave it without extent on some axis; the margin also keeps a character standing on the
// highest roof inside.
constexpr float kBoundsMargin = 5.0f;
constexpr float kDefaultExtent = 1000.0f;
const char* const kWaterObject = "pPlane1";
const char* const kWaterBody = "water";

constexpr float kFriction = 0.5f;
// The capsule sits this far above the body's reference point, which the wheels carry.
const btVector3 kCapsuleOffset(0.0f, 1.0f, 0.0f);
// Without continuous collision detection a fast character (a long fall reaches 30 units per
// second after about 46 units) passes through thin walls and floors within one step. The sweep
// starts above walking speed (8 units per second is 0.133 per step), and its sphere, centred on
// the reference point, stays clear of the floor the wheels hold the body over (0.35 at rest),
// so that walking up slopes is never clamped.
constexpr float kCcdMotionThreshold = 0.15f;
constexpr float kCcdSweptSphereRadius = 0.3f;

// Contact points further apart than this are near the character, not touching it.
constexpr float kTouching = 0.02f;

constexpr float kWheelWidth = 0.4f;
constexpr float kWheelRadius = 0.5f;
constexpr float kSuspensionRestLength = 0.4f;
constexpr float kConnectionHeight = 0.3f;
constexpr float kSuspensionStiffness = 10.0f;
constexpr float kDampingRelaxation = 2.3f;
constexpr float kDampingCompression = 4.4f;
constexpr float kTyreFriction = 1000.0f;
constexpr float kRollInfluence = 0.1f;

bool isEmpty(const math::Vec3& min, const math::Vec3& max) {
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

btVector3 toBullet(const math::Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

}  // namespace

BulletSimulation::BulletSimulation(const math::Vec3& min, const math::Vec3& max, int maxBodies)
    : maxBodies(std::clamp(maxBodies, 1, kHandleLimit)) {
    btVector3 low(-kDefaultExtent, -kDefaultExtent, -kDefaultExtent);
    btVector3 high(kDefaultExtent, kDefaultExtent, kDefaultExtent);
    if (!isEmpty(min, max)) {
        btVector3 margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
        low = toBullet(min) - margin;
        high = toBullet(max) + margin;
    }
    fallLimit = low.y();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btAxisSweep3>(
        low, high, static_cast<unsigned short>(this->maxBodies), nullptr);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(btVector3(0.0f, -10.0f, 0.0f));
    // Scene objects show the placement of the step just taken, not one step behind.
    world->setLatencyMotionStateInterpolation(false);
    // Static bodies never move; refreshing their boxes every step costs time for every body of
    // the town.
    world->setForceUpdateAllAabbs(false);
}

BulletSimulation::~BulletSimulation() {
    if (vehicleInWorld) world->removeAction(vehicle.get());
    for (auto& body : bodies) {
        if (body->isInWorld()) world->removeRigidBody(body.get());
    }
}

btRigidBody* BulletSimulation::createBody(float mass, scene::ISceneObject* object,
                                          btCollisionShape* shape, const btVector3& inertia) {
    motionStates.push_back(std::make_unique<ZelvanorBulletMotionState>(object));
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionStates.back().get(), shape, inertia);
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    return bodies.back().get();
}

bool BulletSimulation::hasFreeHandle(int reserved) const {
    return world->getNumCollisionObjects() + reserved < maxBodies;
}

TreeCache* BulletSimulation::addCache(std::unique_ptr<TreeCache> cache) {
    caches.push_back(std::move(cache));
    return caches.back().get();
}

bool BulletSimulation::addMeshBody(scene::ISceneObject* object,
                                   const render::AttributeList& positions,
                                   const render::IndexList& indices, TreeCache* cache) {
    int triangles = static_cast<int>(indices.size() / 3);
    if (triangles == 0 || !object->getTransform()) return false;
    for (uint32_t index : indices) {
        if (index >= positions.size()) {
            ZV_LOG(LOG_ERROR, "Collision mesh of %s indexes vertex %u of %zu",
                   object->getName().c_str(), index, positions.size());
            return false;
        }
    }
    // The broadphase has a fixed number of handles and corrupts memory past it; one stays free
    // for the character.
    if (!hasFreeHandle(1)) {
        ZV_LOG(LOG_ERROR, "Too many collision bodies; %s gets none", object->getName().c_str());
        return false;
    }

    const MeshLists lists{&positions, &indices};
    MeshShape built = cache ? cache->shapeFor(lists) : buildMeshShape(lists, boxOf(lists));
    meshes.push_back(std::move(built.mesh));
    shapes.push_back(std::move(built.shape));

    btRigidBody* body = createBody(0.0f, object, shapes.back().get(), btVector3(0, 0, 0));
    if (object->getName() == kWaterObject) {
        registry[kWaterBody] = body;
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    body->setRestitution(0.0f);
    world->addRigidBody(body);
    return true;
}

void BulletSimulation::addCharacter(float mass, scene::ISceneObject* object,
                                    const std::string& name, const math::Vec3& dimensions) {
    dropCharacter();
    if (!object || !object->getTransform()) {
        ZV_LOG(LOG_ERROR, "The character %s has no transform to move", name.c_str());
        return;
    }
    if (!hasFreeHandle(0)) {
        ZV_LOG(LOG_ERROR, "Too many collision bodies for the character %s", name.c_str());
        return;
    }
    // Bullet sweeps only convex shapes, so the raised capsule is the hull of its two end
    // spheres rather than a capsule inside a compound shape.
    const btVector3 halfHeight(0.0f, dimensions.y * 0.5f, 0.0f);
    const btVector3 centres[2] = {kCapsuleOffset - halfHeight, kCapsuleOffset + halfHeight};
    const btScalar radii[2] = {dimensions.z, dimensions.z};
    shapes.push_back(std::make_unique<btMultiSphereShape>(centres, radii, 2));
    btVector3 inertia(0, 0, 0);
    btCapsuleShape(dimensions.z, dimensions.y).calculateLocalInertia(mass, inertia);

    character = createBody(mass, object, shapes.back().get(), inertia);
    characterName = name;
    characterStart = character->getWorldTransform();
    registry[name] = character;
    character->setActivationState(DISABLE_DEACTIVATION);
    character->setAngularFactor(0.0f);
    character->setRestitution(0.0f);
    character->setCcdMotionThreshold(kCcdMotionThreshold);
    character->setCcdSweptSphereRadius(kCcdSweptSphereRadius);
    world->addRigidBody(character);

    btRaycastVehicle::btVehicleTuning tuning;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(world.get());
    vehicle = std::make_unique<btRaycastVehicle>(tuning, character, raycaster.get());
    world->addAction(vehicle.get());
    vehicleInWorld = true;
    vehicle->setCoordinateSystem(0, 1, 2);
    addWheels();
}

void BulletSimulation::addWheels() {
    const btVector3 direction(0, -1, 0);
    const btVector3 axle(1, 0, 0);
    const float side = 0.1f - 0.1f * kWheelWidth;
    const struct {
        btVector3 connection;
        bool front;
    } wheels[] = {
        {btVector3(side, kConnectionHeight, 0.1f), true},
        {btVector3(-side, kConnectionHeight, 0.1f), true},
        {btVector3(-side, kConnectionHeight, -0.1f), false},
        {btVector3(side, kConnectionHeight, -0.1f), false},
    };
    btRaycastVehicle::btVehicleTuning tuning;
    for (const auto& wheel : wheels) {
        vehicle->addWheel(wheel.connection, direction, axle, kSuspensionRestLength, kWheelRadius,
                          tuning, wheel.front);
    }
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle->getWheelInfo(i);
        info.m_suspensionStiffness = kSuspensionStiffness;
        info.m_wheelsDampingRelaxation = kDampingRelaxation;
        info.m_wheelsDampingCompression = kDampingCompression;
        info.m_frictionSlip = kTyreFriction;
        info.m_rollInfluence = kRollInfluence;
    }
}

void BulletSimulation::dropCharacter() {
    if (!character) return;
    if (vehicleInWorld) world->removeAction(vehicle.get());
    vehicleInWorld = false;
    if (character->isInWorld()) world->removeRigidBody(character);
    if (registry[characterName] == character) registry.erase(characterName);
    character = nullptr;
}

btRigidBody* BulletSimulation::find(const std::string& name) const {
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void BulletSimulation::removeBody(const std::string& name) {
    btRigidBody* body = find(name);
    if (!body) return;
    // The vehicle would otherwise keep pushing a body that no longer moves.
    if (body == character && vehicleInWorld) {
        world->removeAction(vehicle.get());
        vehicleInWorld = false;
        onGround = false;
    }
    if (body->isInWorld()) world->removeRigidBody(body);
}

void BulletSimulation::addBody(const std::string& name) {
    btRigidBody* body = find(name);
    if (!body) return;
    btTransform placement;
    body->getMotionState()->getWorldTransform(placement);
    // The character is put back after a jump to a map spot: it arrives standing, not still
    // falling or walking with the speed it had where it left.
    if (body == character) {
        placeCharacter(placement);
    } else {
        body->setWorldTransform(placement);
        body->setInterpolationWorldTransform(placement);
    }
    // Adding a body twice would leave a second broadphase entry behind.
    if (!body->isInWorld()) world->addRigidBody(body);
    if (body == character && !vehicleInWorld) {
        world->addAction(vehicle.get());
        vehicleInWorld = true;
    }
}

void BulletSimulation::placeCharacter(const btTransform& placement) {
    character->setWorldTransform(placement);
    character->setInterpolationWorldTransform(placement);
    character->setLinearVelocity(btVector3(0, 0, 0));
    character->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    character->clearForces();
    character->getMotionState()->setWorldTransform(placement);
    vehicle->resetSuspension();
    onGround = false;
}

void BulletSimulation::holdCharacter(bool hold) {
    if (!character) return;
    character->setLinearFactor(hold ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
    if (!hold) return;
    btVector3 velocity = character->getLinearVelocity();
    character->setLinearVelocity(btVector3(0, velocity.y(), 0));
}

void BulletSimulation::noteGroundContact() {
    onGround = false;
    if (!character || !vehicleInWorld) return;
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        onGround = onGround || vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    }
}

std::vector<btVector3> BulletSimulation::characterWallNormals() const {
    std::vector<btVector3> normals;
    if (!character || !character->isInWorld()) return normals;
    btDispatcher* contacts = world->getDispatcher();
    for (int i = 0; i < contacts->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = contacts->getManifoldByIndexInternal(i);
        const bool first = manifold->getBody0() == character;
        if (!first && manifold->getBody1() != character) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > kTouching) continue;
            // The normal points from the second body towards the first.
            const btVector3 normal = first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            if (std::fabs(normal.y()) < kWallNormalY) normals.push_back(normal);
        }
    }
    return normals;
}

void BulletSimulation::putBackFallenCharacter() {
    if (!character || !character->isInWorld()) return;
    if (character->getWorldTransform().getOrigin().y() >= fallLimit) return;
    ZV_LOG(LOG_INFO, "%s fell out of the scene; back to its start", characterName.c_str());
    placeCharacter(characterStart);
}

}  // namespace world
}  // namespace zelvanor
