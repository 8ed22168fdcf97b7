/*
 * Pulls lines from a borrowed stream into the caller's string and latches the first failed read,
 * so later calls return false with an empty line without touching the stream.
 */
#include "engine/textreader.h"

#include "engine/logger.h"

namespace zelvanor {

TextReader::TextReader(std::istream& in, std::string fileName)
    : in(in), fileName(std::move(fileName)) {}

bool TextReader::next(std::string& line) {
    if (ended || !std::getline(in, line)) {
        ended = true;
        line.clear();
        return false;
    }
    // The carriage return goes first, so it does not count against the limit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    return true;
}

void TextReader::reportTruncation(const std::string& section) const {
    ZV_LOG(LOG_ERROR, "Unexpected end of file %s inside %s", fileName.c_str(), section.c_str());
}

std::string TextReader::keyOf(const std::string& line) {
    // Searching from index 1 keeps a leading '=' in the key: "=a=b" gives "=a".
    std::size_t equals = line.size() > 1 ? line.find('=', 1) : std::string::npos;
    return equals == std::string::npos ? line : line.substr(0, equals);
}

}  // namespace zelvanor
