#pragma once

#include "base/math.h"

namespace Engine {

// A press on the screen, in canvas units (1080 x 1920, origin at the lower left).
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // movement since the last event of this pointer
    int pointerId = 0;
};

// Components receive presses by implementing these; the input system sends each event
// to the topmost object under the pointer that accepts it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// A drag starts once a pressed pointer has moved a few pixels; it cancels the click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    // The press that may become a drag has begun (a scroll view stops gliding here).
    virtual void OnInitializePotentialDrag(const PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace Engine
