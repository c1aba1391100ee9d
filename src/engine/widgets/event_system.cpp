/*
 * Turns one pointer's presses, moves and releases, and the Space hold, into calls on component
 * interfaces. A press raycasts once and fixes which objects will get the down, the click and the
 * drag; moves and the release work from those stored targets and from data_, and Release clears
 * them for the next press. The object under the pointer is tracked apart from them, to send exits.
 * The key hold keeps its own flag and event data, so it can run beside a held pointer.
 */
#include "engine/widgets/event_system.h"

#include <cmath>
#include <cstddef>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"

namespace Engine {
namespace {

// Points on the edge of the clip rectangle count as inside. The target's own rectangle is tested
// in its local space, so turned and scaled graphics work too.
bool Hits(const SceneRenderer::UiTarget& t, Vector2 p) {
    const RectTransform* rt = t.graphic->rectTransform();
    if (rt == nullptr) return false;
    if (t.clip.active()) {
        const float y = RectTransform::RootSize().y - p.y;  // clip rectangles are top-left based
        if (p.x < t.clip.x || p.x > t.clip.x + t.clip.width || y < t.clip.y || y > t.clip.y + t.clip.height) {
            return false;
        }
    }
    // Shrunk to nothing in the plane, a target covers no point (its inverse would send every
    // point to its origin, inside its rectangle).
    const float* m = t.toCanvas.m;
    if (std::abs(m[0] * m[5] - m[4] * m[1]) < 1e-12f) return false;
    const Vector3 local = t.toCanvas.InverseAffine().MultiplyPoint({p.x, p.y, 0.0f});
    return rt->rect().Contains({local.x, local.y});
}

// The first object from go upward with an active handler of the kind.
template <class Handler>
GameObject* HandlerUpFrom(GameObject* go) {
    // A disabled handler is passed over like a missing one and the search goes on to the parent; a
    // null start gives null.
    for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return t->gameObject();
        }
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(GameObject* go, Call call) {
    if (go == nullptr || !go->activeInHierarchy()) return;
    // Collected before the first call, so a handler that adds components to the object does not
    // disturb the loop over them.
    std::vector<Handler*> handlers;
    for (const auto& c : go->components()) {
        if (auto* h = dynamic_cast<Handler*>(c.get()); h != nullptr && c->isActiveAndEnabled()) handlers.push_back(h);
    }
    for (Handler* h : handlers) call(h);
}

}  // namespace

EventSystem::EventSystem() { current_ = this; }

// Clears the pointer only if it is still this one: a system created later stays current when an
// earlier one goes.
EventSystem::~EventSystem() {
    if (current_ == this) current_ = nullptr;
}

GameObject* EventSystem::Raycast(Vector2 position) {
    const auto& targets = walker_.CollectRaycastTargets();
    // Topmost first: the walk collects in drawing order.
    for (std::size_t i = targets.size(); i > 0; --i) {
        const auto& target = targets[i - 1];
        // The first hit ends the search even if nothing handles it, so a plain graphic on top
        // blocks the targets under it.
        if (Hits(target, position)) return target.graphic->gameObject();
    }
    return nullptr;
}

void EventSystem::PointerDown(Vector2 position) {
    // A press that arrives before the last one was released ends the old one first, without a
    // click, at its last position.
    if (held_) Release(data_.position, false);
    held_ = true;
    dragging_ = false;
    data_.position = data_.pressPosition = position;
    data_.delta = {};
    GameObject* hit = Raycast(position);
    hovered_ = hit;
    // The three may differ: a press on a button inside a scrolling list can go to the button and
    // its drag to the list.
    downTarget_ = HandlerUpFrom<PointerDownHandler>(hit);
    clickTarget_ = HandlerUpFrom<PointerClickHandler>(hit);
    dragTarget_ = HandlerUpFrom<DragHandler>(hit);
    Send<DragHandler>(dragTarget_.get(), [&](DragHandler* h) { h->OnInitializePotentialDrag(data_); });
    Send<PointerDownHandler>(downTarget_.get(), [&](PointerDownHandler* h) { h->OnPointerDown(data_); });
}

void EventSystem::PointerMove(Vector2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    GameObject* hit = Raycast(position);
    if (GameObject* old = hovered_.get(); old != nullptr && old != hit) {
        // Exit every handler above the old object that is not also above the new one.
        for (Transform* t = old->transform(); t != nullptr; t = t->parent()) {
            if (hit != nullptr && hit->transform()->IsChildOf(t)) break;
            Send<PointerExitHandler>(t->gameObject(), [&](PointerExitHandler* h) { h->OnPointerExit(data_); });
        }
    }
    hovered_ = hit;
    if (!held_) return;
    // Measured from the press, so slow movement adds up. With a threshold of 20, a press at (100,
    // 100) moved to (112, 116) is exactly 20 away and starts the drag, whose first OnDrag follows
    // in this same call.
    if (!dragging_ && dragTarget_ && (position - data_.pressPosition).Magnitude() >= dragThreshold) {
        dragging_ = true;
        clickTarget_.reset();
        Send<DragHandler>(dragTarget_.get(), [&](DragHandler* h) { h->OnBeginDrag(data_); });
    }
    if (dragging_) Send<DragHandler>(dragTarget_.get(), [&](DragHandler* h) { h->OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 position) {
    if (!held_) return;
    data_.delta = position - data_.position;
    data_.position = position;
    Release(position, true);
}

void EventSystem::Release(Vector2 position, bool click) {
    // Cleared before any handler runs, so one that calls CancelAll does not start a second
    // release.
    held_ = false;
    Send<PointerUpHandler>(downTarget_.get(), [&](PointerUpHandler* h) { h->OnPointerUp(data_); });
    // The release is raycast afresh and compared by handler, so letting go over another child of
    // the same button still clicks.
    if (click && clickTarget_ && HandlerUpFrom<PointerClickHandler>(Raycast(position)) == clickTarget_.get()) {
        Send<PointerClickHandler>(clickTarget_.get(), [&](PointerClickHandler* h) { h->OnPointerClick(data_); });
    }
    if (dragging_) Send<DragHandler>(dragTarget_.get(), [&](DragHandler* h) { h->OnEndDrag(data_); });
    // A lifted finger leaves whatever it was over.
    if (GameObject* old = hovered_.get()) {
        for (Transform* t = old->transform(); t != nullptr; t = t->parent()) {
            Send<PointerExitHandler>(t->gameObject(), [&](PointerExitHandler* h) { h->OnPointerExit(data_); });
        }
    }
    hovered_.reset();
    downTarget_.reset();
    clickTarget_.reset();
    dragTarget_.reset();
    dragging_ = false;
}

void EventSystem::HoldKeyDown() {
    GameObject* target = holdTarget_.get();
    if (target == nullptr || !target->activeInHierarchy() || holdKeyPressing_) return;
    // The key holds the control only where a finger could reach it: not under a dialog, a
    // tab's shade or a full-screen cover.
    const Vector2 at = target->transform()->position().xy();
    GameObject* hit = Raycast(at);
    bool reachable = false;
    for (Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t->gameObject() == target) {
            reachable = true;
            break;
        }
    }
    if (!reachable) return;
    holdKeyPressing_ = true;
    PointerEventData data;
    data.position = data.pressPosition = at;
    Send<PointerDownHandler>(HandlerUpFrom<PointerDownHandler>(target),
                             [&](PointerDownHandler* h) { h->OnPointerDown(data); });
}

void EventSystem::HoldKeyUp() {
    if (!holdKeyPressing_) return;
    // Reset even when the target is gone, or the next key press would be ignored.
    holdKeyPressing_ = false;
    GameObject* target = holdTarget_.get();
    if (target == nullptr) return;
    PointerEventData data;
    data.position = data.pressPosition = target->transform()->position().xy();
    // Reachability is not asked again, so a hold that was covered meanwhile still ends.
    Send<PointerUpHandler>(HandlerUpFrom<PointerUpHandler>(target), [&](PointerUpHandler* h) { h->OnPointerUp(data); });
}

void EventSystem::CancelAll() {
    if (held_) Release(data_.position, false);
    HoldKeyUp();
}

void EventSystem::SendKey(EventSystem* events, KeyCode key, bool down) {
    // Input changes first, so a handler run by the hold already reads the new key state.
    if (down) {
        Input::PressKey(key);
    } else {
        Input::ReleaseKey(key);
    }
    if (key != KeyCode::Space || events == nullptr) return;
    if (down) {
        events->HoldKeyDown();
    } else {
        events->HoldKeyUp();
    }
}

}  // namespace Engine
