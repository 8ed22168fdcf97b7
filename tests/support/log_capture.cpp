/*
 * Redirects the logger to a temporary file and searches what was written there. The constructor
 * swaps the logger's outputs and threshold, the destructor undoes it, and each query reads the
 * file anew, so it sees lines logged since the last one.
 */
#include "support/log_capture.h"

#include <fstream>
#include <sstream>

#include "engine/logger.h"

namespace orvant::test {

// The old threshold is read in the initialiser list, before the body overwrites it.
LogCapture::LogCapture()
    : logFile(dir.file("log.txt")), previousThreshold(zelvanor::Logger::instance().getThreshold()) {
    zelvanor::Logger& logger = zelvanor::Logger::instance();
    logger.clearOutputs();
    logger.setThreshold(zelvanor::LOG_ALL);
    logger.addOutput(zelvanor::LOG_ALL, logFile);
}

LogCapture::~LogCapture() {
    zelvanor::Logger& logger = zelvanor::Logger::instance();
    // The output is dropped before the members are destroyed, and with them the folder holding the
    // file.
    logger.clearOutputs();
    logger.setThreshold(previousThreshold);
}

std::string LogCapture::text() const {
    std::ifstream in(logFile);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool LogCapture::has(const std::string& levelName, const std::string& fragment) const {
    std::istringstream lines(text());
    const std::string prefix = "[" + levelName + "]";
    std::string line;
    while (std::getline(lines, line)) {
        // The level must open the line; the fragment may stand anywhere in it.
        if (line.rfind(prefix, 0) == 0 && line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::contains(const std::string& part) const {
    return text().find(part) != std::string::npos;
}

}  // namespace orvant::test
