/*
 * Runs one town generation from the command line: parseOptions fills the options, generateTown
 * fills the report, and the exit code tells a caller which step failed, 2 for bad arguments and 1
 * for generation.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "generator.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised only as the first argument; further on, parseOptions would reject it as an
    // unknown name.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(towngen::usageText().c_str(), stdout);
        return 0;
    }
    towngen::Options options;
    std::string error;
    if (!towngen::parseOptions(args, options, error)) {
        std::fprintf(stderr, "orvant-towngen: %s\n%s", error.c_str(), towngen::usageText().c_str());
        return 2;
    }
    towngen::GenerationReport report;
    if (!towngen::generateTown(options, report, error)) {
        std::fprintf(stderr, "orvant-towngen: %s\n", error.c_str());
        return 1;
    }
    std::printf("orvant-towngen: %zu files, %zu triangles written under %s\n", report.files.size(),
                report.triangles, options.root.c_str());
    return 0;
}
