#pragma once

#include <cstddef>

namespace zelvanor::scene {
class IScene;
}

namespace zelvanor::render {

// Makes the detail levels of a scene's material groups a few at a time, so that start-up does
// not wait for them and no frame takes much longer than another: each call goes on from the
// object where the last one stopped. Groups hold their own levels, so a group made once is
// passed over, and a scene whose objects change is simply walked again.
class DetailMaker {
public:
    // Simplifies the groups of the scene's objects until about `triangles` triangles were
    // taken in; true when every group has its levels.
    bool makeSome(scene::IScene& scene, std::size_t triangles);

private:
    scene::IScene* walked = nullptr;
    std::size_t objectCount = 0;
    std::size_t next = 0;
    // Objects met in a row that had nothing left to make: a whole walk of them ends the work.
    std::size_t untouched = 0;
};

}  // namespace zelvanor::render
