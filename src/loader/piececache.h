#pragma once

#include <functional>
#include <string>

#include "engine/loadresult.h"

namespace zelvanor {
namespace scene {
class ISceneObject;
class OctreeScene;
}  // namespace scene

// How a scene file's large objects are cut into culling-sized pieces as it is loaded.
struct PieceRule {
    // Objects of more triangles are cut; below 1 nothing is.
    int maxTriangles = 0;
    // Objects that stay whole whatever their size.
    std::function<bool(scene::ISceneObject&)> keepWhole;
};

// What the loads did with the piece caches.
struct PieceCacheFigures {
    int filesRead = 0;
    int filesWritten = 0;
    int filesNotWritten = 0;
};

// Loads the scene file at path into scene with its objects of more than rule.maxTriangles cut
// into the pieces of their own octree. With caching, the pieces are read from the cache beside
// the file when it was made from the file as it is now, with the same rule, and checks out;
// otherwise the file is read and cut, and the cache written for the next start (a folder that
// cannot be written only costs the cut at every start). The scene and the result are what loading
// the file and then cutting would give.
LoadResult loadInPieces(scene::OctreeScene& scene, const std::string& path, const PieceRule& rule,
                        bool caching, PieceCacheFigures& figures);

}  // namespace zelvanor
