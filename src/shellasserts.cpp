/*
 * Turns a failed wxWidgets assertion into one line of text, which goes to the engine's log or,
 * before an abort, to stderr.
 */
#include "shellasserts.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

#include "engine/logger.h"

namespace orvant {

namespace {

void reportAssert(const wxString& file, int line, const wxString& function, const wxString& cond,
                  const wxString& message) {
    std::string text = wxString::Format("%s:%d %s: assertion \"%s\" failed: %s", file, line,
                                        function, cond, message)
                           .ToStdString();
    // Only the variable's presence counts: set to 0 or to nothing, it aborts as well.
    if (std::getenv("ORVANT_ABORT_ON_ASSERT")) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    }
    ZV_LOG(zelvanor::LOG_ERROR, "%s", text.c_str());
}

}  // namespace

void installAssertHandler() {
    wxSetAssertHandler(reportAssert);
}

}  // namespace orvant
