// Right-sizing: large objects cut into culling-sized pieces by the octree's own split.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "geometry/mesh.h"
#include "geometry/meshorder.h"
#include "materials/imaterialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/octree.h"
#include "scene/octreenode.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace scene {
namespace {

std::size_t trianglesOf(render::IRenderable& renderable) {
    std::size_t indices = 0;
    for (materials::IMaterialGroup* group : renderable.getMaterialGroups(-1)) {
        indices += group->getIndexData()->getIndexList().size();
    }
    return indices / 3;
}

std::unordered_map<render::IRenderable*, int> usesOf(const IScene::ObjectList& objects) {
    std::unordered_map<render::IRenderable*, int> uses;
    for (ISceneObject* object : objects) {
        if (object->getRenderable()) ++uses[object->getRenderable()];
    }
    return uses;
}

}  // namespace

std::size_t OctreeScene::splitLargeObjects(int maxTriangles,
                                           const std::function<bool(ISceneObject&)>& keepWhole,
                                           const CutNotice& onCut) {
    if (compiled || built || maxTriangles < 1) return 0;
    const auto uses = usesOf(objects);
    ObjectList kept;
    kept.reserve(objects.size());
    std::size_t pieces = 0;
    for (ISceneObject* object : objects) {
        auto* mesh = dynamic_cast<geometry::Mesh*>(object->getRenderable());
        const bool cut = mesh && uses.at(mesh) == 1 && !keepWhole(*object) &&
                         trianglesOf(*mesh) > static_cast<std::size_t>(maxTriangles);
        if (!cut) {
            kept.push_back(object);
            continue;
        }
        const std::size_t before = kept.size();
        splitObject(object, maxTriangles, kept, onCut);
        pieces += kept.size() - before;
    }
    objects.swap(kept);
    return pieces;
}

// The octree of the one object hands its node meshes over to new plain objects; each mesh gets
// a name of its own, so that a scene file written later keeps every piece, and is put in the
// order drawing reads best, since the pieces are kept and drawn as they are cut.
void OctreeScene::splitObject(ISceneObject* object, int maxTriangles, ObjectList& pieces,
                              const CutNotice& onCut) {
    const std::size_t first = pieces.size();
    render::IRenderable* whole = object->getRenderable();
    const std::string meshName = whole->getName();
    {
        Octree tree(maxTriangles);
        tree.build({object});
        tree.refine();
        ObjectList nodes;
        tree.collectAll(nodes);
        int number = 0;
        for (ISceneObject* node : nodes) {
            geometry::Mesh* mesh = static_cast<OctreeNode*>(node)->releaseMesh();
            if (!mesh) continue;
            geometry::orderForDrawing(*mesh);
            mesh->setName(meshName + "/" + std::to_string(number++));
            auto* piece = new SceneObject();
            piece->setName(object->getName());
            piece->setTransform(new math::SimpleTransform());
            piece->setRenderable(mesh);
            renderables.push_back(mesh);
            ownedRenderables.insert(mesh);
            pieces.push_back(piece);
        }
    }
    if (onCut) onCut(object, ObjectList(pieces.begin() + first, pieces.end()));
    forgetRenderable(whole);
    delete whole;
    delete object;
}

void OctreeScene::forgetRenderable(render::IRenderable* renderable) {
    ownedRenderables.erase(renderable);
    renderables.erase(std::remove(renderables.begin(), renderables.end(), renderable),
                      renderables.end());
}

}  // namespace scene
}  // namespace zelvanor
