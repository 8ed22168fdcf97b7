#pragma once

#include <string>

namespace zelvanor {

// A decimal int after leading blanks, as scanf's "%d" reads it, except that a number outside the
// range of int is refused instead of being undefined. False leaves value unchanged.
bool scanInt(const std::string& text, int& value);

}  // namespace zelvanor
