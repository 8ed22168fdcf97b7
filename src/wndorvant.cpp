#include "wndorvant.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "edition.h"
#include "engine/logger.h"
#include "frmmainframe.h"
#include "glcanvas.h"
#include "options.h"
#include "settingsstore.h"
#include "shellasserts.h"

wxIMPLEMENT_APP_NO_MAIN(WndOrvant);

namespace {

// Read before the toolkit starts, so that --help and mistakes are answered without a display.
orvant::Options commandLine;

// The file is made at once, so that a run that loads nothing still leaves its log behind.
bool openLogFile(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "a");
    if (!file) return false;
    std::fclose(file);
    zelvanor::Logger::instance().addOutput(zelvanor::LOG_ALL, fileName);
    return true;
}

}  // namespace

bool WndOrvant::OnInit() {
    orvant::installAssertHandler();
    auto* frame = new FrmMainFrame(nullptr, _(orvant::kEdition.title), commandLine);
    if (!commandLine.screenshot.empty()) {
        frame->getCanvas()->takeScreenshotAfter(commandLine.frames, commandLine.screenshot);
    }
    if (commandLine.traceCamera) frame->getCanvas()->traceCamera();
    frame->getCanvas()->runScript(orvant::ViewerScript::forOptions(commandLine));
    frame->getCanvas()->useSettings(orvant::userConfig());
    if (commandLine.shadows >= 0) frame->getCanvas()->forceShadows(commandLine.shadows == 1);
    frame->Show(true);
    // A screenshot is of the window as laid out, whatever the visitor keeps.
    if (frame->getCanvas()->getSettings().fullscreen && commandLine.screenshot.empty()) {
        frame->ShowFullScreen(true);
    }
    return true;
}

int WndOrvant::OnRun() {
    int status = wxApp::OnRun();
    return orvant::exitStatus() != 0 ? orvant::exitStatus() : status;
}

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::string program = argc > 0 ? argv[0] : "orvant";
    if (!orvant::parseOptions(arguments, commandLine, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), orvant::usageText(program).c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(orvant::usageText(program).c_str(), stdout);
        return 0;
    }
    if (!commandLine.logFile.empty() && !openLogFile(commandLine.logFile)) {
        std::fprintf(stderr, "%s: cannot write the log file %s\n", program.c_str(),
                     commandLine.logFile.c_str());
        return 2;
    }
    // The toolkit sees only the program name: every argument has been read above.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    return wxEntry(toolkitArgc, toolkitArgv);
}
