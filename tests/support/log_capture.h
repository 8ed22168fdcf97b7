#pragma once

#include <string>

#include "support/temp_files.h"

namespace orvant::test {

// Sends every log line, of every level, into a file of a fresh folder while it lives; at the end
// the logger gets its previous threshold back and keeps no outputs.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    // True when a line of the given level ("ERROR", "WARN", ...) holds the fragment.
    bool has(const std::string& levelName, const std::string& fragment) const;
    bool contains(const std::string& part) const;

private:
    TempDir dir;
    std::string logFile;
    int previousThreshold;
};

}  // namespace orvant::test
