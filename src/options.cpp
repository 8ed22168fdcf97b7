/*
 * Turns the command-line arguments into an Options record, checking each value as it is read.
 * parseOptions walks the list once: switches stand alone, while the other options take the
 * following argument as their value. The first mistake ends the walk with a message in error, and
 * fields set before it keep their new values. The same source also holds the usage text and the
 * program-wide exit status.
 */
#include "options.h"

#include <cstdlib>
#include <string>

namespace orvant {

namespace {

bool positiveInteger(const std::string& text, int& value) {
    // Nine digits at most keep the number within a 32-bit int, so atoi cannot overflow. Leading
    // zeros count towards the nine: "007" gives 7.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(text.c_str());
    // "0" gets this far and is refused here, after value has already been overwritten with 0.
    return value > 0;
}

bool sampleCount(const std::string& text, int& value) {
    for (int count : {0, 2, 4, 8}) {
        // Comparing spellings rather than numbers refuses "04" and "+4", and leaves value
        // untouched on failure.
        if (text == std::to_string(count)) {
            value = count;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
    bool framesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after a help request, so a mistake later in the list still makes the
            // call fail.
            options.help = true;
            continue;
        }
        if (option == "--trace-camera") {
            options.traceCamera = true;
            continue;
        }
        if (option == "--under-water" || option == "--stereo") {
            (option == "--stereo" ? options.stereo : options.underWater) = true;
            continue;
        }
        // An option that takes a value must be named here as well as handled below, or it is
        // refused as unknown.
        bool known = option == "--data" || option == "--log" || option == "--screenshot" ||
                     option == "--frames" || option == "--tour-check" || option == "--viewpoint" ||
                     option == "--multisample" || option == "--shadows";
        if (!known) {
            error = "unknown option: " + option;
            return false;
        }
        // An empty argument counts as missing. One that starts with dashes does not: "--log
        // --stereo" logs to a file named "--stereo".
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = "missing value after " + option;
            return false;
        }
        // Stepping i here keeps the loop from reading the value as the next option.
        const std::string& value = arguments[++i];
        if (option == "--data") options.dataFolder = value;
        if (option == "--log") options.logFile = value;
        if (option == "--screenshot") options.screenshot = value;
        if (option == "--tour-check") options.tourCheck = value;
        if (option == "--viewpoint" && !positiveInteger(value, options.viewpoint)) {
            error = "--viewpoint needs a whole number above 0: " + value;
            return false;
        }
        if (option == "--multisample" && !sampleCount(value, options.multisamples)) {
            error = "--multisample needs 0, 2, 4 or 8: " + value;
            return false;
        }
        if (option == "--shadows") {
            if (value != "on" && value != "off") {
                error = "--shadows needs on or off: " + value;
                return false;
            }
            options.shadows = value == "on" ? 1 : 0;
        }
        if (option == "--frames") {
            if (!positiveInteger(value, options.frames)) {
                error = "--frames needs a whole number above 0: " + value;
                return false;
            }
            framesGiven = true;
        }
    }
    // Checked after the loop so that --frames may come before --screenshot. The flag is needed
    // because options.frames has a default and cannot show whether it was given.
    if (framesGiven && options.screenshot.empty()) {
        error = "--frames is only used with --screenshot";
        return false;
    }
    return true;
}

// The defaults and permitted values are written out by hand, so they must be changed together with
// Options and the checks in parseOptions.
std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [--data DIR] [--log FILE] [--trace-camera] [--viewpoint N] [--stereo]\n"
           "       [--under-water] [--multisample N] [--shadows on|off]\n"
           "       [--screenshot FILE.png [--frames N]] [--tour-check FILE] [--help]\n"
           "  --data DIR          load the town from DIR instead of the edition's data folder\n"
           "  --log FILE          write every log line to FILE\n"
           "  --trace-camera      log the camera's position every 100 frames\n"
           "  --viewpoint N       start at map spot N (from 1)\n"
           "  --stereo            start in the red/cyan stereo view\n"
           "  --under-water       start below the water of a flooded street\n"
           "  --multisample N     smooth edges with N samples per pixel (0, 2, 4 or 8; by default "
           "4,\n"
           "                      none on a software driver)\n"
           "  --shadows on|off    whether the sun casts shadows (by default as last chosen with "
           "F4)\n"
           "  --screenshot FILE   after start-up draw N frames (default 5), save the view as PNG,"
           " exit\n"
           "  --frames N          frames drawn before the screenshot\n"
           "  --tour-check FILE   visit every map spot, write where the eye settled to FILE, exit\n"
           "  --help              print this usage and exit\n";
}

}  // namespace orvant

namespace orvant {

// Hands out a reference to one static int, so a status written through it is seen by every later
// caller.
int& exitStatus() {
    static int status = 0;
    return status;
}

}  // namespace orvant
