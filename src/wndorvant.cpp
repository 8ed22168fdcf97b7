#include "wndorvant.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "edition.h"
#include "engine/logger.h"
#include "filenametext.h"
#include "frmmainframe.h"
#include "glcanvas.h"
#include "options.h"
#include "shellasserts.h"

wxIMPLEMENT_APP(WndOrvant);

bool WndOrvant::OnInit() {
    orvant::installAssertHandler();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(orvant::fileNameBytes(argv[i]));
    orvant::Options options;
    std::string error;
    if (!orvant::parseOptions(arguments, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(),
                     orvant::usageText(argv[0].ToStdString()).c_str());
        std::exit(2);
    }
    if (!options.logFile.empty()) {
        zelvanor::Logger::instance().addOutput(zelvanor::LOG_ALL, options.logFile);
    }
    auto* frame = new FrmMainFrame(nullptr, _(orvant::kEdition.title), options);
    if (!options.screenshot.empty()) {
        frame->getCanvas()->takeScreenshotAfter(options.frames, options.screenshot);
    }
    if (options.traceCamera) frame->getCanvas()->traceCamera();
    frame->getCanvas()->runScript(orvant::ViewerScript::forOptions(options));
    frame->Show(true);
    return true;
}

int WndOrvant::OnRun() {
    int status = wxApp::OnRun();
    return orvant::exitStatus() != 0 ? orvant::exitStatus() : status;
}
