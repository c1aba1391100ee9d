/*
 * Feeds a list of timed events into a running game, one batch per frame. The constructor sorts the
 * events and hooks into the input phase; each call of the hook advances the frame count and runs
 * what has come due. A target is resolved at that moment, turned into script units, and converted
 * to the event system's axes only when sent. Problems are collected and passed to the reporter as
 * they occur. Finish belongs after the last frame, because it reports what is still waiting and
 * marks it as consumed.
 */
#include "engine/scripting/script_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/backends/presenter.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/scripting/script_target.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input.h"

namespace Engine {
namespace {

// Script units (top left, y down) to the event system's canvas pixels (bottom left, y up).
Vector2 ToEventSystem(Vector2 p) {
    // The y axis flips after scaling: on a 2160 x 3840 canvas, script point (540, 480) becomes
    // (1080, 3840 - 960) = (1080, 2880).
    const Vector2 canvas = RectTransform::RootSize();
    const float scaleX = canvas.x / kScriptCanvasWidth, scaleY = canvas.y / kScriptCanvasHeight;
    return {p.x * scaleX, canvas.y - p.y * scaleY};
}

// Canvas units (top left, y down), as an object's rectangle is measured, to script units:
// the canvas is 1080 x 1920 only at a UI scale of 100 %.
Vector2 CanvasToScript(Vector2 p) {
    const Vector2 canvas = RectTransform::RootSize();
    return {p.x * kScriptCanvasWidth / canvas.x, p.y * kScriptCanvasHeight / canvas.y};
}

}  // namespace

ScriptPlayer::ScriptPlayer(Runtime& runtime, Presenter& presenter, std::vector<ScriptEvent> events, Reporter report)
    : runtime_(runtime),
      presenter_(presenter),
      events_(std::move(events)),
      report_(std::move(report)),
      self_(std::make_shared<ScriptPlayer*>(this)) {
    // RunFrame looks only at the front of the remaining list, so frames must ascend. The sort has
    // to be stable to keep file order within a frame: a down and an up of frame 5 must not swap.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // The hook captures this, so the destructor has to remove it before the player goes away.
    hook_ = runtime_.AddHook(FramePhase::Input, [this] { RunFrame(); });
}

ScriptPlayer::~ScriptPlayer() {
    *self_ = nullptr;
    runtime_.RemoveHook(hook_);
}

void ScriptPlayer::RunFrame() {
    // The frame gets the old count, so the first call runs frame 0 while framesSeen() already
    // gives 1. A quit also stops later events of the same frame.
    const int frame = frame_++;
    while (!quit_ && next_ < events_.size() && events_[next_].frame <= frame) Run(events_[next_++]);
}

void ScriptPlayer::Report(const ScriptEvent& event, std::string message) {
    problems_.push_back({event.line, event.frame, std::move(message)});
    if (report_) report_(problems_.back());
}

void ScriptPlayer::Run(const ScriptEvent& event) {
    EventSystem& events = presenter_.events();
    // Without a target the action happens where the pointer was left. Keys, text and screenshots
    // also keep this value, so storing it at the end changes nothing for them.
    Vector2 at = pointer_;
    if (event.target.kind != ScriptTarget::Kind::None) {
        const ResolvedTarget target = ResolveTarget(runtime_, event.target);
        if (!target.ok()) {
            Report(event, target.error + "; skipped");
            // Leaves before pointer_ is updated: a skipped action does not move the pointer, and a
            // later bare "up" still lifts at the old place.
            return;
        }
        // A point target is already in script units; an object's center comes in canvas units and
        // needs converting.
        at = event.target.kind == ScriptTarget::Kind::Point ? target.point : CanvasToScript(target.point);
    }
    switch (event.action) {
        case ScriptAction::Down:
            events.PointerDown(ToEventSystem(at));
            break;
        case ScriptAction::Move:
            events.PointerMove(ToEventSystem(at));
            break;
        case ScriptAction::Up:
            // A finger that lifts elsewhere slid there first.
            if (!(at == pointer_)) events.PointerMove(ToEventSystem(at));
            events.PointerUp(ToEventSystem(at));
            break;
        case ScriptAction::Tap:
            events.PointerDown(ToEventSystem(at));
            events.PointerUp(ToEventSystem(at));
            break;
        case ScriptAction::Key:
            EventSystem::SendKey(&events, event.key, event.keyDown);  // as the window sends a key
            break;
        case ScriptAction::Text:
            Input::AddText(event.text);  // as the window sends committed text
            break;
        case ScriptAction::Screenshot: {
            std::weak_ptr<ScriptPlayer*> self = self_;
            // The event is captured by copy, since the callback may run after this call returns
            // and needs the line, frame and file name for its report.
            presenter_.RequestScreenshot(event.file, [self, event](bool written) {
                const std::shared_ptr<ScriptPlayer*> player = self.lock();
                if (!written && player && *player != nullptr) {
                    (*player)->Report(event, fmt::format("the screenshot {} was not written", event.file));
                }
            });
            break;
        }
        case ScriptAction::Quit:
            quit_ = true;
            runtime_.RequestQuit();
            break;
    }
    pointer_ = at;
}

void ScriptPlayer::Finish() {
    if (finished_) return;
    finished_ = true;
    // After a quit the remaining events were cut off on purpose, so they are not problems, and
    // pending() still counts them.
    if (quit_) return;
    for (std::size_t i = next_; i < events_.size(); ++i) {
        Report(events_[i], frame_ == 0 ? std::string("the run ended before any frame; not run")
                                       : fmt::format("the run ended after frame {}; not run", frame_ - 1));
    }
    // Leaves pending() at 0 once the leftovers have been reported.
    next_ = events_.size();
}

}  // namespace Engine
