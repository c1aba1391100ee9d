#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/scripting/script_event.h"

namespace Engine {

class Presenter;
class Runtime;

// An event that could not run: its target was missing or inactive, its screenshot was not
// written, or the run ended before its frame.
struct ScriptProblem {
    int line = 0;
    int frame = 0;
    std::string message;
};

// Plays a script's events against a running game: a hook at the input phase of each frame
// runs the events of that frame in file order, after the presenter has pumped the
// window's input, so they reach the game as a finger and keys would. Pointer actions go
// to the presenter's event system at the target's point (what is in front takes the
// touch), keys to Input and the event system as the SDL back end sends them, screenshots
// through the presenter. The frame the player sees first is frame 0.
// Make it after the presenter: hooks of one phase run in the order they were added.
class ScriptPlayer {
public:
    using Reporter = std::function<void(const ScriptProblem&)>;

    // report, if given, hears each problem when it happens.
    ScriptPlayer(Runtime& runtime, Presenter& presenter, std::vector<ScriptEvent> events, Reporter report = {});
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Frames that have begun since the player was made.
    int framesSeen() const { return frame_; }
    // Whether a quit event has run.
    bool quit() const { return quit_; }
    // Events whose frame has not come yet.
    std::size_t pending() const { return events_.size() - next_; }

    // After the run: reports the events whose frame never came (unless a quit ended it).
    void Finish();
    const std::vector<ScriptProblem>& problems() const { return problems_; }

private:
    void RunFrame();
    void Run(const ScriptEvent& event);
    void Report(const ScriptEvent& event, std::string message);

    Runtime& runtime_;
    Presenter& presenter_;
    std::vector<ScriptEvent> events_;  // by frame, then file order
    Reporter report_;
    std::size_t next_ = 0;
    int frame_ = 0;
    bool quit_ = false;
    bool finished_ = false;
    Vector2 pointer_;  // script units (1080 x 1920 whatever the canvas), top left
    std::vector<ScriptProblem> problems_;
    // Screenshot callbacks hold it weakly, so a player gone before its frame is drawn is not called.
    std::shared_ptr<ScriptPlayer*> self_;
    int hook_ = 0;
};

}  // namespace Engine
