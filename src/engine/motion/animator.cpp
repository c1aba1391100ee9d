/*
 * Each step moves the current state's clip time on, fires the events that time passes, then
 * samples the clip's tracks and writes the pose to the bound objects. Play only sets up the state;
 * Advance does the work, reached from the phase registry through StepAnimator. Events come before
 * the pose, so a handler still sees the pose of the step before. States refer to each other by
 * index, which holds because states_ never shrinks and a replaced state keeps its slot. The pose
 * is written again on each step, even after a clip that does not loop has ended, so it overrides
 * other changes to those properties.
 */
#include "engine/motion/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animation_clip.h"
#include "engine/objects/game_object.h"
#include "engine/objects/phase_registry.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"

namespace Engine {
namespace {

// The registry is built on the first call and keeps the step function given then; the argument of
// later calls has no effect, so callers must agree on it.
PhaseRegistry<Animator>& Animators(void (*step)(Animator&)) {
    static PhaseRegistry<Animator> registry(FramePhase::Animation, step);
    return registry;
}

// Chained states of zero-length remainder could hand over forever; a step stops after this many.
constexpr int kMaxTransitionsPerStep = 16;

}  // namespace

void Animator::StepAnimator(Animator& animator) {
    animator.Advance(animator.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnEnable() { Animators(&StepAnimator).Add(this); }

void Animator::OnDisable() { Animators(&StepAnimator).Remove(this); }

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    assert(clip && "a state needs a clip");
    if (!clip) return;
    // Looked up before the name is moved from below.
    const int existing = FindState(name);
    State state{std::move(name), std::move(clip), speed, -1, false, {}, {}, {}};
    if (existing >= 0) {
        // The new state keeps the old slot and its successor, so chains into and out of it still
        // hold. Its bindings start empty and are resolved when it is next started or posed.
        state.next = states_[static_cast<std::size_t>(existing)].next;
        states_[static_cast<std::size_t>(existing)] = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
}

void Animator::SetNext(std::string_view from, std::string_view to) {
    const int a = FindState(from);
    const int b = FindState(to);
    if (a < 0 || b < 0) {
        Log::Error("Animator on {}: cannot chain {} to {}: add both states first", gameObject()->name(), from, to);
        return;
    }
    // An index, not a pointer: AddState may reallocate states_. A state may also be chained to
    // itself.
    states_[static_cast<std::size_t>(a)].next = b;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Error("Animator on {}: no state named {}", gameObject()->name(), state);
        return;
    }
    // Converts to seconds: 0.5 of a 0.4 s clip starts at 0.2. Nothing is posed or fired here; that
    // waits for the next step.
    StartState(index, static_cast<double>(normalizedTime) * states_[static_cast<std::size_t>(index)].clip->length());
}

void Animator::StartState(int index, double time) {
    current_ = index;
    time_ = time;
    startPending_ = true;
    // Counts hand-overs made by Advance as well as calls to Play. FireEvents reads the number
    // afresh for each state, so only a change made during its own handlers stops it.
    ++playSerial_;
    State& state = states_[static_cast<std::size_t>(index)];
    if (!state.bound) Bind(state);
}

// The reference points into states_, so a later AddState can invalidate it; copy the name to keep
// it.
const std::string& Animator::currentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.0f;
    return static_cast<float>(time_ / states_[static_cast<std::size_t>(current_)].clip->length());
}

void Animator::RegisterEventHandler(std::string functionName, std::function<void()> handler, const Object* owner) {
    // hasOwner stays true after the owner is gone, which is how Dispatch tells a handler whose
    // owner died from one that never had an owner.
    Handler h{std::move(handler), {}, owner != nullptr};
    if (owner != nullptr) h.owner = const_cast<Object*>(owner);
    // Also overwrites the empty entry that Dispatch leaves for a name without a handler.
    handlers_.insert_or_assign(std::move(functionName), std::move(h));
}

void Animator::RemoveEventHandler(std::string_view functionName) {
    // Erasing the whole entry means that the next event of this name logs the missing handler
    // again.
    if (auto it = handlers_.find(functionName); it != handlers_.end()) handlers_.erase(it);
}

void Animator::Rebind() {
    // Only the current state is resolved again at once; the others wait until they start.
    for (State& state : states_) state.bound = false;
    if (current_ >= 0) Bind(states_[static_cast<std::size_t>(current_)]);
}

// ---- stepping ----------------------------------------------------------------------

void Animator::Advance(double seconds) {
    if (current_ < 0) return;
    for (int transitions = 0;; ++transitions) {
        const State& state = states_[static_cast<std::size_t>(current_)];
        // Held for the step: a handler may replace the state and with it the clip.
        const std::shared_ptr<const AnimationClip> clip = state.clip;
        // next and rate are copied before any handler runs. A handler that adds a state can
        // reallocate states_, so the state reference must not be used after FireEvents.
        const int next = state.next;
        const double rate = static_cast<double>(speed) * state.speed;
        const double from = time_;
        const double to = from + seconds * rate;
        const double length = clip->length();
        // A positive rate is required because the leftover time is divided by it below. At the
        // transition limit the state simply runs past its end, and the next step hands over with
        // the excess still counted in time_.
        const bool handOver =
            !clip->loop() && next >= 0 && rate > 0.0 && to >= length && transitions < kMaxTransitionsPerStep;
        const double end = handOver ? length : to;
        if (!FireEvents(*clip, from, end, startPending_)) {
            // A handler played another state (it starts on the next step) or destroyed us.
            if (IsAlive()) ApplyPose(states_[static_cast<std::size_t>(current_)]);
            // Returns without touching time_ or startPending_: the handler's Play has set both for
            // the new state, and writing them here would undo it.
            return;
        }
        startPending_ = false;
        time_ = end;
        if (!handOver) break;
        // Turns the excess clip time back into frame time, so that the next state can apply its
        // own speed. With length 0.4, time 0.3, a step of 0.2 s and rate 2, to is 0.7; the excess
        // of 0.3 becomes 0.15 s.
        seconds = (to - length) / rate;
        // Sets startPending_, so an event at 0 of the next state fires within this same step.
        StartState(next, 0.0);
    }
    ApplyPose(states_[static_cast<std::size_t>(current_)]);
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    const auto& events = clip.events();
    // Time running backwards fires nothing.
    if (events.empty() || to < from) return true;
    const unsigned serial = playSerial_;
    const double length = clip.length();
    // A clip that does not loop has one pass; a looping one a pass per loop the step touches.
    const double firstLoop = clip.loop() ? std::floor(from / length) : 0.0;
    // With length 0.4 and a step from 0.3 to 0.9, the loops are 0 to 2. An event at 0.2 then falls
    // at 0.2, 0.6 and 1.0, and only the one at 0.6 is inside the step.
    const double lastLoop = clip.loop() ? std::floor(to / length) : 0.0;
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        const double base = loop * length;
        for (const AnimationEvent& event : events) {
            const double at = base + event.time;
            // Relies on the events being sorted by time: those after this one in the same loop are
            // later still.
            if (at > to) break;
            // The start is left out on ordinary steps because the step before already fired the
            // events at that time.
            if (includeFrom ? at < from : at <= from) continue;
            // Dispatch comes first in the test, so playSerial_ is not read once the animator is
            // reported destroyed.
            if (!Dispatch(event.functionName) || serial != playSerial_) return false;
        }
    }
    return true;
}

