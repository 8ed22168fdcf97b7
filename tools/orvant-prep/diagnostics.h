#pragma once

#include <string>
#include <vector>

namespace orvantprep {

// How much of the engine's own log the tool passes on to standard error.
enum class Verbosity { Quiet, Normal, Verbose };

// Takes "--quiet" and "--verbose" out of the arguments, wherever they stand. False when both
// are given.
bool takeVerbosity(std::vector<std::string>& arguments, Verbosity& verbosity);

// From now on the engine's messages go to standard error as "orvant-prep: LEVEL: message":
// ERROR and CRITICAL always, WARN unless quiet, INFO when verbose.
void reportEngineMessages(Verbosity verbosity);

}  // namespace orvantprep
