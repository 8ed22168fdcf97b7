#pragma once

#include <wx/app.h>

// The application object: parses the command line, creates and shows the main frame.
class WndOrvant : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
};
