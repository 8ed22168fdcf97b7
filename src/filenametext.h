#pragma once

#include <wx/string.h>

#include <string>

namespace orvant {

// File names cross between the toolkit and the engine as the file system's own bytes. The
// toolkit's plain conversions follow the C library's locale, which stays "C" in this program and
// turns any name with a letter outside ASCII into an empty string.
std::string fileNameBytes(const wxString& name);
wxString fileNameText(const std::string& bytes);

}  // namespace orvant