bool Animator::Dispatch(const std::string& functionName) {
    auto it = handlers_.find(functionName);
    if (it == handlers_.end()) {
        Log::Warning("Animator on {}: no handler for the event {}", gameObject()->name(), functionName);
        // An empty entry keeps the warning to once per name.
        handlers_.emplace(functionName, Handler{});
        // A missing handler does not interrupt the step; false is kept for a destroyed animator.
        return true;
    }
    const Handler& handler = it->second;
    if (!handler.call || (handler.hasOwner && !handler.owner)) return true;
    // A copy: the handler may replace or remove itself.
    const std::function<void()> call = handler.call;
    call();
    return IsAlive();
}

// ---- pose --------------------------------------------------------------------------

void Animator::Bind(State& state) {
    // Set even if some paths are not found, so the search and its warnings are not repeated on
    // each step.
    state.bound = true;
    const AnimationClip& clip = *state.clip;
    auto resolve = [&](const std::string& path) {
        Binding b;
        Transform* target = transform()->Find(path);
        if (target == nullptr) {
            Log::Warning("Animator on {}: clip {} names {}, which is not there", gameObject()->name(), clip.name(),
                         path);
            // The empty binding is still stored, because ApplyPose pairs bindings with tracks by
            // index.
            return b;
        }
        GameObject* go = target->gameObject();
        b.transform = target;
        b.graphic = go->GetComponent<Graphic>();
        b.spriteRenderer = go->GetComponent<SpriteRenderer>();
        b.image = go->GetComponent<Image>();
        return b;
    };
    // Rebind can bring a state here again; without clearing, the new bindings would land behind
    // the old ones.
    state.curves.clear();
    state.sprites.clear();
    state.actives.clear();
    for (const auto& track : clip.curveTracks()) state.curves.push_back(resolve(track.path));
    for (const auto& track : clip.spriteTracks()) state.sprites.push_back(resolve(track.path));
    for (const auto& track : clip.activeTracks()) state.actives.push_back(resolve(track.path));
}

