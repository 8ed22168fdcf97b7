#include "render/detailmaker.h"

#include "materials/imaterialgroup.h"
#include "render/detaillevels.h"
#include "render/irenderable.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace zelvanor::render {
namespace {

bool hasMissing(IRenderable& renderable) {
    for (materials::IMaterialGroup* group : renderable.getMaterialGroups(-1)) {
        if (!group->getDetailLevels()) return true;
    }
    return false;
}

// The vertex lists whose seams a copy keeps; after upload they are read back from their buffers.
struct SeamLists {
    static constexpr int kNumbers[] = {ATTRIBUTE_NORMAL, ATTRIBUTE_COLOR, ATTRIBUTE_TEXCOORD0};
    AttributeList scratch[3];
    std::vector<const AttributeList*> lists;

    // False when a list could not be read back: its seams would be lost.
    bool readable = true;

    explicit SeamLists(const VertexData& vertices) {
        for (int i = 0; i < 3; ++i) {
            lists.push_back(vertices.attributeBeforeUpload(kNumbers[i], scratch[i]));
            readable = readable && lists.back();
        }
    }
};

// The triangles taken in; zero when the renderable had nothing left to make.
std::size_t makeMissing(IRenderable& renderable) {
    if (!hasMissing(renderable)) return 0;
    std::size_t taken = 0;
    VertexData* vertices = renderable.getVertexData();
    const AttributeList& positions = vertices->getAttribute(ATTRIBUTE_POSITION);
    const SeamLists seams(*vertices);
    for (materials::IMaterialGroup* group : renderable.getMaterialGroups(-1)) {
        if (group->getDetailLevels()) continue;
        const IndexList& indices = group->getIndexData()->getIndexList();
        group->setDetailLevels(seams.readable ? DetailLevels::make(positions, seams.lists, indices)
                                              : std::make_unique<DetailLevels>());
        taken += indices.size() / 3 + 1;
    }
    return taken;
}

}  // namespace

bool DetailMaker::makeSome(scene::IScene& scene, std::size_t triangles) {
    scene::IScene::ObjectList* objects = scene.getAllObjects();
    const std::size_t count = objects ? objects->size() : 0;
    if (&scene != walked || count != objectCount) {
        walked = &scene;
        objectCount = count;
        next = 0;
        untouched = 0;
    }
    std::size_t taken = 0;
    while (untouched < count && taken < triangles) {
        IRenderable* renderable = (*objects)[next]->getRenderable();
        next = (next + 1) % count;
        const std::size_t made = renderable ? makeMissing(*renderable) : 0;
        taken += made;
        untouched = made > 0 ? 0 : untouched + 1;
    }
    return untouched >= count;
}

}  // namespace zelvanor::render
