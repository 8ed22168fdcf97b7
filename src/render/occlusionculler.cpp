#include "render/occlusionculler.h"

#include <algorithm>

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
        state.answeredFor = frame;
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

bool OcclusionCuller::seenLastFrame(const State& state) const {
    return state.visible && state.answeredFor + 1 == frame;
}

void OcclusionCuller::startFrame(const ObjectList& candidates, const math::Vec3& eyePosition,
                                 float nearMargin, ObjectList& drawn) {
    takePendingAnswers();
    ++frame;
    eye = eyePosition;
    margin = nearMargin;
    waiting.clear();
    for (scene::ISceneObject* object : candidates) {
        if (seenLastFrame(states[object]) || eyeNear(*object)) {
            drawn.push_back(object);
        } else {
            waiting.push_back(object);
        }
    }
}

namespace {

float squaredDistance(const math::Vec3& p, const geometry::IBoundingVolume& box) {
    const math::Vec3& lo = *box.getMin();
    const math::Vec3& hi = *box.getMax();
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void OcclusionCuller::sortWaitingNearestFirst() {
    byDistance.clear();
    for (scene::ISceneObject* object : waiting) {
        byDistance.emplace_back(squaredDistance(eye, *object->getBoundingVolume()), object);
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < waiting.size(); ++i) waiting[i] = byDistance[i].second;
}

void OcclusionCuller::testBatch(std::size_t first, std::size_t end, ObjectList& shown) {
    waitingQueries.clear();
    queries.beginBoxes();
    for (std::size_t i = first; i < end; ++i) {
        waitingQueries.push_back(queries.queryBox(*waiting[i]->getBoundingVolume()));
    }
    queries.endBoxes();
    frameStats().occlusionQueries += end - first;
    for (std::size_t i = first; i < end; ++i) {
        const bool shows = queries.takeResult(waitingQueries[i - first]);
        State& state = states[waiting[i]];
        state.visible = shows;
        state.answeredFor = frame;
        if (shows) shown.push_back(waiting[i]);
    }
}

void OcclusionCuller::testHidden(const DrawBatch& draw, ObjectList& revealed) {
    sortWaitingNearestFirst();
    // Batches double: the nearest few fill the depth buffer that the many behind are tested on.
    std::size_t batch = kFirstBatch;
    for (std::size_t first = 0; first < waiting.size(); first += batch, batch *= 2) {
        const std::size_t end = std::min(waiting.size(), first + batch);
        batchShown.clear();
        testBatch(first, end, batchShown);
        if (batchShown.empty()) continue;
        draw(batchShown);
        revealed.insert(revealed.end(), batchShown.begin(), batchShown.end());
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
