#pragma once

#include "base/object.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/widgets/input.h"
#include "engine/widgets/pointer_events.h"

namespace Engine {

class GameObject;

// Routes one pointer (mouse or a finger) to the UI: a press goes to the topmost raycast
// target under it and from there up the hierarchy to the first object that handles it.
// The pressed object gets the release, and the click when the release is still over it;
// moving off the object sends an exit; moving far enough starts a drag, which cancels
// the click. Positions are canvas pixels, origin bottom-left.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current() { return current_; }

    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    bool pointerHeld() const { return held_; }

    // The object the hold key (Space) presses, as if a finger held it.
    void SetHoldKeyTarget(GameObject* target) { holdTarget_ = target; }
    void HoldKeyDown();
    void HoldKeyUp();
    // A key as the game reads it, from a keyboard or a script: Input sees it, and Space also
    // holds the hold target of events (when there is an event system).
    static void SendKey(EventSystem* events, KeyCode key, bool down);
    // A lost focus ends every press.
    void CancelAll();

    // The topmost raycast target's object under the position, or null.
    GameObject* Raycast(Vector2 position);

    // Pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 20.0f;

private:
    void Release(Vector2 position, bool click);

    static inline EventSystem* current_ = nullptr;
    SceneRenderer walker_;
    bool held_ = false;
    bool dragging_ = false;
    PointerEventData data_;
    Ref<GameObject> hovered_;
    Ref<GameObject> downTarget_;   // got the pointer down
    Ref<GameObject> clickTarget_;  // would get the click
    Ref<GameObject> dragTarget_;
    Ref<GameObject> holdTarget_;
    bool holdKeyPressing_ = false;
};

}  // namespace Engine
