/*
 * Converts file names both ways with explicit lengths; a null buffer from the toolkit becomes an
 * empty string.
 */
#include "filenametext.h"

namespace orvant {

std::string fileNameBytes(const wxString& name) {
    wxScopedCharBuffer bytes = name.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

wxString fileNameText(const std::string& bytes) {
    return wxString(bytes.c_str(), *wxConvFileName, bytes.size());
}

}  // namespace orvant
