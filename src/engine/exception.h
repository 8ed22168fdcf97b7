#pragma once

#include <string>

namespace zelvanor {

class Exception {
public:
    explicit Exception(std::string message, std::string reason = "")
        : message(std::move(message)), reason(std::move(reason)) {}
    virtual ~Exception() = default;
    const std::string& getMessage() const { return message; }
    // What the user can do something about, in a few words ("only lines, no polygons"); empty
    // when the message says all there is.
    const std::string& getReason() const { return reason; }
    // The message and its reason on one line.
    std::string describe() const { return reason.empty() ? message : message + ": " + reason; }

private:
    std::string message;
    std::string reason;
};

// Raised only by the COLLADA import.
class SceneFactoryError : public Exception {
public:
    explicit SceneFactoryError(std::string message, std::string reason = "")
        : Exception(std::move(message), std::move(reason)) {}
};

}  // namespace zelvanor
