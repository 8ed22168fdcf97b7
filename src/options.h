#pragma once

#include <string>
#include <vector>

namespace orvant {

// What the command line asks for beyond the default start.
struct Options {
    std::string dataFolder;    // empty: the edition's folder beside the working directory
    std::string logFile;       // empty: no log output
    std::string screenshot;    // empty: run interactively
    int frames = 5;            // frames drawn before the screenshot is taken
    bool traceCamera = false;  // log the main camera's placement every 100 frames
    // Samples per pixel for smooth edges (0: none); -1: as the settings say.
    int multisamples = -1;
    int shadows = -1;       // 0 off, 1 on; -1: as the settings say
    std::string tourCheck;  // visit every map spot, write where the eye settled to this file, exit
    int viewpoint = 0;      // from 1: start at that entry of the edition's map spots
    bool underWater = false;  // start below the water of a flooded street
    bool stereo = false;      // start in stereo
    bool help = false;        // print the usage and exit, before any window opens
};

// Reads the arguments after the program name. On a mistake returns false with the reason in error.
bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

std::string usageText(const std::string& program);

}  // namespace orvant

namespace orvant {

// The status the program ends with once its window has closed; 0 unless something failed.
int& exitStatus();

}  // namespace orvant
