#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {

class AnimationClip;
class Graphic;
class Image;
class SpriteRenderer;

// Plays named states, each a clip at a speed, on its object and the children the clip's
// tracks name. Steps after the tweens of each frame by Time::deltaTime, while enabled
// and active; a disabled animator holds its pose and time.
//
// Time. A state's time starts at Play and grows with the frames; normalizedTime is that
// time over the clip's length and is not clamped: a clip that does not loop holds its
// last pose while normalizedTime goes past 1 (so "normalizedTime >= 1" means it ended),
// a looping clip wraps its pose and counts its loops in the whole part.
//
// Events. An event fires once each time play crosses its time: the first step after Play
// includes the start time itself (an event at 0 fires then), later steps the range after
// the previous step up to and including the new time, so an event at the length fires
// when the end is reached, a step that crosses several fires them all in time order, and
// a looping clip fires them again on every loop. A handler may call Play: the events and
// the rest of the step of the state it left are dropped, and the new state starts on
// the next step.
class Animator : public Component {
public:
    // Adds the state, or replaces the state of that name. speed multiplies the animator's.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    // When state from (a clip that does not loop) reaches its end, state to starts, with
    // the part of the step that went past the end. Either name must be a state already.
    void SetNext(std::string_view from, std::string_view to);

    // Starts the state from normalizedTime (0 is its start), also when it is the current
    // state: its events fire again. An unknown name logs an error and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // The current state's name; empty before the first Play.
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return current_ >= 0 && currentState() == state; }
    float normalizedTime() const;
    // Seconds of clip time played in the current state.
    float time() const { return static_cast<float>(time_); }

    float speed = 1.0f;            // 0 or more
    bool useUnscaledTime = false;  // true: steps by Time::unscaledDeltaTime

    // The call made by clip events named functionName. With an owner, the handler is
    // skipped once the owner is destroyed (a component binding one of its methods passes
    // itself). An event without a handler logs a warning the first time.
    void RegisterEventHandler(std::string functionName, std::function<void()> handler, const Object* owner = nullptr);
    void RemoveEventHandler(std::string_view functionName);

    // Finds the tracks' targets again (after the hierarchy under the animator changed).
    // Targets are looked up when a state first plays.
    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What each track of a state's clip drives, in the order of the clip's tracks.
    struct Binding {
        Ref<Transform> transform;
        Ref<Graphic> graphic;
        Ref<SpriteRenderer> spriteRenderer;
        Ref<Image> image;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        int next = -1;
        bool bound = false;
        std::vector<Binding> curves;
        std::vector<Binding> sprites;
        std::vector<Binding> actives;
    };
    struct Handler {
        std::function<void()> call;
        Ref<Object> owner;
        bool hasOwner = false;
    };

    static void StepAnimator(Animator& animator);
    int FindState(std::string_view name) const;
    void StartState(int index, double time);
    void Advance(double seconds);
    // Fires the clip's events in the step from..to; false when a handler started another
    // state or destroyed the animator.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    bool Dispatch(const std::string& functionName);
    void Bind(State& state);
    void ApplyPose(State& state);

    std::vector<State> states_;
    std::map<std::string, Handler, std::less<>> handlers_;
    int current_ = -1;
    double time_ = 0.0;
    bool startPending_ = false;  // the next step includes the start time
    unsigned playSerial_ = 0;    // counts Play calls, so a step notices one made by a handler
};

}  // namespace Engine
