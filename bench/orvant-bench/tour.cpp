/*
 * Draws the benchmark's frames and turns them into figures. runTour leads the main camera through
 * the viewpoints, below the river and through a stereo leg, and for each heading turnRound takes
 * one record from measuredFrame. That function puts clocks and an allocation count around the
 * drawing, copies the shared frame counters and only then does the extra drawing for the object-ID
 * image and the image check. runPaced works apart from this and keeps just the times between
 * buffer swaps. Both move the engine's own main camera and leave it where the last frame put it.
 */
#include "tour.h"

#include <GL/glew.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "allocationcount.h"
#include "engine/project.h"
#include "framepacer.h"
#include "geometry/iboundingvolume.h"
#include "glxwindow.h"
#include "imagecheck.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "math/mat4.h"
#include "processclocks.h"
#include "render/framestats.h"
#include "render/frustum.h"
#include "render/irenderable.h"
#include "render/irenderer.h"
#include "render/objectidimage.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/rendermanager.h"
#include "render/vertexdata.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"
#include "viewer/viewerscene.h"

namespace orvantbench {
namespace {

using zelvanor::math::Vec3;
using Clock = std::chrono::steady_clock;

const char* const kWaterObject = "pPlane1";
// Height of the river surface above the water object's own translation: an object at y = 2 has its
// surface at 6.227.
constexpr float kWaterHeight = 4.227f;
constexpr double kTwoPi = 6.283185307179586;

// Looks along the horizontal plane at step / steps of a full circle, starting at -z. With 4 steps,
// step 0 gives (0, 0, -1), step 1 gives (1, 0, 0) and step 2 gives (0, 0, 1), up to rounding.
// steps must not be zero, or the direction becomes NaN.
void face(zelvanor::scene::Camera& camera, int step, int steps) {
    double angle = kTwoPi * step / steps;
    camera.getDirection() =
        Vec3(static_cast<float>(std::sin(angle)), 0.0f, -static_cast<float>(std::cos(angle)));
}

// Adds up index counts without looking at positions, so triangles outside the view count too. A
// group whose material id finds no material is counted here, while trianglesMeetingView leaves it
// out.
std::uint64_t trianglesOf(zelvanor::scene::IScene& scene, zelvanor::scene::ISceneObject& object) {
    zelvanor::render::IRenderable* renderable = object.getRenderable();
    if (!renderable) return 0;
    std::uint64_t count = 0;
    for (zelvanor::materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        zelvanor::materials::Material* material = scene.getMaterialById(group->getMaterialId());
        if (material && !material->getEnabled()) continue;
        count += static_cast<std::uint64_t>(group->getIndexData()->getIndexCount() / 3);
    }
    return count;
}

// The frustum of the main camera as the render algorithm sets it up.
zelvanor::render::Frustum applyCamera(zelvanor::scene::Camera& camera) {
    zelvanor::render::IRenderer* renderer =
        zelvanor::render::RenderManager::instance()->getRenderer();
    // Both matrices start from identity so that nothing the last frame left in them reaches the
    // planes.
    renderer->setMatrixMode(zelvanor::render::IRenderer::kProjection);
    renderer->loadIdentity();
    renderer->setMatrixMode(zelvanor::render::IRenderer::kModelview);
    renderer->loadIdentity();
    renderer->setCamera(&camera);
    zelvanor::render::Frustum frustum;
    // Planes taken from the combined matrix are in world space, so points must be in world
    // coordinates before they are tested against them.
    frustum.extractPlanes(renderer->getProjectionModelviewMatrix());
    return frustum;
}

// The triangles of the objects that own a pixel of the main camera's view from its eye shifted
// sideways by shift.
std::uint64_t visibleFromEye(zelvanor::Engine& engine, zelvanor::render::IObjectIdImage& image,
                             float shift) {
    zelvanor::scene::IScene& scene = *engine.getScene();
    zelvanor::scene::Camera& camera = *scene.getCamera(zelvanor::viewer::kMainCamera);
    // The shift has to be set before the matrices, the visible objects and the ID image are made,
    // so that all three belong to the same eye. It goes back to zero below, or the next frame
    // would start off centre.
    camera.setEyeShift(shift);
    const zelvanor::render::Frustum frustum = applyCamera(camera);
    // Static so that their storage is reused from frame to frame; calls must therefore not
    // overlap.
    static std::vector<zelvanor::scene::ISceneObject*> objects;
    static std::vector<bool> owners;
    objects = *scene.getVisibleObjects(&frustum, &camera);
    image.findOwners(scene, objects, owners);
    camera.setEyeShift(0.0f);
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // owners runs parallel to objects. One visible pixel is enough to add all the triangles of
        // the object.
        if (owners[i]) count += trianglesOf(scene, *objects[i]);
    }
    return count;
}

// A stereo frame is two images, one per eye, each drawn with the objects that own a pixel of it,
// so each eye's owners count.
std::uint64_t visibleTriangles(zelvanor::Engine& engine, zelvanor::render::IObjectIdImage& image) {
    zelvanor::render::IRenderer* renderer =
        zelvanor::render::RenderManager::instance()->getRenderer();
    if (!renderer->isStereo()) return visibleFromEye(engine, image, 0.0f);
    const float shift = zelvanor::render::LiSPSMAlgorithm::kEyeShift;
    // An object of 100 triangles seen by both eyes adds 200. Each call resets the shift itself, so
    // it does not matter which of the two runs first.
    return visibleFromEye(engine, image, shift) + visibleFromEye(engine, image, -shift);
}

// What measuredFrame needs besides the camera. It owns nothing: runTour keeps the ID image and the
// check alive while it is in use.
struct Tour {
    zelvanor::Engine& engine;
    GlxWindow& window;
    zelvanor::render::IObjectIdImage& idImage;
    ImageCheck* check;  // null unless images are checked
};

FrameRecord measuredFrame(Tour& tour) {
    zelvanor::Engine& engine = tour.engine;
    zelvanor::render::FrameStats& stats = zelvanor::render::frameStats();
    stats.reset();
    FrameRecord record;
    Clock::time_point start = Clock::now();
    const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    std::uint64_t allocationsBefore = allocationCount();
    if (tour.check) {
        // The clock is held before drawing, and the image is kept before the swap, because the
        // back buffer is undefined afterwards. Keeping the image falls inside the times measured
        // below.
        tour.check->holdClockForNextFrame();
        drawFrame(engine);
        tour.check->keepDrawnImage();
        presentFrame(tour.window);
    } else {
        renderFrame(engine, tour.window);
    }
    record.allocations = allocationCount() - allocationsBefore;
    record.cpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    record.processCpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
    record.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // stats refers to shared counters, so they are copied before visibleTriangles, which culls and
    // draws again and could change them.
    record.objectsTested = stats.objectsTested;
    record.nodesTested = stats.nodesTested;
    record.objectsSubmitted = stats.objectsSubmitted;
    record.triangles = stats.triangles;
    record.drawCalls = stats.drawCalls;
    record.materialsApplied = stats.materialsApplied;
    record.textureBinds = stats.textureBinds;
    record.occlusionQueries = stats.occlusionQueries;
    record.visibleTriangles = visibleTriangles(engine, tour.idImage);
    if (tour.check) record.differingShare = tour.check->differingShare(engine);
    return record;
}

// Adds one record per heading, from wherever the caller has put the camera. With 36 frames the
// view turns 10 degrees each time and stops at 350, so the first heading is not drawn twice.
void turnRound(Tour& tour, zelvanor::scene::Camera& camera, int frames, TourFigures& figures) {
    for (int i = 0; i < frames; ++i) {
        face(camera, i, frames);
        figures.frames.push_back(measuredFrame(tour));
    }
}

// True when one plane has all three corners on its outer side. A triangle with one corner out past
// the left plane and the others above the top gives false, even if it misses the view. A corner
// exactly on a plane, at distance 0, is not outside.
bool outsideOnePlane(const zelvanor::render::Frustum& frustum, const Vec3 (&corner)[3]) {
    for (int plane = 0; plane < zelvanor::render::Frustum::kPlaneCount; ++plane) {
        bool allOut = true;
        for (const Vec3& p : corner) allOut = allOut && frustum.distance(plane, p) < 0.0f;
        if (allOut) return true;
    }
    return false;
}

std::uint64_t trianglesMeetingView(zelvanor::scene::IScene& scene,
                                   const zelvanor::render::Frustum& frustum,
                                   zelvanor::scene::ISceneObject& object) {
    zelvanor::render::IRenderable* renderable = object.getRenderable();
    if (!renderable) return 0;
    const zelvanor::render::AttributeList& positions =
        renderable->getVertexData()->getAttribute(zelvanor::render::ATTRIBUTE_POSITION);
    // Without a transform the positions are taken as world coordinates already.
    const zelvanor::math::Mat4* matrix =
        object.getTransform() ? object.getTransform()->getMatrix() : nullptr;
    std::uint64_t count = 0;
    for (zelvanor::materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        zelvanor::materials::Material* material = scene.getMaterialById(group->getMaterialId());
        if (!material || !material->getEnabled()) continue;
        const zelvanor::render::IndexList& indices = group->getIndexData()->getIndexList();
        // An incomplete triple at the end is left out: 8 indices give t = 0 and t = 3, two
        // triangles.
        for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
            Vec3 corner[3];
            for (int k = 0; k < 3; ++k) {
                // The corner is a copy, so transforming it in place leaves the vertex data alone.
                corner[k] = positions[indices[t + k]];
                if (matrix) matrix->transformPoint(corner[k]);
            }
            if (!outsideOnePlane(frustum, corner)) ++count;
        }
    }
    return count;
}

