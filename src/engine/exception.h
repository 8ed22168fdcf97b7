#pragma once

#include <string>

namespace zelvanor {

class Exception {
public:
    explicit Exception(std::string message) : message(std::move(message)) {}
    virtual ~Exception() = default;
    const std::string& getMessage() const { return message; }

private:
    std::string message;
};

// Raised only by the COLLADA import.
class SceneFactoryError : public Exception {
public:
    explicit SceneFactoryError(std::string message) : Exception(std::move(message)) {}
};

}  // namespace zelvanor
