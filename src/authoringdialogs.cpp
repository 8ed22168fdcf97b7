/*
 * Puts the authoring commands' questions and notices on screen with modal wxWidgets dialogs. Each
 * call returns only once the user has closed its dialog, and the two choosers hand back a path
 * only when it was confirmed.
 */
#include "authoringdialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

bool WxAuthoringDialogs::chooseFolder(wxWindow* parent, wxString& folder) {
    wxDirDialog dialog(parent, wxDirSelectorPromptStr, "", wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    // On cancel the caller's folder keeps its earlier value.
    if (dialog.ShowModal() != wxID_OK) return false;
    folder = dialog.GetPath();
    return true;
}

bool WxAuthoringDialogs::chooseSaveFile(wxWindow* parent, wxString& path) {
    // Empty strings skip the translation lookup: a catalogue answers "" with its own header.
    wxFileDialog dialog(parent, _("Save octree"), wxEmptyString, wxEmptyString, wxEmptyString,
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

void WxAuthoringDialogs::showMessage(wxWindow* parent, const wxString& text,
                                     const wxString& caption) {
    // The answer is dropped because OK is the only button.
    wxMessageBox(text, caption, wxOK | wxCENTRE, parent);
}

void WxAuthoringDialogs::showError(wxWindow* parent, const wxString& text,
                                   const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR | wxCENTRE, parent);
}
