#pragma once

#include <unordered_map>
#include <vector>

#include "math/vec3.h"

namespace zelvanor {
namespace scene {
class ISceneObject;
}

namespace render {

class IOcclusionQueries;

// Occlusion culling with temporal coherence, after coherent hierarchical culling: objects seen
// in the previous frame are drawn first, and their boxes are queried against the finished
// frame's depth, the answers read one frame late; objects not seen then are tested by their
// boxes against the depth of what was drawn first, and those that show are drawn in the same
// frame. An object that owns a pixel is thus drawn in that frame, whatever it did before.
class OcclusionCuller {
public:
    using ObjectList = std::vector<scene::ISceneObject*>;

    explicit OcclusionCuller(IOcclusionQueries& queries) : queries(queries) {}

    // Takes in the previous frame's answers and appends to drawn the candidates to draw at once:
    // those seen last time and those whose box the eye is within margin of (a box cut by the
    // near plane cannot answer). The others wait for testHidden.
    void startFrame(const ObjectList& candidates, const math::Vec3& eye, float margin,
                    ObjectList& drawn);
    // Queries the waiting objects' boxes against the depth drawn so far and waits for the
    // answers; appends those that show to revealed.
    void testHidden(ObjectList& revealed);
    // Queries the boxes of everything drawn this frame against its final depth; the answers
    // are read by the next startFrame.
    void queryDrawn(const ObjectList& drawn);

private:
    struct State {
        bool visible = false;
        bool pending = false;
        unsigned query = 0;
    };

    void takePendingAnswers();
    bool eyeNear(scene::ISceneObject& object) const;

    IOcclusionQueries& queries;
    std::unordered_map<scene::ISceneObject*, State> states;
    ObjectList waiting;
    std::vector<unsigned> waitingQueries;
    ObjectList queried;
    math::Vec3 eye;
    float margin = 0.0f;
};

}  // namespace render
}  // namespace zelvanor
