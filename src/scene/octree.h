#pragma once

#include <vector>

#include "scene/meshnamer.h"

namespace zelvanor {
namespace render {
class Frustum;
}

namespace scene {

class Camera;
class ISceneObject;
class OctreeNode;

// Spatial hierarchy of geometry: the triangles of the scene's objects, copied into node meshes.
class Octree {
public:
    Octree();
    // Nodes split once they hold more than splitTriangles triangles.
    explicit Octree(int splitTriangles);
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;
    virtual ~Octree();

    // Bakes every object's transform into its mesh and copies all triangles into the tree.
    // Objects without a mesh are skipped; objects sharing a mesh each contribute their own copy.
    void build(const std::vector<ISceneObject*>& objects);
    // Splits every node above the limit, however the geometry arrived.
    void refine();
    void uploadMeshes();
    void collectVisible(std::vector<ISceneObject*>& list, const render::Frustum* frustum,
                        Camera* camera);
    // Every node, breadth first, including nodes without a mesh.
    void collectAll(std::vector<ISceneObject*>& list);

    OctreeNode* getRoot() { return root; }

private:
    OctreeNode* root = nullptr;
    MeshNamer namer;
    int splitTriangles;
};

}  // namespace scene
}  // namespace zelvanor
