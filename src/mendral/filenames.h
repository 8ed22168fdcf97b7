#pragma once

#include <string>

// File-name helpers on Boost.Filesystem. Backslashes, as paths read from files written on Windows
// carry them, are taken as separators; results use "/".
namespace zelvanor::filenames {

// target expressed relative to the directory base; target itself when their roots (drive, "/")
// differ.
std::string getRelativePath(const std::string& base, const std::string& target);
// The path without its last element.
std::string getDirectory(const std::string& path);
// The last element of the path.
std::string getLeaf(const std::string& path);
// The text before the last "." of the whole string; the whole string without a ".".
std::string stripExtension(const std::string& path);
// The text after the last "." of the whole string in lower case; the whole string without a ".".
std::string getExtensionLower(const std::string& path);
// Every backslash turned into "/", so that a path written on Windows opens here.
std::string toNativeSeparators(const std::string& path);
// The plain form of a name: "/" separators, "a/b/../c" as "a/c", no trailing separator.
std::string plainName(const std::string& path);
// The existing file whose name differs from path at most in the letter case of its elements, as
// names written on Windows may; the first in name order when several do; empty when none exists.
std::string findIgnoringCase(const std::string& path);
// Whether the name is that of a normal-map companion: its stem ends in "-NM".
bool isNormalMapCompanion(const std::string& path);

}  // namespace zelvanor::filenames
