#pragma once

#include <string>

// Value scanning shared by the project and pass sections, with the result scanf's "%s" gives on a
// key line's value (numbers: scanInt); a value that does not scan leaves the target unchanged.
namespace zelvanor::sectionvalues {

// The text after the "=" that ends the line's key (see TextReader::keyOf); empty without one.
std::string valueOf(const std::string& line);
// The first blank-delimited word of text.
bool scanWord(const std::string& text, std::string& word);
// The text without the carriage returns that end it: the line reader takes one as part of a
// CRLF line end, so a value kept to the end of its line would lose one on every reading.
std::string withoutTrailingReturns(std::string text);

}  // namespace zelvanor::sectionvalues
