#pragma once

#include <istream>
#include <string>

namespace zelvanor {

// Line reader shared by every engine text format. Lines are limited to 255 characters (the rest of
// a longer line is dropped), the line end (LF or CRLF, as files written on Windows have) is not
// part of the line, and nothing is trimmed. Readers stop at the end of the input instead of
// waiting for an end line that never comes, and report it through reportTruncation.
class TextReader {
public:
    static constexpr std::size_t kMaxLine = 255;

    TextReader(std::istream& in, std::string fileName);

    // Reads the next line; false once the input is exhausted.
    bool next(std::string& line);
    bool atEnd() const { return ended; }
    const std::string& getFileName() const { return fileName; }
    std::istream& stream() { return in; }

    // Logs an ERROR naming the file and the section that the input ended inside.
    void reportTruncation(const std::string& section) const;

    // The text before the first "=" found at or after the second character; the whole line
    // when there is none.
    static std::string keyOf(const std::string& line);

private:
    std::istream& in;
    std::string fileName;
    bool ended = false;
};

}  // namespace zelvanor
