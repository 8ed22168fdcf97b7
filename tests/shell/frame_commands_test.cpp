/*
 * Drives the real main frame by handing menu, key, mouse and focus events straight to its windows,
 * then checks the scene, the written files, the log and the notices shown. Each test gets a
 * temporary folder and a frame that loads its data folder at start-up, with dialogs replaced by a
 * queue of prepared answers where a command asks for them. Time moves either by explicit world
 * updates or by drawing frames on a test clock. One toolkit application, set up in main, serves
 * all the tests, so a frame must be fully gone before the next one starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/platinfo.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/project.h"
#include "engine/renderpass.h"
#include "frmmainframe.h"
#include "glcanvas.h"
#include "loader/cboloader.h"
#include "math/itransform.h"
#include "render/irenderable.h"
#include "render/rendermanager.h"
#include "render/vertexdata.h"
#include "scene/camera.h"
#include "scene/isceneobject.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "scene/viewport.h"
#include "shellasserts.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "world/iworld.h"

namespace {

namespace fs = std::filesystem;
using zelvanor::render::ATTRIBUTE_NORMAL;
using zelvanor::render::ATTRIBUTE_POSITION;
using zelvanor::render::ATTRIBUTE_TEXCOORD0;

// A 40 x 40 ground at height 0 with normals and texture coordinates: two triangles.
const char* const kGroundDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Y_UP</up_axis></asset>
<library_effects><effect id="grass-fx"><profile_COMMON><technique sid="common"><lambert>
<diffuse><color>0.2 0.7 0.2 1</color></diffuse></lambert></technique></profile_COMMON></effect>
</library_effects>
<library_materials><material id="grass" name="grass"><instance_effect url="#grass-fx"/>
</material></library_materials>
<library_geometries><geometry id="ground" name="ground"><mesh>
<source id="ground-pos"><float_array id="ground-pos-array" count="12">-20 0 -20 20 0 -20 -20 0 20 20 0 20
</float_array><technique_common><accessor source="#ground-pos-array" count="4" stride="3">
<param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
</accessor></technique_common></source>
<source id="ground-nrm"><float_array id="ground-nrm-array" count="3">0 1 0</float_array>
<technique_common><accessor source="#ground-nrm-array" count="1" stride="3">
<param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
</accessor></technique_common></source>
<source id="ground-uv"><float_array id="ground-uv-array" count="8">0 0 4 0 0 4 4 4</float_array>
<technique_common><accessor source="#ground-uv-array" count="4" stride="2">
<param name="S" type="float"/><param name="T" type="float"/></accessor></technique_common></source>
<vertices id="ground-vtx"><input semantic="POSITION" source="#ground-pos"/></vertices>
<triangles material="ground-surface" count="2">
<input semantic="VERTEX" source="#ground-vtx" offset="0"/>
<input semantic="NORMAL" source="#ground-nrm" offset="1"/>
<input semantic="TEXCOORD" source="#ground-uv" offset="2" set="0"/>
<p>0 0 0 2 0 2 3 0 3 0 0 0 3 0 3 1 0 1</p></triangles>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="town"><node id="ground" name="ground">
<instance_geometry url="#ground"><bind_material><technique_common>
<instance_material symbol="ground-surface" target="#grass"/></technique_common></bind_material>
</instance_geometry></node></visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#town"/></scene>
</COLLADA>
)";

// The ground document with its node named otherwise, so that load order shows in the scene.
std::string groundNamed(const std::string& name) {
    std::string document = kGroundDocument;
    // The search includes the node tag because the geometry carries the same id and name. The text
    // must match the document exactly: a failed find would make replace throw.
    const std::string node = "<node id=\"ground\" name=\"ground\">";
    return document.replace(document.find(node), node.size(),
                            "<node id=\"" + name + "\" name=\"" + name + "\">");
}

// Answers the frame's questions with prepared folders and paths (UTF-8) and keeps its notices.
class ScriptedDialogs : public AuthoringDialogs {
public:
    // Both choosers draw on this one queue, so the answers must stand in the order the command
    // asks, such as the input folder before the output folder when converting.
    explicit ScriptedDialogs(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) answers.push_back(wxString::FromUTF8(path));
    }

    bool chooseFolder(wxWindow*, wxString& folder) override { return answer(folder); }
    bool chooseSaveFile(wxWindow*, wxString& path) override { return answer(path); }
    void showMessage(wxWindow*, const wxString& text, const wxString& caption) override {
        messages.push_back(caption + ": " + text);
    }
    void showError(wxWindow*, const wxString& text, const wxString& caption) override {
        // The prefix lets a test tell an error from a plain notice in the same list.
        messages.push_back("error " + caption + ": " + text);
    }

    std::vector<wxString> answers;
    std::vector<wxString> messages;

private:
    // An empty answer is a cancelled dialog, as is running out of answers.
    bool answer(wxString& value) {
        // An empty answer is still taken off the queue, so a script can cancel one dialog and
        // answer the next.
        if (answers.empty()) return false;
        value = answers.front();
        answers.erase(answers.begin());
        return !value.empty();
    }
};

// A started frame on a data folder holding the ground, with its dialogs scripted.
class FrameCommandsGLTest : public ::testing::Test {
protected:
    // Builds the data folder before the frame, because the frame loads it while starting.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id keeps parallel runs apart. Parameterised test names contain a slash, so
        // this path can be more than one folder deep, which create_directories handles.
        root = fs::path(::testing::TempDir()) /
               ("orvant_commands_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // The temporary stream closes at the end of the statement, so the document is complete on
        // disk before the frame reads it.
        std::ofstream(root / "data" / "ground.dae") << kGroundDocument;
        orvant::Options options;
        options.dataFolder = (root / "data").string();
        start(options);
    }

    // Sets frame and engine together, so that the helpers never reach an engine of an earlier
    // frame. A test that restarts must destroy the old frame first.
    void start(const orvant::Options& options) {
        frame = new FrmMainFrame(nullptr, "commands", options);
        engine = frame->getEngine();
    }

    void TearDown() override {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion; idle processing deletes it. Here
        // that happens before its folder is removed.
        wxTheApp->ProcessIdle();
        fs::remove_all(root);
    }

    ScriptedDialogs& script(const std::vector<std::string>& answers) {
        auto dialogs = std::make_unique<ScriptedDialogs>(answers);
        // The reference is taken before the pointer is moved away. The frame owns the dialogs from
        // then on, so use it only while they remain installed.
        ScriptedDialogs& kept = *dialogs;
        frame->setDialogs(std::move(dialogs));
        return kept;
    }

    // The event is handled before this returns, so a test can check the result on the next line.
    // No menu is needed, and the frame has no menu bar.
    void command(wxWindowID id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Handing the event to the canvas directly makes the test independent of which window has the
    // keyboard. A key stays held until keyUp or a loss of focus.
    void key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(frame->getCanvas());
        frame->getCanvas()->ProcessWindowEvent(event);
    }

    void keyUp(int code) {
        wxKeyEvent event(wxEVT_KEY_UP);
        event.m_keyCode = code;
        event.SetEventObject(frame->getCanvas());
        frame->getCanvas()->ProcessWindowEvent(event);
    }

    // Frames of that many milliseconds of engine time each, drawn as the idle handler draws them.
    void playFrames(int frames, double frameMs) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the drawing, so each frame sees its own share of time.
            clockMs += frameMs;
            frame->getCanvas()->renderFrame();
        }
    }

    // The frame of zero length lets the engine meet the new clock before anything is measured, so
    // that the change from real time does not count as a long step.
    void useTestClock() {
        engine->setClock([this] { return clockMs; });
        playFrames(1, 0.0);
    }

    double clockMs = 0.0;

    zelvanor::scene::Camera* mainCamera() { return engine->getScene()->getCamera("MainCamera"); }

    // The walker starts in the air beside the small ground and falls for as many physics steps
    // as frames happened to run (a paint or idle event each): set it down on the ground and let
    // it come to rest, so that what follows starts the same way every time.
    void standOnTheGround() {
        zelvanor::world::IWorld* world = engine->getWorld();
        world->setControls("MainCamera", 0.0f, 100.0f, 0.0f);
        // The body is taken out and added again around the move, so that physics starts from the
        // new position instead of carrying on from the old fall.
        world->removeBody("MainCamera");
        mainCamera()->getTransform()->setTranslation(zelvanor::math::Vec3(0.0f, 0.5f, 0.0f));
        world->addBody("MainCamera");
        // From a height of 0.5 the walker settles near 0.35 within these steps. A failed assertion
        // below leaves only this helper, and the calling test goes on.
        for (int i = 0; i < 120; ++i) world->update();
        ASSERT_NEAR(mainCamera()->getTransform()->getTranslation().y, 0.35f, 0.1f);
    }

    // Writes a scene file holding one ground object of that name.
    void writeSceneFile(const std::string& object, const fs::path& file) {
        // This replaces the running engine's scene, so call it before the state under test is set
        // up. The intermediate document lies in the root, outside the data folder, where a later
        // start will not load it.
        engine->newScene();
        std::ofstream(root / "scene.dae") << groundNamed(object);
        engine->loadFile((root / "scene.dae").string());
        engine->saveScene("CBO", file.string());
    }

    // Starts the frame again the shipped way: from the working directory, without options.
    void restartIn(const fs::path& workdir) {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        // The working directory belongs to the whole process. It is changed only while the frame
        // starts and then put back, so that later relative paths keep their meaning.
        fs::path previous = fs::current_path();
        fs::current_path(workdir);
        start(orvant::Options());
        fs::current_path(previous);
    }

    // Keeps the order of the scene's own list, which is how a test sees the order of loading.
    std::vector<std::string> objectNames() {
        std::vector<std::string> names;
        for (zelvanor::scene::ISceneObject* object : *engine->getScene()->getAllObjects()) {
            names.push_back(object->getName());
        }
        return names;
    }

    fs::path root;
    FrmMainFrame* frame = nullptr;
    zelvanor::Engine* engine = nullptr;
};

TEST_F(FrameCommandsGLTest, IdentifiersComeFromTheCounterInOrderWithWalkAndFlyAdjacent) {
    const wxWindowID ids[] = {FrmMainFrame::idLoadDirectory,
                              FrmMainFrame::idConvertDirectory,
                              FrmMainFrame::idBuildOctree,
                              FrmMainFrame::idCompileScene,
                              FrmMainFrame::idSaveOctree,
                              FrmMainFrame::idCreateWalker,
                              FrmMainFrame::idQuit,
                              FrmMainFrame::idAbout,
                              FrmMainFrame::idWalkMode,
                              FrmMainFrame::idFlyMode,
                              FrmMainFrame::idPrepareAlgorithms};
    // Each identifier must be one more than the one before it, so a new one put between two of
    // these breaks the test.
    for (std::size_t i = 1; i < std::size(ids); ++i) EXPECT_EQ(ids[i - 1] + 1, ids[i]) << i;
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

// The edition's folder beside the working directory is loaded in path order, sub-folders
// included, whatever letters the folders and files are named with.
TEST_F(FrameCommandsGLTest, StartUpLoadsTheEditionFolderBesideTheWorkingDirectoryInPathOrder) {
    struct File {
        std::string path;
        std::string object;  // empty: not a scene
    };
    struct Case {
        std::string parent;
        std::vector<File> files;
        std::vector<std::string> expected;
    };
    // The first case creates b.cbo before a.dae, so an order of creation would give b, a, c and
    // fail. The text file adds no object, and the second case puts non-ASCII letters in both
    // folder and file names.
    const Case cases[] = {
        {"town",
         {{"b.cbo", "b"}, {"a.dae", "a"}, {"sub/c.cbo", "c"}, {"notes.txt", ""}},
         {"a", "b", "c"}},
        {"vilão", {{"praça.cbo", "p"}, {"b.cbo", "b"}}, {"b", "p"}},
    };
    for (const Case& c : cases) {
        fs::path town = root / c.parent / "secxiv";
        fs::create_directories(town / "sub");
        fs::create_directories(root / c.parent / "bin");
        for (const File& file : c.files) {
            fs::path path = town / file.path;
            // A .cbo file has to be written by an engine, so the frame still running from before
            // makes it. That overwrites its scene, which does no harm because the restart below
            // replaces the frame.
            if (path.extension() == ".cbo") {
                writeSceneFile(file.object, path);
            } else {
                std::ofstream(path)
                    << (file.object.empty() ? "not a scene" : groundNamed(file.object));
            }
        }
        restartIn(root / c.parent / "bin");
        EXPECT_EQ(objectNames(), c.expected) << c.parent;
    }
}

TEST_F(FrameCommandsGLTest, ResizingTheFrameResizesTheEngineAndTheViewportsItMade) {
    EXPECT_EQ(frame->GetClientSize(), wxSize(1024, 768));
    EXPECT_EQ(frame->getCanvas()->GetSize(), wxSize(1024, 768));
    frame->SetClientSize(800, 600);
    // The new size arrives through window events, so they are pumped until the engine has it, for
    // about two seconds at most. The checks after the loop then report a resize that never came.
    for (int i = 0; i < 200 && engine->getWidth() != 800.0f; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(engine->getWidth(), 800.0f);
    EXPECT_EQ(engine->getHeight(), 600.0f);
    for (const char* name : {"MainCamera", "SunCamera", "QuadCamera"}) {
        const zelvanor::math::Vec3& size =
            engine->getScene()->getCamera(name)->getViewport()->getSize();
        EXPECT_EQ(size.x, 800.0f) << name;
        EXPECT_EQ(size.y, 600.0f) << name;
    }
}

// A click where the map has no viewpoint still folds the map away, and leaves the eye where it was.
TEST_F(FrameCommandsGLTest, ClickOnTheOpenMapClosesItWhereverItFalls) {
    zelvanor::render::RenderManager* overlay = zelvanor::render::RenderManager::instance();
    // The render manager is a single instance, so its state may come from elsewhere. The test
    // compares with the value found here instead of assuming a folded menu.
    bool folded = overlay->isMenuUnfolded();
    key(WXK_F2);
    ASSERT_TRUE(frame->getCanvas()->isMenuExpanded());
    ASSERT_NE(overlay->isMenuUnfolded(), folded);
    zelvanor::math::Vec3 eye = mainCamera()->getPosition();

    wxMouseEvent up(wxEVT_LEFT_UP);
    // This point lies inside the 1024 x 768 canvas but on no viewpoint of the map.
    up.m_x = 1000;
    up.m_y = 700;
    up.SetEventObject(frame->getCanvas());
    frame->getCanvas()->ProcessWindowEvent(up);

    EXPECT_FALSE(frame->getCanvas()->isMenuExpanded());
    EXPECT_EQ(overlay->isMenuUnfolded(), folded);
    // Height is left out because the walker may still be falling while the events are handled.
    EXPECT_EQ(mainCamera()->getPosition().x, eye.x);
    EXPECT_EQ(mainCamera()->getPosition().z, eye.z);
}

TEST_F(FrameCommandsGLTest, ConvertWritesOneSceneFilePerEntryThenSaysDone) {
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    std::ofstream(root / "in" / "a.dae") << kGroundDocument;
    std::ofstream(root / "in" / "bê.txt") << "not a scene";
    // The command asks for the source folder first and the target second.
    ScriptedDialogs& dialogs = script({(root / "in").string(), (root / "out").string()});

    command(FrmMainFrame::idConvertDirectory);

    ASSERT_EQ(dialogs.messages, std::vector<wxString>{"Orvant: Process done..."});
    // The files are read into scenes of their own, so the check does not depend on what the engine
    // still holds.
    zelvanor::scene::OctreeScene a, b;
    ASSERT_TRUE(zelvanor::CboLoader::load(&a, (root / "out" / "a.cbo").string()));
    ASSERT_TRUE(zelvanor::CboLoader::load(&b, (root / "out" / "bê.cbo").string()));
    ASSERT_NE(a.getObject("ground"), nullptr);
    EXPECT_EQ(a.getAllObjects()->size(), 1u);
    // A file of a kind that holds no scene still gets an output file, with nothing in it. The
    // extension is replaced, so bê.txt becomes bê.cbo.
    EXPECT_TRUE(b.getAllObjects()->empty());
    // Each entry started from an empty scene, and so does the viewer afterwards.
    EXPECT_TRUE(engine->getScene()->getAllObjects()->empty());
    EXPECT_FALSE(fs::exists(root / "in" / "a.cbo"));
}

TEST_F(FrameCommandsGLTest, CancellingEitherFolderConvertsNothing) {
    // The first script cancels the source folder; the second picks a source and cancels the
    // target.
    for (std::vector<std::string> answers :
         {std::vector<std::string>{""}, std::vector<std::string>{(root / "data").string(), ""}}) {
        fs::create_directories(root / "out");
        ScriptedDialogs& dialogs = script(answers);
        command(FrmMainFrame::idConvertDirectory);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(fs::is_empty(root / "out"));
        // Converting empties the viewer's scene, so finding the ground shows that the work never
        // began.
        EXPECT_NE(engine->getScene()->getObject("ground"), nullptr);
    }
}

// After a new scene, everything that held the old one must reach the new one instead.
TEST_F(FrameCommandsGLTest, AfterANewSceneCanvasPassAndWorldUseTheNewScene) {
    zelvanor::scene::Camera* camera = mainCamera();
    // Kept only to compare addresses; after newScene it must not be used to reach the scene.
    zelvanor::scene::IScene* before = engine->getScene();
    engine->newScene();
    zelvanor::scene::IScene* scene = engine->getScene();
    ASSERT_NE(scene, before);
    // The main camera is the same object in both scenes, so pointers to it stay good, while the
    // scene itself is another one.
    EXPECT_EQ(scene->getCamera("MainCamera"), camera);
    EXPECT_NE(scene->getCamera("SunCamera"), nullptr);
    EXPECT_NE(scene->getCamera("QuadCamera"), nullptr);
    EXPECT_NE(scene->getLight("Sun"), nullptr);
    EXPECT_EQ(zelvanor::Project::instance().getPass(0)->getModel(), scene);

    command(FrmMainFrame::idCreateWalker);
    // Running physics, drawing and a key press after the change brings out any part that still
    // points at the old scene.
    for (int i = 0; i < 5; ++i) {
        engine->step();
        engine->getWorld()->update();
        frame->getCanvas()->renderFrame();
    }
    key(WXK_UP);
    engine->getWorld()->update();
}

TEST_F(FrameCommandsGLTest, FlyMovesTheCameraWithTheArrowsAndWalkGivesThemBack) {
    // Engine time stands still: no step below may run physics or animations by the real clock.
    useTestClock();
    zelvanor::scene::Camera* camera = mainCamera();
    command(FrmMainFrame::idFlyMode);
    EXPECT_FALSE(camera->walking);
    EXPECT_FALSE(engine->isPhysicsOn());
    zelvanor::math::Vec3 start = camera->getPosition();
    zelvanor::math::Vec3 direction = camera->getDirection();
    key(WXK_UP);
    zelvanor::math::Vec3 moved = camera->getPosition();
    // Without Shift or Ctrl one press moves the eye 0.05 along the view, at once and without a
    // world update.
    EXPECT_NEAR(moved.x, start.x + direction.x * 0.05f, 1e-5f);
    EXPECT_NEAR(moved.y, start.y + direction.y * 0.05f, 1e-5f);
    EXPECT_NEAR(moved.z, start.z + direction.z * 0.05f, 1e-5f);

    // The pointer reads the live matrix, so body[13], the vertical part of the translation,
    // follows each step without being fetched again.
    float* body = camera->getTransform()->getMatrix()->data();
    float height = body[13];
    key(WXK_SPACE);
    engine->step();
    // In flight Space starts no jump and physics is off, so the height must be exactly the same.
    EXPECT_EQ(body[13], height);

    command(FrmMainFrame::idWalkMode);
    EXPECT_TRUE(camera->walking);
    EXPECT_TRUE(engine->isPhysicsOn());
    zelvanor::math::Vec3 walkStart = camera->getPosition();
    key(WXK_UP);
    // When walking, a key only sets the walker going; the camera moves with the next world update,
    // so nothing has changed yet.
    EXPECT_EQ(camera->getPosition().z, walkStart.z);
    // Space jumps again: the character rises against gravity, however long it fell before.
    for (int i = 0; i < 60; ++i) engine->getWorld()->update();
    standOnTheGround();
    height = body[13];
    key(WXK_SPACE);
    for (int i = 0; i < 3; ++i) engine->getWorld()->update();
    EXPECT_GT(body[13], height + 0.3f);
}

struct TurnCase {
    std::string name;
    int key;
    double frameMs;
    // Where the view looks after a second, starting along -z.
    float x;
};

// The base fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class TurnKeyTest : public FrameCommandsGLTest, public ::testing::WithParamInterface<TurnCase> {};

// Left and Right turn the view a quarter turn for each second of engine time they are held,
// whatever the frame rate; let go, the view stays.
TEST_P(TurnKeyTest, HeldTurnKeyTurnsAQuarterTurnASecond) {
    const TurnCase& c = GetParam();
    useTestClock();
    // A reference, so it shows the direction after each later frame.
    zelvanor::math::Vec3& view = mainCamera()->getDirection();
    ASSERT_NEAR(view.z, -1.0f, 1e-3f);
    key(c.key);
    // Adding 0.5 rounds to the nearest count: 1000 / 16.67 may come out just under 60, and a plain
    // cast would then lose a frame. The cases give 60, 20 and 40 frames, one second each.
    playFrames(static_cast<int>(1000.0 / c.frameMs + 0.5), c.frameMs);
    keyUp(c.key);
    // Ten more frames with the key up would carry the view past the quarter turn if the release
    // were missed.
    playFrames(10, c.frameMs);
    EXPECT_NEAR(view.x, c.x, 0.01f);
    EXPECT_NEAR(view.z, 0.0f, 0.01f);
    EXPECT_EQ(view.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, TurnKeyTest,
                         ::testing::Values(TurnCase{"LeftAtSixty", WXK_LEFT, 1000.0 / 60.0, -1.0f},
                                           TurnCase{"LeftAtTwenty", WXK_LEFT, 50.0, -1.0f},
                                           TurnCase{"RightAtForty", WXK_RIGHT, 25.0, 1.0f}),
                         orvant::test::CaseName());

// A and D step to the side of the view, W walks along it, and letting go stops the walker.
TEST_F(FrameCommandsGLTest, StrafeKeysWalkAcrossTheViewAndWWalksAlongIt) {
    // Strafing is measured from rest on the ground, so that no fall or leftover speed mixes with
    // the steps.
    standOnTheGround();
    struct Step {
        int key;
        float x;
        float z;
    };
    // The view looks along -z, so its right is +x.
    for (Step step : {Step{'D', 1.0f, 0.0f}, Step{'A', -1.0f, 0.0f}, Step{'W', 0.0f, -1.0f}}) {
        zelvanor::math::Vec3 start = mainCamera()->getTransform()->getTranslation();
        key(step.key);
        for (int i = 0; i < 45; ++i) engine->getWorld()->update();
        keyUp(step.key);
        // The walker gets 90 steps to slow down before the first position is taken; the drift over
        // 30 more must then stay under 0.05.
        for (int i = 0; i < 90; ++i) engine->getWorld()->update();
        zelvanor::math::Vec3 stopped = mainCamera()->getTransform()->getTranslation();
        for (int i = 0; i < 30; ++i) engine->getWorld()->update();
        zelvanor::math::Vec3 after = mainCamera()->getTransform()->getTranslation();
        // subtract changes the vector it is called on, so after holds the difference from here on.
        EXPECT_LT(after.subtract(stopped).length(), 0.05f) << static_cast<char>(step.key);
        zelvanor::math::Vec3 moved = stopped;
        moved.subtract(start);
        // Only the direction across the ground counts. The length is checked before normalising,
        // because the direction of a tiny move would mean nothing.
        moved.y = 0.0f;
        ASSERT_GT(moved.length(), 1.0f) << static_cast<char>(step.key);
        moved.normalize();
        EXPECT_NEAR(moved.x, step.x, 0.05f) << static_cast<char>(step.key);
        EXPECT_NEAR(moved.z, step.z, 0.05f) << static_cast<char>(step.key);
    }
}

// Walking while turning, the walker follows the view round: after a quarter turn right from
// looking along -z, W carries him along +x.
TEST_F(FrameCommandsGLTest, WalkerFollowsTheViewAsItTurns) {
    standOnTheGround();
    // The clock is changed after the walker has settled, since standing up steps the world
    // directly and needs no frames.
    useTestClock();
    key('W');
    key(WXK_RIGHT);
    // One second at a quarter turn a second brings the view from -z to +x.
    playFrames(60, 1000.0 / 60.0);
    keyUp(WXK_RIGHT);
    // A few frames let the walker's speed swing round to the new view before measuring starts.
    playFrames(6, 1000.0 / 60.0);
    zelvanor::math::Vec3 start = mainCamera()->getTransform()->getTranslation();
    playFrames(30, 1000.0 / 60.0);
    zelvanor::math::Vec3 moved = mainCamera()->getTransform()->getTranslation();
    moved.subtract(start);
    moved.y = 0.0f;
    ASSERT_GT(moved.length(), 1.0f);
    moved.normalize();
    // A normalised x above 0.97 allows about 14 degrees off the +x axis.
    EXPECT_GT(moved.x, 0.97f) << moved.z;
}

// A key let go while another window has the keyboard sends no release here: losing the keyboard
// lets go of every key, and the walker stops.
TEST_F(FrameCommandsGLTest, LosingTheKeyboardStopsTheWalker) {
    standOnTheGround();
    key('W');
    for (int i = 0; i < 30; ++i) engine->getWorld()->update();
    // No keyUp is sent for W in this test, so only the loss of focus can stop the walker.
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    lost.SetEventObject(frame->getCanvas());
    frame->getCanvas()->ProcessWindowEvent(lost);
    for (int i = 0; i < 90; ++i) engine->getWorld()->update();
    zelvanor::math::Vec3 stopped = mainCamera()->getTransform()->getTranslation();
    for (int i = 0; i < 60; ++i) engine->getWorld()->update();
    zelvanor::math::Vec3 later = mainCamera()->getTransform()->getTranslation();
    EXPECT_LT(later.subtract(stopped).length(), 0.05f);
}

// V leaves walking for flight and comes back, as the menu commands do.
TEST_F(FrameCommandsGLTest, VSwitchesBetweenWalkingAndFlying) {
    zelvanor::scene::Camera* camera = mainCamera();
    ASSERT_TRUE(camera->walking);
    key('V');
    EXPECT_FALSE(camera->walking);
    EXPECT_FALSE(engine->isPhysicsOn());
    zelvanor::math::Vec3 start = camera->getPosition();
    key('D');
    keyUp('D');
    // In flight D moves the eye sideways by one step of 0.05 per press, which is +x because the
    // view still looks along -z.
    EXPECT_NEAR(camera->getPosition().x, start.x + 0.05f, 1e-5f);
    key('V');
    EXPECT_TRUE(camera->walking);
    EXPECT_TRUE(engine->isPhysicsOn());
}

// Start-up compiles the scene, so a build there is refused; a new scene builds once.
TEST_F(FrameCommandsGLTest, BuildIsRefusedOnTheCompiledSceneAndTheSecondTimeWithTheCriticalLine) {
    orvant::test::LogCapture logs;
    command(FrmMainFrame::idBuildOctree);
    EXPECT_TRUE(logs.contains("Cannot build the octree of a compiled scene")) << logs.text();
    engine->newScene();
    command(FrmMainFrame::idBuildOctree);
    // This check has to stand between the two builds, because the line logged by the second one
    // would make it fail.
    EXPECT_FALSE(logs.contains("already been invoke"));
    command(FrmMainFrame::idBuildOctree);
    EXPECT_TRUE(logs.has("CRITICAL", "The compile/build command has already been invoke"))
        << logs.text();
}

TEST_F(FrameCommandsGLTest, SavingTheCompiledSceneWritesItWhole) {
    // The name has no extension and a non-ASCII letter, and the file must appear under exactly
    // this path.
    std::string path = (root / "vilão").string();
    script({path});
    command(FrmMainFrame::idSaveOctree);
    ASSERT_TRUE(fs::exists(path)) << "no extension is added";
    zelvanor::scene::OctreeScene read;
    ASSERT_TRUE(zelvanor::CboLoader::load(&read, path));
    ASSERT_NE(read.getObject("ground"), nullptr);
    zelvanor::render::IRenderable* mesh = read.getObject("ground")->getRenderable();
    ASSERT_NE(mesh, nullptr);
    zelvanor::render::VertexData* vertices = mesh->getVertexData();
    // The two triangles have six corners, but two of them are shared, which leaves four distinct
    // vertices. The document's single normal is repeated for each, so all three attributes have
    // four entries.
    EXPECT_EQ(vertices->getAttribute(ATTRIBUTE_POSITION).size(), 4u);
    EXPECT_EQ(vertices->getAttribute(ATTRIBUTE_NORMAL).size(), 4u);
    EXPECT_EQ(vertices->getAttribute(ATTRIBUTE_TEXCOORD0).size(), 4u);
}

// A save that fails is reported where the user looks, not only in the log.
TEST_F(FrameCommandsGLTest, AFailedSaveShowsTheReason) {
    // The folder is never created, so the file cannot be opened for writing.
    std::string path = (root / "missing" / "town.cbo").string();
    ScriptedDialogs& dialogs = script({path});
    command(FrmMainFrame::idSaveOctree);
    EXPECT_EQ(dialogs.messages,
              std::vector<wxString>{wxString::FromUTF8("error Orvant: Cannot open file: " + path)});
}

TEST_F(FrameCommandsGLTest, ConvertNamesTheScenesItCouldNotSaveInsteadOfSayingDone) {
    fs::create_directories(root / "in");
    fs::create_directories(root / "out" / "b.cbo");  // a folder where b's scene file would go
    std::ofstream(root / "in" / "a.dae") << kGroundDocument;
    std::ofstream(root / "in" / "b.dae") << kGroundDocument;
    ScriptedDialogs& dialogs = script({(root / "in").string(), (root / "out").string()});

    command(FrmMainFrame::idConvertDirectory);

    const std::string blocked = (root / "out" / "b.cbo").string();
    // One notice covers the whole run and stands in place of the done message. The scene that
    // could be saved is still written, as the last check shows.
    EXPECT_EQ(
        dialogs.messages,
        std::vector<wxString>{wxString::FromUTF8(
            "error Orvant: Some scenes could not be converted:\nCannot open file: " + blocked)});
    EXPECT_TRUE(fs::exists(root / "out" / "a.cbo"));
}

// A cut document is named with its reason, and no empty scene file is written for it.
TEST_F(FrameCommandsGLTest, ConvertWritesNoSceneForADocumentItCouldNotRead) {
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    std::ofstream(root / "in" / "a.dae") << kGroundDocument;
    std::ofstream(root / "in" / "cut.dae") << "<COLLADA><library_geometries>";
    ScriptedDialogs& dialogs = script({(root / "in").string(), (root / "out").string()});

    command(FrmMainFrame::idConvertDirectory);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string shown = dialogs.messages[0].ToStdString(wxConvUTF8);
    // rfind with position 0 tests for a prefix. The reason after the path comes from the reader,
    // so its wording is left open.
    EXPECT_EQ(shown.rfind("error Orvant: Some scenes could not be converted:\n" +
                              (root / "in" / "cut.dae").string() + ": ",
                          0),
              0u)
        << shown;
    EXPECT_TRUE(fs::exists(root / "out" / "a.cbo"));
    EXPECT_FALSE(fs::exists(root / "out" / "cut.cbo"));
}

TEST_F(FrameCommandsGLTest, CancelledSaveWritesNothing) {
    script({""});
    command(FrmMainFrame::idSaveOctree);
    // The root starts with the data folder as its one entry, so a stray file saved there would
    // raise the count to two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(FrameCommandsGLTest, LoadDirectoryAddsTheFilesAndRefreshesPassZero) {
    fs::create_directories(root / "more");
    std::ofstream(root / "more" / "town.dae") << kGroundDocument;
    std::ofstream(root / "more" / "notes.txt") << "ignored";
    // Saves the scene as it stands, with one ground in it. With the document beside it that makes
    // 1 + 1 + 1 = 3 objects, so objects of the same name are kept side by side.
    engine->saveScene("CBO", (root / "more" / "praça.cbo").string());
    orvant::test::LogCapture logs;
    script({(root / "more").string()});
    command(FrmMainFrame::idLoadDirectory);
    EXPECT_TRUE(logs.contains("Loading: " + (root / "more" / "town.dae").string())) << logs.text();
    // The log names every file tried, including the text file, which adds nothing to the scene.
    EXPECT_TRUE(logs.contains("Loading: " + (root / "more" / "notes.txt").string()));
    EXPECT_TRUE(logs.contains("Loading: " + (root / "more" / "praça.cbo").string()));
    EXPECT_EQ(engine->getScene()->getAllObjects()->size(), 3u) << "the ground, then twice more";
    EXPECT_EQ(zelvanor::Project::instance().getPass(0)->getModel(), engine->getScene());
    EXPECT_TRUE(frame->isSceneReady());
}

TEST_F(FrameCommandsGLTest, AboutNamesTheToolkitInUse) {
    ScriptedDialogs& dialogs = script({});
    command(FrmMainFrame::idAbout);
    // Built from the toolkit's own version and platform values, so the test holds when the toolkit
    // is updated.
    wxString expected = wxString("Welcome to Orvant: ") + wxVERSION_STRING + "-" +
                        wxPlatformInfo::Get().GetOperatingSystemIdName() + "-Unicode build";
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{expected});
    EXPECT_TRUE(expected.Contains(
        wxString::Format("%d.%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER)));
}

TEST_F(FrameCommandsGLTest, QuitClosesTheFrame) {
    bool closed = false;
    // Skip passes the event on, so the frame's own closing still runs after this handler. An event
    // that cannot be vetoed means a forced close, which is what sets the flag.
    frame->Bind(wxEVT_CLOSE_WINDOW, [&closed](wxCloseEvent& event) {
        closed = !event.CanVeto();
        event.Skip();
    });
    command(FrmMainFrame::idQuit);
    EXPECT_TRUE(closed);
}

// A scene file cut short beside a whole one: the whole one loads, the cut one is named with its
// reason in the panel over the view, and the first key only puts the panel away.
TEST_F(FrameCommandsGLTest, CutSceneFileIsListedAndTheFirstKeyPutsTheListAway) {
    writeSceneFile("ground", root / "whole.cbo");
    // Binary mode keeps the bytes unchanged, so that half the length is really half the file. The
    // extra parentheses below stop the line from being read as a function declaration.
    std::ifstream in(root / "whole.cbo", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(root / "data" / "cut.cbo", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // The data folder is read only at start-up, so the frame must be started again to meet the cut
    // file.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    orvant::Options options;
    options.dataFolder = (root / "data").string();
    start(options);

    const std::vector<std::string>& lines = frame->getProblems().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Not loaded: cut.cbo: ", 0), 0u) << lines[0];
    // The ground document in the same folder still loads, so one bad file does not count as
    // nothing loaded.
    EXPECT_FALSE(frame->getProblems().nothingLoaded());
    EXPECT_TRUE(frame->getCanvas()->areProblemsShown());
    // F2 normally opens the map. Here it is used up by hiding the list, so the map must stay
    // closed.
    key(WXK_F2);
    EXPECT_FALSE(frame->getCanvas()->areProblemsShown());
    EXPECT_FALSE(frame->getCanvas()->isMenuExpanded());
}

TEST_F(FrameCommandsGLTest, MissingOrEmptyDataFolderLoadsNothingAndSaysWhich) {
    fs::create_directories(root / "empty");
    // The folder is not empty on disk, but holds no file with a town extension, which must be
    // reported like an empty one.
    std::ofstream(root / "empty" / "notes.txt") << "no town here";
    struct Case {
        fs::path folder;
        std::string line;
    } cases[] = {
        {root / "none", "Data folder not found: " + (root / "none").string()},
        {root / "empty", "No town files (.dae, .gltf, .glb, .cbo) in the data folder: " +
                             (root / "empty").string()},
    };
    // The wording differs by cause, and each line ends with the folder's path so the user sees
    // which one was tried.
    for (const Case& c : cases) {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        orvant::Options options;
        options.dataFolder = c.folder.string();
        start(options);
        EXPECT_EQ(frame->getProblems().lines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(frame->getProblems().nothingLoaded());
    }
}

// Opens no window, as each test makes its own frame. The inherited OnInit would parse the command
// line, so it is not called.
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The application object must be set before wxEntryStart, which would otherwise create one
    // itself. The exit code 2 keeps a toolkit that could not start apart from failed tests, which
    // give 1.
    wxApp::SetInstance(new TestApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    orvant::installAssertHandler();
    // No main loop runs around the tests, so queued window work is done only where a test yields
    // or processes idle time.
    return RUN_ALL_TESTS();
}
