#pragma once

#include <cstdint>
#include <vector>

#include "render/objectidimage.h"

namespace zelvanor {
namespace materials {
class Material;
}
namespace render {

// The object-ID image in a framebuffer object of its own: colour and depth render buffers.
class GLObjectIdImage : public IObjectIdImage {
public:
    GLObjectIdImage(int width, int height);
    ~GLObjectIdImage() override;
    GLObjectIdImage(const GLObjectIdImage&) = delete;
    GLObjectIdImage& operator=(const GLObjectIdImage&) = delete;

    void findOwners(scene::IScene& scene, const std::vector<scene::ISceneObject*>& objects,
                    std::vector<bool>& owners) override;

private:
    void drawObject(scene::IScene& scene, scene::ISceneObject& object, std::size_t index);
    void applyAlphaTest(const materials::Material* material);
    void readOwners(std::vector<bool>& owners);

    int width;
    int height;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace render
}  // namespace zelvanor
