#pragma once

namespace zelvanor {

// The two builds of the viewer. The engine picks the map's viewpoints by it and the overlay the
// half of the menu image its menu bar shows.
enum class Edition { XIV, XXILite };

}  // namespace zelvanor
