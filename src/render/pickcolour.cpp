#include "render/pickcolour.h"

#include <cmath>

namespace zelvanor {
namespace render {
namespace {

constexpr int kStep = 10;

// The step number of a channel value, or -1 when the value is not a whole step below max.
int stepOf(float value, int first, int count) {
    const int v = static_cast<int>(std::lround(value));
    if (v < first || (v - first) % kStep != 0) return -1;
    const int step = (v - first) / kStep;
    return step < count ? step : -1;
}

}  // namespace

math::Vec3 pickColourOf(int index) {
    const int red = index % kPickRedSteps;
    const int rest = index / kPickRedSteps;
    const int green = rest % kPickOtherSteps;
    const int blue = rest / kPickOtherSteps;
    return math::Vec3(static_cast<float>(kStep + kStep * red), static_cast<float>(kStep * green),
                      static_cast<float>(kStep * blue));
}

int pickIndexOf(const math::Vec3& rgb) {
    const int red = stepOf(rgb.x, kStep, kPickRedSteps);
    const int green = stepOf(rgb.y, 0, kPickOtherSteps);
    const int blue = stepOf(rgb.z, 0, kPickOtherSteps);
    if (red < 0 || green < 0 || blue < 0) return -1;
    return red + kPickRedSteps * (green + kPickOtherSteps * blue);
}

}  // namespace render
}  // namespace zelvanor
