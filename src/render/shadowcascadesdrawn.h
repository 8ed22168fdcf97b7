#pragma once

#include <array>
#include <vector>

#include "render/shadowcascades.h"
#include "scene/iscene.h"

namespace zelvanor {
namespace render {

// What each cascade's depth map was last drawn with, so that a map is drawn again only when its
// matrix or its casters changed: in a still town, when the eye leaves the map's grid step.
class ShadowCascadesDrawn {
public:
    // Describes what the depth pass would draw into the cascade (its matrix and, per caster, the
    // object, its renderable and placement, its material groups and whether their materials are
    // on) and tells whether the map holds something else.
    bool needsDrawing(int cascade, const math::Mat4& lightViewProjection,
                      const scene::IScene::ObjectList& casters, scene::IScene& scene);
    // The map now holds what the last needsDrawing for this cascade described.
    void markDrawn(int cascade);
    // After the maps' contents were lost.
    void forget();

private:
    // Raw bytes, compared whole: equal descriptions draw equal maps.
    std::array<std::vector<unsigned char>, ShadowCascades::kCount> held;
    std::array<std::vector<unsigned char>, ShadowCascades::kCount> wanted;
    std::array<bool, ShadowCascades::kCount> drawn{};
};

}  // namespace render
}  // namespace zelvanor
