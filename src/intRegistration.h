#pragma once

namespace zelvanor {

class intLibrary;

// Registers the engine's integration classes for their COLLADA element types.
void registerIntegrationClasses(intLibrary& library);

}  // namespace zelvanor
