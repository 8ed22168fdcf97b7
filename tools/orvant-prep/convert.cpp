/*
 * Implements the convert verb, which turns each entry of one folder into a scene file of its own
 * in another. runConvert() checks the arguments and both folders, lists the entries in sorted
 * order and feeds them one by one to a Conversion, which remembers the outputs written and counts
 * failures. A failed entry does not stop the rest, but makes the final exit code 1.
 */
#include <IL/il.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "prepscene.h"
#include "scene/octreescene.h"
#include "verbs.h"

namespace orvantprep {
namespace {

namespace fs = std::filesystem;

const char kConvertUsage[] = "usage: orvant-prep convert SRC_DIR DST_DIR\n";

// Uses the error_code overloads, so a path that cannot be examined yields a message and false
// instead of an exception.
bool isFolder(const std::string& path, const char* role) {
    std::error_code code;
    if (fs::is_directory(path, code)) return true;
    std::fprintf(stderr, "orvant-prep: %s folder %s: %s\n", role, path.c_str(),
                 fs::exists(path, code) ? "is not a folder" : "no such folder");
    return false;
}

// Every entry of the folder, not descending into sub-folders, sorted so that runs repeat exactly.
bool listEntries(const std::string& folder, std::vector<std::string>& names) {
    std::error_code code;
    // A failure to open or to advance sets the code and ends the loop, so the check below covers
    // both cases.
    for (fs::directory_iterator entry(folder, code), end; !code && entry != end;
         entry.increment(code)) {
        names.push_back(entry->path().filename().string());
    }
    if (code) {
        std::fprintf(stderr, "orvant-prep: cannot list folder %s: %s\n", folder.c_str(),
                     code.message().c_str());
        return false;
    }
    // The order also decides which entry wins when two map to one output: "a.dae" comes before
    // "a.gltf", so the latter is skipped.
    std::sort(names.begin(), names.end());
    return true;
}

// The entry's name with its extension replaced by "cbo", in the target folder.
std::string outputName(const std::string& entry) {
    // Returns the bare file name, which convert() joins to the target folder. Only the last
    // extension goes: "town.v2.dae" becomes "town.v2.cbo".
    return fs::path(entry).stem().string() + ".cbo";
}

class Conversion {
public:
    Conversion(const std::string& source, const std::string& target)
        : source(source), target(target) {}

    void convert(const std::string& entry) {
        const std::string input =
            fs::absolute(fs::path(source) / entry).lexically_normal().string();
        const std::string output = (fs::path(target) / outputName(entry)).string();
        std::printf("Loading: %s\n", input.c_str());
        std::fflush(stdout);
        // Looked up before loading, so a clash costs no work. The map knows only this run's
        // outputs; files already in the target folder do not count as clashes.
        auto earlier = outputs.find(output);
        if (earlier != outputs.end()) {
            fail(input + ": would overwrite " + output + ", already written from " +
                 earlier->second + "; skipped");
            return;
        }
        // A fresh scene for every entry: nothing of one entry leaks into the next file.
        zelvanor::scene::OctreeScene scene;
        std::string error;
        LoadResult loaded = loadInput(scene, input, error);
        // Only Failed stops here. An Ignored entry goes on to be saved and is counted as written,
        // with a note in its progress line.
        if (loaded == LoadResult::Failed) {
            fail(error + "; nothing written for it");
            return;
        }
        if (!saveScene(scene, output, error)) {
            fail(error);
            return;
        }
        // Recorded only after a successful save, so if "a.dae" fails, "a.gltf" may still produce
        // "a.cbo".
        outputs.emplace(output, input);
        ++written;
        std::printf("Wrote: %s (%zu objects%s)\n", output.c_str(), scene.getAllObjects()->size(),
                    loaded == LoadResult::Ignored ? ", not a scene document: empty scene" : "");
    }

    // Skipped clashes count as failures too, since they also go through fail().
    int finish() const {
        std::printf("%zu converted, %d failed\n", written, failed);
        return failed ? 1 : 0;
    }

private:
    void fail(const std::string& message) {
        std::fflush(stdout);
        std::fprintf(stderr, "orvant-prep: %s\n", message.c_str());
        ++failed;
    }

    std::string source;
    std::string target;
    // Output path -> the input that produced it: two entries differing only in extension would
    // otherwise overwrite each other's file.
    std::map<std::string, std::string> outputs;
    std::size_t written = 0;
    int failed = 0;
};

}  // namespace

int runConvert(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2 || arguments[0].empty() || arguments[0][0] == '-' ||
        arguments[1].empty() || arguments[1][0] == '-') {
        std::fprintf(stderr, kConvertUsage);
        return 2;
    }
    const std::string& source = arguments[0];
    const std::string& target = arguments[1];
    // Both folders must already exist; the target is not created.
    if (!isFolder(source, "source") || !isFolder(target, "target")) return 1;
    std::vector<std::string> entries;
    if (!listEntries(source, entries)) return 1;
    ilInit();
    Conversion conversion(source, target);
    for (const std::string& entry : entries) conversion.convert(entry);
    return conversion.finish();
}

}  // namespace orvantprep