void Animator::ApplyPose(State& state) {
    // Reached unbound when AddState replaced the current state while it was playing.
    if (!state.bound) Bind(state);
    const AnimationClip& clip = *state.clip;
    const double length = clip.length();
    double t = time_;
    if (clip.loop()) {
        t = std::fmod(t, length);
        // fmod keeps the sign of its first argument: -0.1 in a 0.4 s loop stays -0.1 and becomes
        // 0.3 here.
        if (t < 0.0) t += length;
    } else {
        // Only the sampled time is clamped. time_ itself runs on, which lets normalizedTime pass
        // 1.
        t = std::min(std::max(t, 0.0), length);
    }
    const auto at = static_cast<float>(t);

    const auto& curves = clip.curveTracks();
    for (std::size_t i = 0; i < curves.size() && i < state.curves.size(); ++i) {
        const Binding& b = state.curves[i];
        Transform* target = b.transform.get();
        if (target == nullptr) continue;
        const std::array<float, 4> v = curves[i].Sample(at);
        switch (curves[i].property) {
            case AnimatedProperty::LocalPosition:
                target->set_localPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->set_localEulerAngles({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalScale:
                target->set_localScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::Color: {
                const Color c{v[0], v[1], v[2], v[3]};
                if (Graphic* g = b.graphic.get()) {
                    g->set_color(c);
                } else if (SpriteRenderer* r = b.spriteRenderer.get()) {
                    r->set_color(c);
                }
                break;
            }
        }
    }

    const auto& sprites = clip.spriteTracks();
    for (std::size_t i = 0; i < sprites.size() && i < state.sprites.size(); ++i) {
        const Binding& b = state.sprites[i];
        const std::shared_ptr<Sprite>& sprite = sprites[i].Sample(at);
        // The renderer wins when both components are present. The setters are called only when the
        // sprite differs from the one shown.
        if (SpriteRenderer* r = b.spriteRenderer.get()) {
            if (r->sprite() != sprite) r->set_sprite(sprite);
        } else if (Image* image = b.image.get()) {
            if (image->sprite() != sprite) image->set_sprite(sprite);
        }
    }

    // Active tracks come last, so an object switched on in this step already has its new position,
    // colour and sprite.
    const auto& actives = clip.activeTracks();
    for (std::size_t i = 0; i < actives.size() && i < state.actives.size(); ++i) {
        Transform* target = state.actives[i].transform.get();
        if (target == nullptr) continue;
        const bool active = actives[i].Sample(at);
        if (target->gameObject()->activeSelf() != active) target->gameObject()->SetActive(active);
    }
}

}  // namespace Engine