// The same matrices the render algorithm sets, read back to cull triangle by triangle.
std::uint64_t cullingIdeal(zelvanor::Engine& engine, zelvanor::scene::Camera& camera) {
    const zelvanor::render::Frustum frustum = applyCamera(camera);
    zelvanor::scene::IScene& scene = *engine.getScene();
    std::uint64_t count = 0;
    // Only objects that the scene's own culling keeps are examined triangle by triangle.
    for (zelvanor::scene::ISceneObject* object : *scene.getVisibleObjects(&frustum, &camera)) {
        count += trianglesMeetingView(scene, frustum, *object);
    }
    return count;
}

// Puts the eye one unit below the river surface, above the water object's centre.
bool diveUnderWater(zelvanor::scene::IScene& scene, zelvanor::scene::Camera& camera) {
    zelvanor::scene::ISceneObject* water = scene.getObject(kWaterObject);
    // Without a usable water object the camera is not moved, and runTour skips the leg.
    if (!water || !water->getTransform() || !water->getBoundingVolume()) return false;
    float level = water->getTransform()->getTranslation().y + kWaterHeight;
    Vec3 spot = *water->getBoundingVolume()->getCenter();
    spot.y = level;
    camera.getTransform()->setTranslation(spot);
    // The result is not needed; the call is there so that getPosition below answers for the
    // translation just set.
    camera.getViewTransform();
    // The eye need not sit at the camera's translation, so its offset is measured and taken off as
    // well. With level 10 and the eye found at 11.7, y becomes 10 - 2.7 = 7.3, which puts the eye
    // at 9.
    spot.y -= camera.getPosition().y - level + 1.0f;
    camera.getTransform()->setTranslation(spot);
    return true;
}

}  // namespace

