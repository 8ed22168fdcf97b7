/*
 * Entry point of the tool: it handles the verbosity switches first, answers requests for help,
 * sets up the engine's messages, and then hands the arguments after the verb's name to the
 * matching entry of verbs(). The verb's return value becomes the exit status, while a misuse
 * caught here prints the usage on standard error and returns 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "verbs.h"

namespace {

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: orvant-prep [--quiet | --verbose] VERB [ARGUMENTS]\n\n"
                 "  --quiet     show only the engine's ERROR lines on standard error\n"
                 "  --verbose   show its INFO lines as well (WARN and ERROR by default)\n\n"
                 "verbs:\n");
    for (const orvantprep::Verb& verb : orvantprep::verbs()) {
        std::fprintf(out, "  %-28s %s\n", verb.usage, verb.summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    orvantprep::Verbosity verbosity = orvantprep::Verbosity::Normal;
    if (!orvantprep::takeVerbosity(arguments, verbosity)) {
        std::fprintf(stderr, "orvant-prep: --quiet and --verbose exclude each other\n\n");
        printUsage(stderr);
        return 2;
    }
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        // Missing arguments are an error (stderr, status 2), but help that was asked for is normal
        // output (stdout, status 0).
        printUsage(arguments.empty() ? stderr : stdout);
        return arguments.empty() ? 2 : 0;
    }
    orvantprep::reportEngineMessages(verbosity);
    for (const orvantprep::Verb& verb : orvantprep::verbs()) {
        // Compares text, not pointers, because arguments[0] is a std::string.
        if (verb.name == arguments[0]) {
            return verb.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        }
    }
    std::fprintf(stderr, "orvant-prep: unknown verb \"%s\"\n\n", arguments[0].c_str());
    printUsage(stderr);
    return 2;
}
