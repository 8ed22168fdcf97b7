#pragma once

#include "math/mat4.h"

class daeElement;

namespace zelvanor {

// A node's own placement: its <matrix>, <translate>, <rotate>, <scale>, <lookat> and <skew>
// children composed in document order, the first one acting last on a point.
math::Mat4 nodeMatrix(daeElement& node);

// What turns the document's own axes and unit into the engine's: Y up, metres. The identity for
// a Y-up document in metres (or without an <asset>).
math::Mat4 documentMatrix(daeElement* root);

}  // namespace zelvanor
