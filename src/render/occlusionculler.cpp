/*
 * Each frame splits the candidates into objects drawn at once and objects that must first pass a
 * box test against the depth already drawn. The calls run in the order startFrame, testHidden,
 * queryDrawn: the first fills the waiting list, the second empties it batch by batch, and the
 * third leaves queries open that the next startFrame collects. What is known of an object between
 * frames lives in states, measured against the frame counter. The group, member and query lists
 * are scratch storage, refilled for each batch and kept as fields to reuse their memory.
 */
#include "render/occlusionculler.h"

#include <algorithm>

#include "geometry/iboundingvolume.h"
#include "render/framestats.h"
#include "render/occlusionqueries.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace render {

// Runs before startFrame advances the counter, so frame is still the one the queries were asked
// in. With trustedFrames 4, a box that showed in frame 10 is trusted through 14 and asked again at
// the end of 14.
void OcclusionCuller::takePendingAnswers() {
    for (scene::ISceneObject* object : queried) {
        State& state = states[object];
        if (!state.pending) continue;
        state.visible = lateQueries.takeResult(state.query);
        state.pending = false;
        // Asked against this frame's depth, so trusted from the next one on.
        state.trustedThrough = frame + trustedFrames;
    }
    queried.clear();
}

bool OcclusionCuller::eyeNear(scene::ISceneObject& object) const {
    const geometry::IBoundingVolume* box = object.getBoundingVolume();
    // An object without a box counts as near, so it is drawn at once and never queried. The code
    // that handles waiting objects relies on this when it dereferences their boxes unchecked.
    if (!box) return true;
    const math::Vec3& lo = *box->getMin();
    const math::Vec3& hi = *box->getMax();
    return eye.x >= lo.x - margin && eye.x <= hi.x + margin && eye.y >= lo.y - margin &&
           eye.y <= hi.y + margin && eye.z >= lo.z - margin && eye.z <= hi.z + margin;
}

bool OcclusionCuller::trusted(const State& state) const {
    // All three must hold: the last answer was visible, the object was a candidate in the frame
    // just before, and its span has not run out.
    return state.visible && state.lastCandidate + 1 == frame && frame <= state.trustedThrough;
}

std::uint64_t OcclusionCuller::staggeredSpan() {
    // Successive calls give 1, 2, 3, 4, 1 and so on for trustedFrames 4. The count runs on across
    // frames, and trustedFrames must be at least 1 for the remainder to exist.
    return 1 + shownCount++ % trustedFrames;
}

void OcclusionCuller::startFrame(const ObjectList& candidates, const math::Vec3& eyePosition,
                                 float nearMargin, ObjectList& drawn) {
    takePendingAnswers();
    ++frame;
    eye = eyePosition;
    margin = nearMargin;
    waiting.clear();
    for (scene::ISceneObject* object : candidates) {
        State& state = states[object];
        // Decided before lastCandidate is overwritten below; the other way round, the test for the
        // previous frame would fail for every object.
        const bool drawAtOnce = trusted(state) || eyeNear(*object);
        state.lastCandidate = frame;
        if (drawAtOnce) {
            drawn.push_back(object);
        } else {
            waiting.push_back(object);
        }
    }
}

namespace {

// Distance to the nearest point of the box, zero when p is inside. On one axis, p at 5 and a box
// from 8 to 10 give max(3, 0, -5) = 3.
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
    // Only distances are compared, so equally distant objects come in no fixed order.
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < waiting.size(); ++i) waiting[i] = byDistance[i].second;
}

void OcclusionCuller::answer(scene::ISceneObject* object, bool shows, ObjectList& shown) {
    State& state = states[object];
    state.visible = shows;
    // A hidden object keeps its old trustedThrough, which does no harm because trusted checks
    // visible first.
    if (!shows) return;
    // The current frame counts as the first of the span: in frame 10, a span of 1 ends in 10, so
    // queryDrawn may ask again at once, and a span of 4 ends in 13.
    state.trustedThrough = frame + staggeredSpan() - 1;
    shown.push_back(object);
}

