#include "render/occlusionculler.h"

#include "geometry/iboundingvolume.h"
#include "render/framestats.h"
#include "render/occlusionqueries.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace render {

void OcclusionCuller::takePendingAnswers() {
    for (scene::ISceneObject* object : queried) {
        State& state = states[object];
        if (!state.pending) continue;
        state.visible = queries.takeResult(state.query);
        state.pending = false;
    }
    queried.clear();
}

bool OcclusionCuller::eyeNear(scene::ISceneObject& object) const {
    const geometry::IBoundingVolume* box = object.getBoundingVolume();
    if (!box) return true;
    const math::Vec3& lo = *box->getMin();
    const math::Vec3& hi = *box->getMax();
    return eye.x >= lo.x - margin && eye.x <= hi.x + margin && eye.y >= lo.y - margin &&
           eye.y <= hi.y + margin && eye.z >= lo.z - margin && eye.z <= hi.z + margin;
}

void OcclusionCuller::startFrame(const ObjectList& candidates, const math::Vec3& eyePosition,
                                 float nearMargin, ObjectList& drawn) {
    takePendingAnswers();
    eye = eyePosition;
    margin = nearMargin;
    waiting.clear();
    for (scene::ISceneObject* object : candidates) {
        if (states[object].visible || eyeNear(*object)) {
            drawn.push_back(object);
        } else {
            waiting.push_back(object);
        }
    }
}

void OcclusionCuller::testHidden(ObjectList& revealed) {
    if (waiting.empty()) return;
    waitingQueries.clear();
    queries.beginBoxes();
    for (scene::ISceneObject* object : waiting) {
        waitingQueries.push_back(queries.queryBox(*object->getBoundingVolume()));
    }
    queries.endBoxes();
    frameStats().occlusionQueries += waiting.size();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const bool shows = queries.takeResult(waitingQueries[i]);
        states[waiting[i]].visible = shows;
        if (shows) revealed.push_back(waiting[i]);
    }
    waiting.clear();
}

void OcclusionCuller::queryDrawn(const ObjectList& drawn) {
    queries.beginBoxes();
    for (scene::ISceneObject* object : drawn) {
        State& state = states[object];
        if (state.pending || eyeNear(*object)) continue;
        state.query = queries.queryBox(*object->getBoundingVolume());
        state.pending = true;
        queried.push_back(object);
    }
    queries.endBoxes();
    frameStats().occlusionQueries += queried.size();
}

}  // namespace render
}  // namespace zelvanor
