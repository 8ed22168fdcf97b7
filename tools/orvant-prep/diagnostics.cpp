/*
 * Turns the tool's verbosity flags into a threshold and passes engine log messages at or above it
 * to standard error. takeVerbosity() strips the flags from the arguments, and the Verbosity it
 * yields is what reportEngineMessages() needs to register its listener.
 */
#include "diagnostics.h"

#include <algorithm>
#include <cstdio>

#include "engine/logger.h"

namespace orvantprep {
namespace {

const char* levelName(int level) {
    switch (level) {
        case zelvanor::LOG_CONFIG:
            return "CONFIG";
        case zelvanor::LOG_INFO:
            return "INFO";
        case zelvanor::LOG_WARN:
            return "WARN";
        case zelvanor::LOG_ERROR:
            return "ERROR";
        default:
            // Any level not named above is labelled CRITICAL.
            return "CRITICAL";
    }
}

int lowestLevelShown(Verbosity verbosity) {
    switch (verbosity) {
        case Verbosity::Quiet:
            return zelvanor::LOG_ERROR;
        case Verbosity::Verbose:
            return zelvanor::LOG_INFO;
        case Verbosity::Normal:
            break;
    }
    return zelvanor::LOG_WARN;
}

}  // namespace

bool takeVerbosity(std::vector<std::string>& arguments, Verbosity& verbosity) {
    // Both flags are looked for before the erase below removes every occurrence. Repeating one
    // flag is harmless; giving both still strips them and sets Quiet, but returns false.
    const bool quiet = std::count(arguments.begin(), arguments.end(), "--quiet") > 0;
    const bool verbose = std::count(arguments.begin(), arguments.end(), "--verbose") > 0;
    arguments.erase(std::remove_if(arguments.begin(), arguments.end(),
                                   [](const std::string& argument) {
                                       return argument == "--quiet" || argument == "--verbose";
                                   }),
                    arguments.end());
    verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
    return !(quiet && verbose);
}

void reportEngineMessages(Verbosity verbosity) {
    const int lowest = lowestLevelShown(verbosity);
    // The threshold is captured by value because the listener is called after this function has
    // returned. Each call adds another listener.
    zelvanor::Logger::instance().addListener([lowest](int level, const std::string& message) {
        // Relies on levels growing with severity: in Normal the threshold is LOG_WARN, so LOG_INFO
        // is dropped.
        if (level < lowest) return;
        // Standard output first, so that the lines keep their order when both go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "orvant-prep: %s: %s\n", levelName(level), message.c_str());
    });
}

}  // namespace orvantprep
