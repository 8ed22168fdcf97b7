#pragma once

#include <string>

// Value scanning shared by the project and pass sections, with the results scanf's "%s" and
// "%d" give on a key line's value; a value that does not scan leaves the target unchanged.
namespace zelvanor::sectionvalues {

// The text after the "=" that ends the line's key (see TextReader::keyOf); empty without one.
std::string valueOf(const std::string& line);
// The first blank-delimited word of text.
bool scanWord(const std::string& text, std::string& word);
bool scanInt(const std::string& text, int& value);
// The text without the carriage returns that end it: the line reader takes one as part of a
// CRLF line end, so a value kept to the end of its line would lose one on every reading.
std::string withoutTrailingReturns(std::string text);

}  // namespace zelvanor::sectionvalues
