#pragma once

#include <stdexcept>
#include <string>

namespace zelvanor::gltf {

// A glTF document that is not read, with the one-line reason a user is shown.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace zelvanor::gltf