// Leaves the frame unswapped, so that measuredFrame can keep its image before presentFrame shows
// it.
void drawFrame(zelvanor::Engine& engine) {
    engine.step();
    zelvanor::Project::instance().renderPasses();
    engine.render();
}

void presentFrame(GlxWindow& window) {
    window.swapBuffers();
    // Waits until the drawing is complete, so that times taken around a frame include it and not
    // just the queueing of commands.
    glFinish();
}

void renderFrame(zelvanor::Engine& engine, GlxWindow& window) {
    drawFrame(engine);
    presentFrame(window);
}

// Three viewpoints at 36 frames, with the river and stereo legs, give 5 * 36 = 180 records, while
// viewpoints stays 3.
TourFigures runTour(zelvanor::Engine& engine, GlxWindow& window, int framesPerSpot,
                    bool checkImages) {
    TourFigures figures;
    const std::unique_ptr<zelvanor::render::IObjectIdImage> idImage =
        zelvanor::render::createObjectIdImage(window.width(), window.height());
    std::unique_ptr<ImageCheck> check;
    if (checkImages) check = std::make_unique<ImageCheck>(window.width(), window.height());
    // A check that does not get ready is left out of the tour, and the frames are then drawn
    // without it.
    figures.imagesChecked = check && check->isReady();
    Tour tour{engine, window, *idImage, figures.imagesChecked ? check.get() : nullptr};
    zelvanor::scene::IScene& scene = *engine.getScene();
    zelvanor::scene::Camera& camera = *scene.getCamera(zelvanor::viewer::kMainCamera);
    engine.disablePhysics();
    bool first = true;
    for (const auto& spot : engine.getViewpoints()) {
        camera.getTransform()->setTranslation(spot.second.position);
        if (first) {
            face(camera, 0, framesPerSpot);
            // This frame is not added to figures.frames. The camera must stay as it is until
            // cullingIdeal has run, so that both numbers describe one view.
            figures.idealFrameTriangles = measuredFrame(tour).triangles;
            figures.idealTriangles = cullingIdeal(engine, camera);
            first = false;
        }
        turnRound(tour, camera, framesPerSpot, figures);
        ++figures.viewpoints;
    }
    if (diveUnderWater(scene, camera)) {
        figures.underWater = true;
        turnRound(tour, camera, framesPerSpot, figures);
    }
    if (!engine.getViewpoints().empty()) {
        // The river leg may have moved the camera, so it is put back first.
        camera.getTransform()->setTranslation(engine.getViewpoints().begin()->second.position);
        engine.stereoOn();
        turnRound(tour, camera, framesPerSpot, figures);
        engine.stereoOff();
    }
    if (check) check->release();
    return figures;
}

}  // namespace orvantbench

