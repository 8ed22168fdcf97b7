#include "engine/sectionvalues.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/textreader.h"

namespace zelvanor::sectionvalues {

std::string valueOf(const std::string& line) {
    std::size_t keyLength = TextReader::keyOf(line).size();
    return keyLength < line.size() ? line.substr(keyLength + 1) : std::string();
}

bool scanWord(const std::string& text, std::string& word) {
    std::istringstream in(text);
    std::string found;
    if (!(in >> found)) return false;
    word = found;
    return true;
}

// strtol rather than sscanf: an out-of-range number is refused instead of being undefined.
bool scanInt(const std::string& text, int& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long found = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || found < INT_MIN || found > INT_MAX) return false;
    value = static_cast<int>(found);
    return true;
}

std::string withoutTrailingReturns(std::string text) {
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace zelvanor::sectionvalues
