#pragma once

#include "intObject.h"

namespace zelvanor {

// Element types that get an object but carry nothing the engine uses.
class intPlaceholder : public intObject {
protected:
    void createFrom(daeElement&) override {}
    void fromCOLLADA() override {}
};

class intCamera : public intPlaceholder {};
class intLight : public intPlaceholder {};
class intImage : public intPlaceholder {};
class intTranslate : public intPlaceholder {};
class intScale : public intPlaceholder {};
class intRotate : public intPlaceholder {};
class intLookat : public intPlaceholder {};

}  // namespace zelvanor
