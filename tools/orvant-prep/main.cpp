#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "verbs.h"

namespace {

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: orvant-prep VERB [ARGUMENTS]\n\nverbs:\n");
    for (const orvantprep::Verb& verb : orvantprep::verbs()) {
        std::fprintf(out, "  %-28s %s\n", verb.usage, verb.summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const orvantprep::Verb& verb : orvantprep::verbs()) {
        if (verb.name == std::string(argv[1])) {
            return verb.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "orvant-prep: unknown verb \"%s\"\n\n", argv[1]);
    printUsage(stderr);
    return 2;
}
