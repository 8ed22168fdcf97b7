#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "math/vec3.h"
#include "options.h"

class wxWindow;

namespace zelvanor {
class Engine;
namespace scene {
class Camera;
}
}  // namespace zelvanor

namespace orvant {

// Steps the viewer takes on its own after start-up, one frame at a time, through the same key and
// mouse handlers a visitor uses: a chosen start view for screenshots, or the tour that jumps to
// every map spot, lets the walker settle and writes where the eye came to rest.
class ViewerScript {
public:
    // True once the task has finished; it is then dropped and the next one starts.
    using Task = std::function<bool()>;

    void add(Task task) { tasks.push_back(std::move(task)); }
    // Called after each drawn frame.
    void afterFrame(wxWindow* canvas, zelvanor::Engine* engine, zelvanor::scene::Camera* camera);
    bool isDone() const { return tasks.empty(); }

    // A start view for the options, or null when they ask for none.
    static std::unique_ptr<ViewerScript> forOptions(const Options& options);

private:
    void addWait(int frames);
    void addJump(int index);
    void addSettle(std::function<void(const zelvanor::math::Vec3& eye)> done);
    void addUnderWater(int marker);
    void addFloodCheck();
    void addTour(const std::string& reportFile);

    void sendKey(int keyCode);
    void sendClick(int x, int y);
    bool placeFacingMarker(const char* name);
    float waterLevel();

    std::deque<Task> tasks;
    wxWindow* canvas = nullptr;
    zelvanor::Engine* engine = nullptr;
    zelvanor::scene::Camera* camera = nullptr;
    std::shared_ptr<std::ofstream> report;
};

}  // namespace orvant
