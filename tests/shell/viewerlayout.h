#pragma once

#include <string>

namespace orvanttest {

// A working directory laid out as the viewer expects, made by the town generator in a fresh
// temporary folder: root/bin (working directory with the splash), root/texturas and the edition's
// data folder.
struct ViewerLayout {
    std::string root;
    std::string workdir;
    std::string dataFolder;
};

// edition is "xiv" or "xxi". Fails the current test when the generator fails.
ViewerLayout makeDemoLayout(const std::string& edition);

// Replaces the data folder's contents by a still scene: a green ground with three coloured
// boxes, nothing that moves on its own, so any change on screen comes from the viewer's input.
void useStillScene(const ViewerLayout& layout);

}  // namespace orvanttest
