#include "scene/octree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/logger.h"
#include "geometry/boundingbox.h"
#include "geometry/mesh.h"
#include "materials/imaterialgroup.h"
#include "render/vertexdata.h"
#include "scene/isceneobject.h"
#include "scene/octreenode.h"

namespace zelvanor {
namespace scene {
namespace {

// A second object on a mesh must not bake its transform into the first one's vertices, nor insert
// indices the first insertion already shifted: it gets a private copy.
geometry::Mesh* copyOf(render::IRenderable& source) {
    auto* copy = new geometry::Mesh();
    copy->setName(source.getName());
    copy->addMesh(source);
    return copy;
}

// Takes out the triangles that name a vertex the mesh does not have: they cannot be placed, and
// drawing them would read past the vertex lists. Returns how many went.
std::size_t dropTrianglesOutOfRange(geometry::Mesh& mesh) {
    const std::size_t positions = mesh.getVertexData()->getAttribute(0).size();
    auto outOfRange = [positions](const std::uint32_t* corner) {
        return corner[0] >= positions || corner[1] >= positions || corner[2] >= positions;
    };
    std::size_t dropped = 0;
    for (materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        render::IndexList& indices = group->getIndexData()->editIndexList();
        std::size_t kept = 0, before = dropped;
        for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
            if (outOfRange(&indices[t])) {
                ++dropped;
                continue;
            }
            std::copy(indices.begin() + t, indices.begin() + t + 3, indices.begin() + kept);
            kept += 3;
        }
        if (dropped != before) indices.resize(kept);
    }
    return dropped;
}

// Drops the unplaceable triangles of every object and says so in one line.
void dropUnplaceableTriangles(const std::vector<ISceneObject*>& placed) {
    std::size_t triangles = 0, objects = 0;
    std::string first;
    for (ISceneObject* object : placed) {
        const std::size_t dropped =
            dropTrianglesOutOfRange(*static_cast<geometry::Mesh*>(object->getRenderable()));
        if (!dropped) continue;
        triangles += dropped;
        if (objects++ == 0) first = object->getName();
    }
    if (triangles == 0) return;
    ZV_LOG(LOG_WARN,
           "The octree left out %zu triangles of %zu objects whose indices are past their "
           "vertices (the first: %s)",
           triangles, objects, first.c_str());
}

}  // namespace

Octree::Octree() : Octree(OctreeNode::kSplitTriangles) {}

Octree::Octree(int splitTriangles)
    : namer(MeshNamer::clockSeed()), splitTriangles(splitTriangles) {}

Octree::~Octree() {
    delete root;
}

void Octree::build(const std::vector<ISceneObject*>& objects) {
    std::vector<std::unique_ptr<geometry::Mesh>> copies;
    std::vector<ISceneObject*> placed;
    std::unordered_set<render::IRenderable*> seen;
    seen.reserve(objects.size());
    for (ISceneObject* object : objects) {
        auto* mesh = dynamic_cast<geometry::Mesh*>(object->getRenderable());
        if (!mesh) continue;
        if (!seen.insert(mesh).second) {
            copies.emplace_back(copyOf(*mesh));
            object->setRenderable(copies.back().get());
        }
        placed.push_back(object);
    }
    // Copies are all taken before any transform is baked into the meshes they copy.
    for (ISceneObject* object : placed) object->burnTransform();
    dropUnplaceableTriangles(placed);
    geometry::BoundingBox bounds;
    for (ISceneObject* object : placed) bounds.merge(object->getBoundingVolume());
    delete root;
    root = new OctreeNode(nullptr, bounds, 0, 0, &namer);
    root->setSplitTriangles(splitTriangles);
    for (ISceneObject* object : placed) {
        root->insert(static_cast<geometry::Mesh*>(object->getRenderable()));
    }
    // The private copies go now; leave no object pointing at one.
    for (ISceneObject* object : placed) {
        for (const auto& copy : copies) {
            if (object->getRenderable() == copy.get()) object->setRenderable(nullptr);
        }
    }
}

void Octree::refine() {
    if (root) root->refine();
}

void Octree::uploadMeshes() {
    if (root) root->uploadMeshes();
}

void Octree::collectVisible(std::vector<ISceneObject*>& list, const render::Frustum* frustum,
                            Camera* camera) {
    if (root) root->collectVisible(list, frustum, camera);
}

void Octree::collectAll(std::vector<ISceneObject*>& list) {
    if (!root) return;
    std::vector<OctreeNode*> queue{root};
    for (std::size_t j = 0; j < queue.size(); ++j) {
        for (int k = 0; k < OctreeNode::kChildren; ++k) {
            if (OctreeNode* child = queue[j]->getChild(k)) queue.push_back(child);
        }
    }
    list.insert(list.end(), queue.begin(), queue.end());
}

}  // namespace scene
}  // namespace zelvanor
