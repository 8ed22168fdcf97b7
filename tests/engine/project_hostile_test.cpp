#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/project.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "project_test_support.h"
#include "scene/ceditormodel.h"
#include "support/log_capture.h"
#include "support/regression_inputs.h"

namespace {

using orvant::test::LogCapture;
using projecttest::TempFolder;
using zelvanor::Project;
using zelvanor::materials::MaterialLibraryManager;

// Each test starts from, and leaves, a cleared project: files read here must not see the passes
// and libraries of other tests, nor leave theirs behind.
class ProjectHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.clear();
        folder.writeBytes("tri.3ds", projecttest::triangle3ds());
    }
    void TearDown() override { project.clear(); }

    // Loads text as a project file into a cleared project and writes it back.
    std::string loadAndWrite(const std::string& text) {
        project.clear();
        folder.write("hostile.project", text);
        project.load(folder.get(), "hostile.project");
        std::ostringstream out;
        project.write(out);
        return out.str();
    }

    Project& project = Project::instance();
    TempFolder folder;
};

// Each file under regressions/project once broke a project round trip: what a project read from
// it writes must read back to a project that writes the same. The files name the model tri.3ds
// beside them.
TEST_F(ProjectHostileTest, RegressionFilesSurviveARoundTrip) {
    const auto inputs = orvant::test::regressionInputs("project");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        std::string written = loadAndWrite(bytes);
        EXPECT_EQ(written, loadAndWrite(written));
    }
}

// The model has two materials: map lines past them map nothing, and their libraries must not
// be listed as used, since no written map line would refer to them.
TEST_F(ProjectHostileTest, MapLinesPastTheModelsMaterialsAreSkipped) {
    const std::string pass =
        "PASSES\nPASS #0\n\tMODEL NAME=tri.3ds\n\tMODEL PATH=./\n\tMATERIAL MAP\n"
        "\t\tS3DSDefaultMaterial=>town:Granite\n\t\tRed=> Pass #0:Red\n"
        "\t\tMore=>walls:Brick\n\t\tEvenMore=>roofs:Tile\n"
        "\tEND MATERIAL MAP\nEND PASS\nEND PASSES\n";
    LogCapture log;
    const std::string written = loadAndWrite("PROJECT\n" + pass + "END PROJECT\n");
    EXPECT_EQ(2u, project.getPass(0)->getModel()->getMaterialMap().size());
    EXPECT_EQ(2, projecttest::occurrences(log.text(), "past the model's 2 materials"))
        << log.text();
    EXPECT_NE(std::string::npos, written.find("USE LIBS\nLIB= town\nEND USE LIBS\n")) << written;
    EXPECT_EQ(std::string::npos, written.find("walls")) << written;
    EXPECT_EQ(std::string::npos, written.find("roofs")) << written;
}

TEST_F(ProjectHostileTest, ClearLeavesNoPassNoLibraryAndTheDefaultLights) {
    std::ostringstream fresh;
    project.write(fresh);

    project.addPass();
    project.getPass(0)->loadModel("tri.3ds", folder.get());
    project.setPassScene(0, project.getPass(0)->getModel());
    project.lightPosition(5).set(1, 2, 3, 4);
    project.lightWhere(5) = 3;
    project.setFile(folder.get(), "town.project");
    ASSERT_FALSE(MaterialLibraryManager::instance().getLibraryNames().empty());

    project.clear();
    EXPECT_EQ(0, project.getNumPasses());
    EXPECT_EQ(nullptr, project.getNavigationCamera());
    EXPECT_TRUE(MaterialLibraryManager::instance().getLibraryNames().empty());
    EXPECT_EQ("", project.getFolder());
    std::ostringstream cleared;
    project.write(cleared);
    EXPECT_EQ(fresh.str(), cleared.str());
}

// A library replaced under its key is kept for the materials handed out from it; clearing frees
// it once, even when it was registered again under another key.
TEST_F(ProjectHostileTest, LibraryManagerClearFreesReplacedAndTwiceRegisteredLibraries) {
    auto& manager = MaterialLibraryManager::instance();
    auto* first = new zelvanor::materials::MaterialLibrary();
    first->setName("twice");
    manager.registerLibrary(first);
    auto* second = new zelvanor::materials::MaterialLibrary();
    second->setName("twice");
    manager.registerLibrary(second);
    first->setName("again");
    manager.registerLibrary(first);
    manager.clear();
    EXPECT_TRUE(manager.getLibraryNames().empty());
    EXPECT_EQ(nullptr, manager.getLibrary("twice"));
}

}  // namespace
