#pragma once

#include "base/math.h"
#include "engine/objects/component.h"

namespace Engine {
class Transform;
}  // namespace Engine

// One line of a tree chart: a UI image stretched from one node to another, lit while the
// node it leaves counts as bought. Lives on the line's image object.
class TreeLineLine : public Engine::Component {
public:
    Engine::Color activatedColor = Engine::Color::White();
    Engine::Color unactivatedColor{1.0f, 1.0f, 1.0f, 0.5f};

    // Stretches this line from the centre of from to the centre of to: width = their
    // distance, rotation about z = the direction in degrees, the bar centred on the middle
    // of the two whatever the template's pivot (a pivot at the starting end, as templates
    // are usually drawn, leaves the line's position on from). The nodes may sit under
    // another parent than the line; their centres are carried into the line's parent.
    // Logs and leaves the line unchanged without a rectangle or a node.
    virtual void Init(const Engine::Transform* from, const Engine::Transform* to);
    // The line image (on this object) takes activatedColor or unactivatedColor.
    virtual void SetActivated(bool isActivated);
    // The last state set; false before the first call.
    bool isActivated() const { return isActivated_; }

private:
    bool isActivated_ = false;
};