namespace {

math::Vec3 sizeOf(const geometry::IBoundingVolume& box) {
    const math::Vec3& lo = *box.getMin();
    const math::Vec3& hi = *box.getMax();
    return math::Vec3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
}

math::Vec3 smallest(const math::Vec3& a, const math::Vec3& b) {
    return math::Vec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

math::Vec3 largest(const math::Vec3& a, const math::Vec3& b) {
    return math::Vec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

// A member joins while the group's box stays within twice the largest member's size along each
// axis: neighbours side by side, not objects far apart with empty space between them.
bool OcclusionCuller::joins(const Group& group, const geometry::IBoundingVolume& box) {
    const math::Vec3 lo = smallest(group.lo, *box.getMin());
    const math::Vec3 hi = largest(group.hi, *box.getMax());
    // The limit includes the newcomer's own size. Unit boxes at 0 to 1 and 1 to 2 span 2 and join;
    // a third at 2 to 3 would make 3, over the limit of 2, and stays out.
    const math::Vec3 limit = largest(group.largest, sizeOf(box));
    return hi.x - lo.x <= 2.0f * limit.x && hi.y - lo.y <= 2.0f * limit.y &&
           hi.z - lo.z <= 2.0f * limit.z;
}

void OcclusionCuller::join(Group& group, const geometry::IBoundingVolume& box) {
    group.lo = smallest(group.lo, *box.getMin());
    group.hi = largest(group.hi, *box.getMax());
    group.largest = largest(group.largest, sizeOf(box));
    ++group.count;
}

void OcclusionCuller::startGroup(scene::ISceneObject* seed) {
    const geometry::IBoundingVolume& box = *seed->getBoundingVolume();
    // The group's members start at the current end of the list. Each group is completed before the
    // next begins, so its members stay contiguous and firstMember with count describes them fully.
    groups.push_back(Group{members.size(), 1, 0, *box.getMin(), *box.getMax(), sizeOf(box)});
    members.push_back(seed);
}

// Greedy grouping of waiting[first, end): the nearest object not yet taken seeds a group, and
// later ones join while they fit, up to kLargestGroup. The flags in grouped are indexed from
// first, and each object ends up in exactly one group.
void OcclusionCuller::groupNeighbours(std::size_t first, std::size_t end) {
    groups.clear();
    members.clear();
    grouped.assign(end - first, false);
    for (std::size_t i = first; i < end; ++i) {
        if (grouped[i - first]) continue;
        startGroup(waiting[i]);
        Group& group = groups.back();
        for (std::size_t j = i + 1; j < end && group.count < kLargestGroup; ++j) {
            const geometry::IBoundingVolume& box = *waiting[j]->getBoundingVolume();
            if (grouped[j - first] || !joins(group, box)) continue;
            join(group, box);
            members.push_back(waiting[j]);
            grouped[j - first] = true;
        }
    }
}

void OcclusionCuller::testGroups(ObjectList& shown) {
    if (groupBoxes.size() < groups.size()) groupBoxes.resize(groups.size());
    queries.beginBoxes();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        Group& group = groups[g];
        *groupBoxes[g].getMin() = group.lo;
        *groupBoxes[g].getMax() = group.hi;
        // A lone object is asked with its own box, so the answer is final for it and needs no
        // second query.
        group.query = queries.queryBox(
            group.count == 1 ? *members[group.firstMember]->getBoundingVolume() : groupBoxes[g]);
    }
    queries.endBoxes();
    frameStats().occlusionQueries += groups.size();
    // Results are taken only after every box has been issued, since taking one waits for its
    // answer. Each handle is taken once, because that frees it.
    for (const Group& group : groups) {
        const bool shows = queries.takeResult(group.query);
        for (std::size_t m = group.firstMember; m < group.firstMember + group.count; ++m) {
            // A visible group box may show only through the space between members or through one
            // of them, so it settles nothing for the others.
            if (shows && group.count > 1) {
                unsure.push_back(members[m]);
            } else {
                answer(members[m], shows, shown);
            }
        }
    }
}

void OcclusionCuller::testEach(const ObjectList& objects, ObjectList& shown) {
    if (objects.empty()) return;
    waitingQueries.clear();
    queries.beginBoxes();
    for (scene::ISceneObject* object : objects) {
        waitingQueries.push_back(queries.queryBox(*object->getBoundingVolume()));
    }
    queries.endBoxes();
    frameStats().occlusionQueries += objects.size();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        answer(objects[i], queries.takeResult(waitingQueries[i]), shown);
    }
}

// Nothing is drawn between the two rounds, so both test against the same depth, and a depth kept
// from the first can serve the second.
void OcclusionCuller::testBatch(std::size_t first, std::size_t end, ObjectList& shown) {
    groupNeighbours(first, end);
    unsure.clear();
    testGroups(shown);
    testEach(unsure, shown);
}

void OcclusionCuller::testHidden(const DrawBatch& draw, ObjectList& revealed) {
    sortWaitingNearestFirst();
    // The caller's first draws have changed the depth since any earlier batch, so an answer source
    // must not reuse what it kept.
    queries.depthChanged();
    // Batches double: the nearest few fill the depth buffer that the many behind are tested on.
    std::size_t batch = kFirstBatch;
    // The step uses the old batch size before doubling it: 30 waiting objects are tested as 0 to
    // 8, 8 to 24 and 24 to 30.
    for (std::size_t first = 0; first < waiting.size(); first += batch, batch *= 2) {
        const std::size_t end = std::min(waiting.size(), first + batch);
        batchShown.clear();
        testBatch(first, end, batchShown);
        // With nothing drawn the depth is unchanged, so it is not marked as changed.
        if (batchShown.empty()) continue;
        draw(batchShown);
        queries.depthChanged();
        revealed.insert(revealed.end(), batchShown.begin(), batchShown.end());
    }
    waiting.clear();
}

void OcclusionCuller::queryDrawn(const ObjectList& drawn) {
    lateQueries.beginBoxes();
    for (scene::ISceneObject* object : drawn) {
        State& state = states[object];
        // Skips objects with a query still open, those trusted beyond this frame, and those too
        // near for their box to answer. The pending flag also keeps an object listed twice from
        // being asked twice.
        if (state.pending || state.trustedThrough > frame || eyeNear(*object)) continue;
        state.query = lateQueries.queryBox(*object->getBoundingVolume());
        state.pending = true;
        queried.push_back(object);
    }
    lateQueries.endBoxes();
    frameStats().occlusionQueries += queried.size();
}

}  // namespace render
}  // namespace zelvanor
