#pragma once

#include <wx/string.h>

class wxWindow;

// The questions and notices of the authoring commands. The frame asks through this interface so
// that the commands can run without anyone at the screen.
class AuthoringDialogs {
public:
    virtual ~AuthoringDialogs() = default;
    // False when the user cancelled.
    virtual bool chooseFolder(wxWindow* parent, wxString& folder) = 0;
    virtual bool chooseSaveFile(wxWindow* parent, wxString& path) = 0;
    virtual void showMessage(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
    virtual void showError(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
};

// The toolkit's own dialogs and message boxes.
class WxAuthoringDialogs : public AuthoringDialogs {
public:
    bool chooseFolder(wxWindow* parent, wxString& folder) override;
    bool chooseSaveFile(wxWindow* parent, wxString& path) override;
    void showMessage(wxWindow* parent, const wxString& text, const wxString& caption) override;
    void showError(wxWindow* parent, const wxString& text, const wxString& caption) override;
};
