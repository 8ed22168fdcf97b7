#pragma once

#include <string>
#include <vector>

namespace orvantprep {

// One sub-command of the tool: "orvant-prep <name> <arguments>".
struct Verb {
    const char* name;
    const char* usage;
    const char* summary;
    // The process exit status.
    int (*run)(const std::vector<std::string>& arguments);
};

// Every verb, in the order the help lists them.
const std::vector<Verb>& verbs();

int runInfo(const std::vector<std::string>& arguments);
int runConvert(const std::vector<std::string>& arguments);
int runBuild(const std::vector<std::string>& arguments);

}  // namespace orvantprep
