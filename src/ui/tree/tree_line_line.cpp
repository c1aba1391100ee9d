#include "ui/tree/tree_line_line.h"

#include <cmath>

#include "base/log.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"

namespace {

// A node's centre in the space of parent (the world when there is none): the middle of its
// rectangle for a UI node, its origin otherwise.
Engine::Vector2 CentreIn(const Engine::Transform& node, const Engine::Transform* parent) {
    Engine::Vector3 local{};
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&node)) local = rect->rect().center();
    const Engine::Vector3 world = node.TransformPoint(local);
    return (parent != nullptr ? parent->InverseTransformPoint(world) : world).xy();
}

}  // namespace

void TreeLineLine::Init(const Engine::Transform* from, const Engine::Transform* to) {
    Engine::RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr || from == nullptr || to == nullptr) {
        Engine::Log::Error("TreeLineLine {}: a line needs a UI rectangle and both of its nodes", gameObject()->name());
        return;
    }
    const Engine::Transform* parent = rect->parent();
    const Engine::Vector2 start = CentreIn(*from, parent);
    const Engine::Vector2 end = CentreIn(*to, parent);
    const Engine::Vector2 d = end - start;
    const float length = d.Magnitude();
    const float radians = std::atan2(d.y, d.x);

    // The width follows the length whatever the template's horizontal anchors stretch over.
    const float anchored = rect->parentSize().x * (rect->anchorMax().x - rect->anchorMin().x);
    rect->set_sizeDelta({length - anchored, rect->sizeDelta().y});
    rect->set_localEulerAngles({0.0f, 0.0f, radians * Engine::kRadToDeg});

    // Put the bar's centre on the segment's middle: the position is the pivot's, so step
    // back from the middle by the pivot's offset from the centre, turned and scaled as the
    // line is.
    const float height = rect->rect().height;
    const Engine::Vector2 pivot = rect->pivot();
    const Engine::Vector3 scale = rect->localScale();
    const Engine::Vector2 offset{(0.5f - pivot.x) * length * scale.x, (0.5f - pivot.y) * height * scale.y};
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Engine::Vector2 turned{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    const Engine::Vector2 at = (start + end) * 0.5f - turned;
    rect->set_localPosition({at.x, at.y, rect->localPosition().z});
}

void TreeLineLine::SetActivated(bool isActivated) {
    isActivated_ = isActivated;
    if (auto* image = GetComponent<Engine::Image>()) image->set_color(isActivated ? activatedColor : unactivatedColor);
}
