/*
 * Parses, compares and looks up file names that may carry Windows separators or drives. Functions
 * that parse paths first turn backslashes into "/", since a POSIX path takes a backslash as an
 * ordinary character; the two extension helpers work on the raw string. Splitting and relative
 * names go through Boost.Filesystem, while plainName and the search that ignores case use
 * std::filesystem. Only that search and the climb out of a base look at the disk.
 */
#include "mendral/filenames.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/logger.h"

namespace zelvanor::filenames {
namespace fs = boost::filesystem;

namespace {

// The search resumes after the inserted text, so four backslashes halved in pairs become two, not
// one.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Throws a filesystem error naming the first element this system would refuse as a file name.
void checkNativeNames(const fs::path& path) {
    for (const fs::path& element : path.relative_path()) {
        if (!fs::native(element.string()))
            throw fs::filesystem_error(
                "invalid name \"" + element.string() + "\" in path", path,
                boost::system::errc::make_error_code(boost::system::errc::invalid_argument));
    }
}

// The check only reports: the caller goes on with the text as it stands.
fs::path guardedPath(const std::string& text) {
    try {
        checkNativeNames(fs::path(text));
    } catch (const fs::filesystem_error& error) {
        ZV_LOG(LOG_CRITICAL, "Exception: %s", error.what());
    }
    return fs::path(text);
}

// A path as its root (drive and/or "/") and its elements, without "." or empty elements.
struct SplitPath {
    std::string root;
    std::vector<std::string> elements;
};

bool isDrive(const std::string& element) {
    return element.size() == 2 && element[1] == ':';
}

SplitPath splitPath(const fs::path& path) {
    SplitPath split;
    split.root = path.root_path().string();
    for (const fs::path& element : path.lexically_normal().relative_path()) {
        std::string text = element.string();
        if (text != "." && !text.empty()) split.elements.push_back(text);
    }
    std::string generic = path.generic_string();
    // Where a drive is no root to the path library, "C:" arrives as the first element and is moved
    // into the root: "C:/data/x" gives root "C:/" and elements "data" and "x". The find keeps this
    // to text that opens with the drive, not one that normalizing brought to the front.
    if (split.root.empty() && !split.elements.empty() && isDrive(split.elements.front()) &&
        generic.find(split.elements.front()) == 0) {
        split.root = split.elements.front() + (generic.compare(2, 1, "/") == 0 ? "/" : "");
        split.elements.erase(split.elements.begin());
    }
    return split;
}

// A base element that is an existing file is no directory to climb out of; one that does not
// exist is taken as a directory, as base names a directory.
bool climbsOut(const SplitPath& base, std::size_t index) {
    fs::path prefix(base.root);
    for (std::size_t i = 0; i <= index; ++i) prefix /= base.elements[i];
    boost::system::error_code error;
    fs::file_status status = fs::status(prefix, error);
    return !fs::exists(status) || fs::is_directory(status);
}

std::string lowerCase(std::string text) {
    // The cast matters: tolower is undefined for the negative values a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The entry of folder whose name equals name but for letter case, first in name order; empty
// when there is none.
std::string entryIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
    const std::string wanted = lowerCase(name);
    std::string best;
    std::error_code code;
    // A folder that cannot be read sets code and ends the loop, so it counts as having no match
    // instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, code), end; !code && entry != end;
         entry.increment(code)) {
        std::string candidate = entry->path().filename().string();
        // Directory order is unspecified, so the smallest name is kept to make the choice
        // repeatable: "Wood.png" wins over "wood.png".
        if (lowerCase(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
    }
    return best;
}

}  // namespace

// Walks the path from its root, keeping each element that exists as spelled and replacing the
// others with a match from the folder reached so far. "Tex/wood.png" thus finds "tex/Wood.png".
std::string findIgnoringCase(const std::string& path) {
    namespace sfs = std::filesystem;
    const sfs::path wanted(toNativeSeparators(path));
    sfs::path found = wanted.root_path();
    for (const sfs::path& element : wanted.relative_path()) {
        std::error_code code;
        if (element == "." || element == ".." || sfs::exists(found / element, code)) {
            found /= element;
            continue;
        }
        // While found is empty the path is relative and its first element is looked up in the
        // current directory.
        std::string match = entryIgnoringCase(found.empty() ? "." : found, element.string());
        if (match.empty()) return "";
        found /= match;
    }
    std::error_code code;
    // Elements "." and ".." were appended without a check, so the finished path is tested once
    // more.
    return sfs::exists(found, code) ? found.string() : "";
}

bool isNormalMapCompanion(const std::string& path) {
    const std::string stem = std::filesystem::path(toNativeSeparators(path)).stem().string();
    // The size test comes first because size() - 3 would wrap around for a shorter stem. The case
    // must match: "wood-NM.png" qualifies, "wood-nm.png" does not.
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "-NM") == 0;
}

std::string toNativeSeparators(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string plainName(const std::string& path) {
    std::filesystem::path plain =
        std::filesystem::path(toNativeSeparators(path)).lexically_normal();
    // Normalizing "a/b/" keeps the trailing separator as an empty file name, which parent_path
    // removes; a bare "/" has no relative part and stays.
    if (!plain.has_filename() && plain.has_relative_path()) plain = plain.parent_path();
    return plain.string();
}

std::string getRelativePath(const std::string& base, const std::string& target) {
    std::string cleanTarget = target;
    // Escapes are decoded before splitting, or the drive in "C%3A/x" would go unseen.
    replaceAll(cleanTarget, "%3A", ":");
    replaceAll(cleanTarget, "%20", " ");
    replaceAll(cleanTarget, "\\\\", "\\");
    ZV_LOG(LOG_INFO, "Filenama: %s", cleanTarget.c_str());
    cleanTarget = toNativeSeparators(cleanTarget);
    SplitPath from = splitPath(guardedPath(toNativeSeparators(base)));
    SplitPath to = splitPath(guardedPath(cleanTarget));
    if (from.root != to.root) return cleanTarget;

    std::size_t common = 0;
    while (common < from.elements.size() && common < to.elements.size() &&
           from.elements[common] == to.elements[common])
        ++common;
    fs::path result;
    // Each base element beyond the common part costs one "..": from "/data/scenes" to
    // "/data/tex/a.png" gives "../tex/a.png". If the base is an existing file "/data/s.cbo",
    // "/data/a.png" gives just "a.png".
    for (std::size_t i = common; i < from.elements.size(); ++i)
        if (climbsOut(from, i)) result /= "..";
    for (std::size_t i = common; i < to.elements.size(); ++i) result /= to.elements[i];
    return result.string();
}

std::string getDirectory(const std::string& path) {
    return guardedPath(toNativeSeparators(path)).parent_path().string();
}

std::string getLeaf(const std::string& path) {
    return guardedPath(toNativeSeparators(path)).filename().string();
}

std::string stripExtension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string getExtensionLower(const std::string& path) {
    std::size_t dot = path.rfind('.');
    // The fallback to the whole string lets FilePath::getType pass a bare extension such as "DAE"
    // and get "dae".
    return lowerCase(dot == std::string::npos ? path : path.substr(dot + 1));
}

}  // namespace zelvanor::filenames
