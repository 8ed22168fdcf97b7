#include "scene/octree.h"

#include <ctime>
#include <memory>
#include <unordered_set>

#include "geometry/boundingbox.h"
#include "geometry/mesh.h"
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

}  // namespace

Octree::Octree() : namer(static_cast<std::uint32_t>(std::time(nullptr))) {}

Octree::~Octree() {
    delete root;
}

void Octree::build(const std::vector<ISceneObject*>& objects) {
    std::vector<std::unique_ptr<geometry::Mesh>> copies;
    std::vector<ISceneObject*> placed;
    std::unordered_set<render::IRenderable*> seen;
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
    geometry::BoundingBox bounds;
    for (ISceneObject* object : placed) bounds.merge(object->getBoundingVolume());
    delete root;
    root = new OctreeNode(nullptr, bounds, 0, 0, &namer);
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