namespace orvantbench {

// Draws frames + 1 frames to get frames intervals: 100 intervals take 101 swaps.
PacingFigures runPaced(zelvanor::Engine& engine, GlxWindow& window, int frames) {
    constexpr std::chrono::milliseconds kMinimumFrame(15);
    PacingFigures figures;
    zelvanor::scene::Camera& camera = *engine.getScene()->getCamera(zelvanor::viewer::kMainCamera);
    if (!engine.getViewpoints().empty()) {
        camera.getTransform()->setTranslation(engine.getViewpoints().begin()->second.position);
    }
    orvant::FramePacer pacer(kMinimumFrame);
    Clock::time_point previous = Clock::now();
    for (int i = 0; i <= frames; ++i) {
        face(camera, i, frames);
        pacer.startFrame();
        engine.step();
        zelvanor::Project::instance().renderPasses();
        engine.render();
        // Finishing before the wait makes the drawing count towards the 15 ms: a frame done after
        // 9 ms waits about 6 more, and the swap follows at once.
        glFinish();
        pacer.waitForMinimum();
        window.swapBuffers();
        Clock::time_point presented = Clock::now();
        // The first frame follows the tour, not a paced frame.
        if (i > 0) {
            figures.intervalsMs.push_back(
                std::chrono::duration<double, std::milli>(presented - previous).count());
        }
        previous = presented;
    }
    return figures;
}

}  // namespace orvantbench
