/*
 * Sorts triangles down a tree of boxes. An unsplit node appends whole meshes to its own; once it
 * is over the limit, distribute deals the triangles out by the octants of their corners, hands
 * each octant's mesh to a child's insert and keeps the triangles whose corners disagree. Because
 * insert tests the load before it adds, refine has to follow the last insert to split nodes which
 * that mesh overfilled. Drawing walks the same tree and lists the nodes that hold a mesh.
 */
#include "scene/octreenode.h"

#include <algorithm>
#include <cstdint>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/framestats.h"
#include "render/frustum.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"
#include "scene/meshnamer.h"

namespace zelvanor {
namespace scene {
namespace {

// One past the octants 0 to 7: the slot for triangles whose corners fall in different octants.
constexpr int kStraddle = 8;

// The corner of the child box of octant k: low or high half on each axis.
geometry::BoundingBox childBox(const math::Vec3& m, const math::Vec3& c, const math::Vec3& M,
                               int k) {
    // These bits must mirror octantOf. In a box from 0 to 10 on each axis, octant 5 spans x 5 to
    // 10, y 0 to 5, z 5 to 10.
    bool highX = k & 1;
    bool highZ = !(k & 2);
    bool highY = !(k & 4);
    math::Vec3 lo(highX ? c.x : m.x, highY ? c.y : m.y, highZ ? c.z : m.z);
    math::Vec3 hi(highX ? M.x : c.x, highY ? M.y : c.y, highZ ? M.z : c.z);
    return geometry::BoundingBox(lo, hi);
}

// The vertex count over three stands for the triangles of de-indexed meshes; indexed meshes share
// vertices, so their index lists count.
int loadOf(geometry::Mesh& mesh) {
    std::size_t indices = 0;
    for (materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        indices += group->getIndexData()->getIndexList().size();
    }
    // With 300 vertices and 600 indices this is max(100, 200) = 200.
    return std::max(mesh.getVertexCount() / 3, static_cast<int>(indices / 3));
}

}  // namespace

OctreeNode::OctreeNode() {
    setTransform(new math::SimpleTransform());
}

OctreeNode::OctreeNode(OctreeNode* parent, const geometry::BoundingBox& box, int index, int depth,
                       MeshNamer* namer)
    : parent(parent), index(index), depth(depth), namer(namer) {
    setTransform(new math::SimpleTransform());
    setBoundingVolume(new geometry::BoundingBox(box));
    if (!this->namer && parent) this->namer = &parent->names();
    if (parent) splitTriangles = parent->splitTriangles;
}

OctreeNode::~OctreeNode() {
    for (OctreeNode* child : children) delete child;
    delete mesh;
}

// Makes a namer on first use where none was given; createChild passes it on, so the subtree draws
// from one set of numbers.
MeshNamer& OctreeNode::names() {
    if (!namer) {
        ownNamer.reset(new MeshNamer(MeshNamer::clockSeed()));
        namer = ownNamer.get();
    }
    return *namer;
}

// Does not delete the mesh held before, so callers must have saved or wrapped it first. The mesh
// and the renderable have to change together.
void OctreeNode::takeMesh(geometry::Mesh* value) {
    mesh = value;
    setRenderable(value);
}

geometry::Mesh* OctreeNode::releaseMesh() {
    geometry::Mesh* released = mesh;
    takeMesh(nullptr);
    return released;
}

void OctreeNode::createMesh() {
    auto* created = new geometry::Mesh();
    created->setName(names().next());
    takeMesh(created);
}

int OctreeNode::octantOf(const math::Vec3& p) {
    const math::Vec3& c = *getBoundingVolume()->getCenter();
    // A point on a centre plane counts as low: with the centre at (5, 5, 5), the point (7, 5, 9)
    // gets 1 for x, nothing for z and 4 for y, so octant 5.
    int octant = 0;
    if (c.x < p.x) octant += 1;
    if (!(c.z < p.z)) octant += 2;
    if (!(c.y < p.y)) octant += 4;
    return octant;
}

OctreeNode* OctreeNode::createChild(int k) {
    geometry::IBoundingVolume* box = getBoundingVolume();
    children[k] =
        new OctreeNode(this, childBox(*box->getMin(), *box->getCenter(), *box->getMax(), k), k,
                       depth + 1, &names());
    return children[k];
}

void OctreeNode::insert(geometry::Mesh* incoming) {
    if (split) {
        distribute(incoming);
        return;
    }
    // Looks at what is held, not at what arrives: with a limit of 25000, a node holding 20000
    // takes 30000 more and stays whole at 50000 for now.
    if (mesh && loadOf(*mesh) > splitTriangles && depth < kMaxDepth) {
        // Set before the calls below, so that both meshes go to distribute instead of coming back
        // here.
        split = true;
        std::unique_ptr<geometry::Mesh> old(mesh);
        takeMesh(nullptr);
        insert(old.get());
        insert(incoming);
        return;
    }
    if (!mesh) createMesh();
    mesh->addMesh(*incoming);
}

void OctreeNode::refine() {
    if (!split && mesh && loadOf(*mesh) > splitTriangles && depth < kMaxDepth) {
        split = true;
        std::unique_ptr<geometry::Mesh> old(mesh);
        takeMesh(nullptr);
        distribute(old.get());
    }
    // Runs after the split above, so children just created are refined in the same pass.
    for (OctreeNode* child : children) {
        if (child) child->refine();
    }
}

void OctreeNode::distribute(geometry::Mesh* incoming) {
    const render::AttributeList& positions = incoming->getVertexData()->getAttribute(0);
    std::unique_ptr<geometry::Mesh> outputs[kStraddle + 1];
    for (materials::IMaterialGroup* group : incoming->getMaterialGroups(-1)) {
        render::IndexList lists[kStraddle + 1];
        bool used[kStraddle + 1] = {};
        const render::IndexList& indices = group->getIndexData()->getIndexList();
        for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
            std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // A triangle naming a vertex the mesh does not have cannot be placed anywhere.
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            int octant = octantOf(positions[a]);
            if (octantOf(positions[b]) != octant || octantOf(positions[c]) != octant) {
                octant = kStraddle;
            }
            used[octant] = true;
            lists[octant].insert(lists[octant].end(), {a, b, c});
        }
        for (int d = 0; d <= kStraddle; ++d) {
            if (!used[d]) continue;
            materials::MaterialGroup part;
            part.setMaterialName(group->getMaterialName());
            part.setMaterialId(group->getMaterialId());
            part.setIndices(std::move(lists[d]));
            // One mesh per octant gathers the parts of all material groups, each part keeping its
            // material.
            if (!outputs[d]) {
                outputs[d].reset(new geometry::Mesh());
                outputs[d]->setName(names().next());
            }
            outputs[d]->addGroupGeometry(part, *incoming);
        }
    }
    for (int k = 0; k < kChildren; ++k) {
        if (!outputs[k]) continue;
        OctreeNode* child = children[k] ? children[k] : createChild(k);
        // The child copies the triangles, since this mesh is freed when distribute returns.
        child->insert(outputs[k].get());
    }
    if (outputs[kStraddle]) {
        // An earlier call may have left a mesh here; triangles that straddle the centre add up in
        // it and are never split further.
        if (!mesh) createMesh();
        mesh->addMesh(*outputs[kStraddle]);
    }
}

void OctreeNode::uploadMeshes() {
    if (mesh) {
        mesh->getVertexData()->upload();
        for (materials::IMaterialGroup* group : mesh->getMaterialGroups(-1)) {
            group->getIndexData()->upload();
        }
    }
    for (OctreeNode* child : children) {
        if (child) child->uploadMeshes();
    }
}

void OctreeNode::collectVisible(std::vector<ISceneObject*>& list, const render::Frustum* frustum,
                                Camera* camera) {
    ++render::frameStats().nodesTested;
    // Leaves out the whole subtree, as the children's boxes lie inside this one.
    if (frustum->testBox(getBoundingVolume()) == render::Frustum::kOutside) return;
    if (mesh) list.push_back(this);
    for (OctreeNode* child : children) {
        if (child) child->collectVisible(list, frustum, camera);
    }
}

void OctreeNode::writeExtra(ByteWriter& out) {
    out.writeInt32(index);
    out.writeInt32(depth);
}

void OctreeNode::readExtra(ByteReader& in) {
    std::int32_t value = 0;
    // A failed read keeps the value the field had; the order must match writeExtra.
    if (in.readInt32(value)) index = value;
    if (in.readInt32(value)) depth = value;
}

}  // namespace scene
}  // namespace zelvanor
