#pragma once

#include <functional>
#include <memory>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Transform;
}  // namespace Engine

// The flight of one pooled coin (or flying icon) after its scatter: to the target, then
// back to the pool. Sits on the "Prefabs/MoneyEffect_Image" template.
class GoldEffect : public Engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    // Tweens the coin to where `to` is now (over 0.5 s, in-quart easing); on arrival calls
    // callback, if set, and hands the coin back to the pool. Without a target the coin goes
    // back at once and callback is not called.
    void Init(Engine::Transform* to, std::function<void()> callback);
    // The same with a callback shared by a whole burst: starting the flight then copies
    // nothing that needs the heap, so coins change legs without allocating.
    void Init(Engine::Transform* to, std::shared_ptr<const std::function<void()>> callback);

    // Remembers where the coin will fly once its scatter ends (see Fly).
    void Prepare(Engine::Transform* to, std::shared_ptr<const std::function<void()>> callback);
    // Starts the flight prepared with Prepare.
    void Fly();

private:
    void Land();

    Engine::Ref<Engine::Transform> target_;
    std::shared_ptr<const std::function<void()>> callback_;
};
