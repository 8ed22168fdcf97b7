#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelvanor {
namespace scene {
class IScene;
class ISceneObject;
}  // namespace scene

namespace render {

// Which objects own at least one pixel of a view: every object is drawn in a flat colour of its
// own into an offscreen target the size of the view, and the colours found are read back. Depth
// decides ownership as in the frame; alpha-tested materials keep their holes; disabled materials
// are left out; faces are drawn from both sides (the water is seen from below).
class IObjectIdImage {
public:
    virtual ~IObjectIdImage() = default;
    // Draws objects with the projection and modelview matrices current at the call, materials
    // resolved through scene; owners[i] becomes true when objects[i] owns a pixel.
    virtual void findOwners(scene::IScene& scene, const std::vector<scene::ISceneObject*>& objects,
                            std::vector<bool>& owners) = 0;
};

// Object i is drawn as i + 1 in 24 bits of red, green and blue; 0 is the background.
constexpr std::uint32_t kObjectIdCapacity = (1u << 24) - 1;

inline std::uint32_t objectIdOf(std::size_t index) {
    return static_cast<std::uint32_t>(index + 1);
}

// The index drawn as the bytes (r, g, b); -1 for the background.
inline long objectIndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<long>(r | (g << 8) | (b << 16)) - 1;
}

// Needs a current OpenGL context; width and height are the view's in pixels.
std::unique_ptr<IObjectIdImage> createObjectIdImage(int width, int height);

}  // namespace render
}  // namespace zelvanor
