#include "render/processclock.h"

#include <ctime>

namespace zelvanor {
namespace render {

double processMilliseconds() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

}  // namespace render
}  // namespace zelvanor
