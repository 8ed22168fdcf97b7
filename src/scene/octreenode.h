#pragma once

#include <memory>
#include <vector>

#include "geometry/boundingbox.h"
#include "math/vec3.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace geometry {
class Mesh;
}
namespace render {
class Frustum;
}

namespace scene {

class Camera;
class MeshNamer;

// A node of the octree: a scene object whose renderable is the node's own mesh and whose volume
// is the node's box. A node splits into eight octants once it holds more than kSplitTriangles
// triangles; triangles that cross its centre planes stay in it.
class OctreeNode : public SceneObject {
public:
    static constexpr int kSplitTriangles = 25000;
    static constexpr int kChildren = 8;
    // Nodes this deep never split: a pile of coincident triangles would otherwise split forever.
    static constexpr int kMaxDepth = 32;

    // An empty node, as the scene file reader makes them.
    OctreeNode();
    // A node covering box. Children take the parent's mesh namer; a root without one gets its own.
    OctreeNode(OctreeNode* parent, const geometry::BoundingBox& box, int index, int depth,
               MeshNamer* namer = nullptr);
    ~OctreeNode() override;

    // Adds mesh's triangles below this node. The mesh is neither kept nor released, but its
    // index lists may be shifted, so the caller must not use it afterwards.
    void insert(geometry::Mesh* mesh);
    // Splits, down the tree, every node that holds more than its limit of triangles: insert
    // splits only when more geometry arrives, so a tree of one large mesh needs this.
    void refine();
    // Bit 0: x above the centre; bit 1: z not above it; bit 2: y not above it.
    int octantOf(const math::Vec3& point);
    OctreeNode* createChild(int k);
    void uploadMeshes();
    void collectVisible(std::vector<ISceneObject*>& list, const render::Frustum* frustum,
                        Camera* camera);
    OctreeNode* getChild(int k) { return children[k]; }
    // The node splits once it holds more than this many triangles; children take the parent's.
    void setSplitTriangles(int value) { splitTriangles = value; }
    int getSplitTriangles() const { return splitTriangles; }
    // Hands the node's mesh over to the caller; the node is left without one.
    geometry::Mesh* releaseMesh();
    OctreeNode* getParent() { return parent; }
    geometry::Mesh* getMesh() { return mesh; }
    bool isSplit() const { return split; }
    int getIndex() const { return index; }
    int getDepth() const { return depth; }

    void writeExtra(ByteWriter& out) override;
    void readExtra(ByteReader& in) override;
    std::string getTypeName() override { return "OctreeNode"; }

private:
    void createMesh();
    void takeMesh(geometry::Mesh* value);
    void distribute(geometry::Mesh* incoming);
    MeshNamer& names();

    OctreeNode* parent = nullptr;
    OctreeNode* children[kChildren] = {};
    bool split = false;
    int index = 0;
    int depth = 0;
    int splitTriangles = kSplitTriangles;
    geometry::Mesh* mesh = nullptr;
    MeshNamer* namer = nullptr;
    std::unique_ptr<MeshNamer> ownNamer;
};

}  // namespace scene
}  // namespace zelvanor
