#pragma once

namespace zelvanor {
namespace animation {

// Something that moves scene objects over engine time. The engine owns running animations and
// deletes finished ones through this interface.
class IAnimation {
public:
    // Advances by elapsed engine time in milliseconds.
    virtual void update(float elapsed) = 0;
    virtual bool isFinished() = 0;
    virtual ~IAnimation() = default;
};

}  // namespace animation
}  // namespace zelvanor
