/*
 * Runs a scene frame by frame for a test and hands pointer events to objects found by path. The
 * constructor sets up the clock, runtime, data path and seed, and only then loads the scene, so
 * building it already sees all of them. Events skip hit testing: SendTo calls the handler
 * components on the named object directly.
 */
#include "game_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/random.h"
#include "engine/objects/component.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "engine/widgets/pointer_events.h"
#include "platform/application.h"

using namespace Engine;

namespace {

// Gathers the enabled handlers first and calls them afterwards, so a handler that adds components
// does not disturb the walk over components(). A null object is ignored, as Find has already
// reported it.
template <class Handler, class Call>
void SendTo(GameObject* go, Call call) {
    if (go == nullptr) return;
    std::vector<Handler*> handlers;
    for (const auto& c : go->components()) {
        if (auto* h = dynamic_cast<Handler*>(c.get()); h != nullptr && c->isActiveAndEnabled()) handlers.push_back(h);
    }
    PointerEventData event;
    event.position = go->transform()->position().xy();
    for (Handler* h : handlers) call(h, event);
}

}  // namespace

GameHost::GameHost(std::function<void()> build, unsigned seed) : dataDir_(dataFolder_.path()) {
    auto clock = std::make_unique<SteppedClock>();
    // The runtime takes ownership of the clock, so the plain pointer is taken before the move and
    // is valid only while runtime_ lives.
    clock_ = clock.get();
    runtime_ = std::make_unique<Runtime>(std::move(clock));
    Application::SetPersistentDataPath(dataDir_);
    // State files (the log, the desktop push token) go to the test's folder, not the user's.
    setenv("XDG_STATE_HOME", (dataDir_ / "state").c_str(), 1);
    Random::InitState(seed);
    if (build) {
        runtime_->RegisterScene("Test", std::move(build));
        runtime_->LoadScene("Test");
    }
}

GameHost::~GameHost() {
    // The runtime goes first, while its data path is still set and the folder still exists.
    runtime_.reset();
    Application::SetPersistentDataPath({});
}

void GameHost::Step(int frames) { runtime_->RunFrames(frames); }

void GameHost::StepSeconds(double seconds) {
    // The small slack absorbs rounding in the summed frame times: 0.5 s should end after 30
    // frames, not run a 31st.
    const double until = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < until) runtime_->Frame();
}

GameObject* GameHost::Find(std::string_view path) {
    GameObject* go = runtime_->Find(path);
    EXPECT_NE(go, nullptr) << "no object at " << path;
    return go;
}

void GameHost::PointerDown(std::string_view path) {
    SendTo<PointerDownHandler>(Find(path),
                               [](PointerDownHandler* h, const PointerEventData& e) { h->OnPointerDown(e); });
}

void GameHost::PointerUp(std::string_view path) {
    SendTo<PointerUpHandler>(Find(path), [](PointerUpHandler* h, const PointerEventData& e) { h->OnPointerUp(e); });
}

void GameHost::PointerExit(std::string_view path) {
    SendTo<PointerExitHandler>(Find(path),
                               [](PointerExitHandler* h, const PointerEventData& e) { h->OnPointerExit(e); });
}

// The path is looked up anew for each event, so an absent object is reported three times.
void GameHost::Press(std::string_view path) {
    PointerDown(path);
    PointerUp(path);
    SendTo<PointerClickHandler>(Find(path),
                                [](PointerClickHandler* h, const PointerEventData& e) { h->OnPointerClick(e); });
}
