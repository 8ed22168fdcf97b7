#pragma once

#include <string>

namespace zelvanor {
namespace materials {

// Shortest general form with six significant digits ("0.8", "1", "0.045").
std::string formatNumber(float value);

// directory + "/" + name, where name may come from a file written on Windows: its backslashes
// become "/" so that the result opens here. An empty directory leaves name as it is.
std::string joinPath(const std::string& directory, const std::string& name);

// fullName written relative to directory, for the file names that text formats store.
std::string relativeName(const std::string& directory, const std::string& fullName);

// Parses a float from the start of text (leading blanks skipped); false, and the target
// untouched, when text does not start with a number.
bool parseFloat(const std::string& text, float& value);
// Like parseFloat, but the whole token must be the number.
bool parseFloatToken(const std::string& token, float& value);

}  // namespace materials
}  // namespace zelvanor
