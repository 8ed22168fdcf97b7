#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "geometry/boundingbox.h"
#include "math/vec3.h"

namespace zelvanor {
namespace scene {
class ISceneObject;
}

namespace render {

class IOcclusionQueries;

// Occlusion culling with temporal coherence, after coherent hierarchical culling: objects that
// showed are drawn first, and their boxes queried against the finished frame's depth, the
// answers read one frame late; the others are tested by their boxes against the depth of what
// was drawn first, nearest first in growing batches, and those that show are drawn in the same
// frame before the next batch is tested. An object that owns a pixel is thus drawn in that
// frame, whatever it did before. An object that shows is trusted to show for a few frames while
// it stays in the view and asked again only when that runs out (each query costs a software
// rasteriser a visit to every tile of the frame); an object's first span is staggered, so that
// what appeared together is not all asked again in the same frame. An object that left the view
// and came back is no longer trusted: it is tested again.
// Within a batch, neighbours whose boxes together make a box not much larger than each are
// first tested as one: a group that is hidden hides them all for one query instead of several
// (a software rasteriser visits every tile of the frame for each query), and only the members of
// a group that shows are tested one by one.
class OcclusionCuller {
public:
    using ObjectList = std::vector<scene::ISceneObject*>;

    // Frames an object that shows is drawn without being asked again (1: asked every frame).
    static constexpr unsigned kTrustedFrames = 4;

    explicit OcclusionCuller(IOcclusionQueries& queries, unsigned trustedFrames = kTrustedFrames)
        : OcclusionCuller(queries, queries, trustedFrames) {}
    // inFrame answers the tests of testHidden, late those of queryDrawn, read a frame later.
    OcclusionCuller(IOcclusionQueries& inFrame, IOcclusionQueries& late,
                    unsigned trustedFrames = kTrustedFrames)
        : queries(inFrame), lateQueries(late), trustedFrames(trustedFrames) {}

    // Takes in the previous frame's answers and appends to drawn the candidates to draw at once:
    // those trusted to show and those whose box the eye is within margin of (a box cut by the
    // near plane cannot answer). The others wait for testHidden.
    void startFrame(const ObjectList& candidates, const math::Vec3& eye, float margin,
                    ObjectList& drawn);
    using DrawBatch = std::function<void(const ObjectList&)>;

    // Queries the waiting objects' boxes against the depth drawn so far, nearest first in
    // batches, waiting for each batch's answers; what shows is handed to draw before the next
    // batch is asked, and appended to revealed.
    void testHidden(const DrawBatch& draw, ObjectList& revealed);
    // Queries, against this frame's final depth, the boxes of the objects drawn whose trust runs
    // out with this frame; the answers are read by the next startFrame.
    void queryDrawn(const ObjectList& drawn);

private:
    struct State {
        bool visible = false;
        bool pending = false;
        unsigned query = 0;
        // The last frame a visible answer holds for without asking again.
        std::uint64_t trustedThrough = 0;
        // The last frame the object was a candidate: trust holds only while it stays one.
        std::uint64_t lastCandidate = 0;
    };

    static constexpr std::size_t kFirstBatch = 8;
    static constexpr std::size_t kLargestGroup = 8;

    // Neighbouring waiting objects tested as one box; members lists them in group order.
    struct Group {
        std::size_t firstMember;
        std::size_t count;
        unsigned query;
        // The box round the members, and the largest member's size along each axis.
        math::Vec3 lo;
        math::Vec3 hi;
        math::Vec3 largest;
    };

    void takePendingAnswers();
    bool eyeNear(scene::ISceneObject& object) const;
    bool trusted(const State& state) const;
    // The first span of an object just found to show, staggered over 1 to trustedFrames.
    std::uint64_t staggeredSpan();
    void sortWaitingNearestFirst();
    void testBatch(std::size_t first, std::size_t end, ObjectList& shown);
    void groupNeighbours(std::size_t first, std::size_t end);
    void startGroup(scene::ISceneObject* seed);
    static bool joins(const Group& group, const geometry::IBoundingVolume& box);
    static void join(Group& group, const geometry::IBoundingVolume& box);
    // Queries every group's box (a single member's own), waits, and sets the members of hidden
    // groups hidden; members of groups that show go to `unsure`, single members that show to shown.
    void testGroups(ObjectList& shown);
    void testEach(const ObjectList& objects, ObjectList& shown);
    void answer(scene::ISceneObject* object, bool shows, ObjectList& shown);

    IOcclusionQueries& queries;
    IOcclusionQueries& lateQueries;
    unsigned trustedFrames;
    std::uint64_t shownCount = 0;
    std::unordered_map<scene::ISceneObject*, State> states;
    ObjectList waiting;
    std::vector<std::pair<float, scene::ISceneObject*>> byDistance;
    std::vector<unsigned> waitingQueries;
    ObjectList batchShown;
    ObjectList queried;
    std::vector<Group> groups;
    ObjectList members;
    std::vector<geometry::BoundingBox> groupBoxes;
    std::vector<bool> grouped;
    ObjectList unsure;
    math::Vec3 eye;
    float margin = 0.0f;
    // Counts frames from 1, so that a state never answered is never taken as last frame's.
    std::uint64_t frame = 1;
};

}  // namespace render
}  // namespace zelvanor
