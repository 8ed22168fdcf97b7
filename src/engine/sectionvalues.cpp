/*
 * Splits key lines for the section readers and trims what they keep from them.
 */
#include "engine/sectionvalues.h"

#include <sstream>

#include "engine/textreader.h"

namespace zelvanor::sectionvalues {

std::string valueOf(const std::string& line) {
    std::size_t keyLength = TextReader::keyOf(line).size();
    // Without a "=" the key is the whole line, and substr() from one past its end would throw.
    return keyLength < line.size() ? line.substr(keyLength + 1) : std::string();
}

bool scanWord(const std::string& text, std::string& word) {
    std::istringstream in(text);
    std::string found;
    if (!(in >> found)) return false;
    word = found;
    return true;
}

std::string withoutTrailingReturns(std::string text) {
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace zelvanor::sectionvalues
