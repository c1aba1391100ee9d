/*
 * Flies one coin to a target with a tween, reports the arrival and gives the coin back to the
 * pool. Init is Prepare followed at once by Fly, while a coin that scatters first gets Prepare
 * early and Fly later. Target and callback wait in the members between the two calls, and both are
 * cleared when the coin goes back.
 */
#include "effects/gold_effect.h"

#include <utility>

#include "assist/resource_object_pooler.h"
#include "base/log.h"
#include "effects/effect_canvas.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tweens.h"

using namespace Engine;
using Brannoc::Assist::ResourceObjectPooler;

namespace {
void ReturnToPool(GameObject* coin) {
    if (ResourceObjectPooler::instance != nullptr) ResourceObjectPooler::instance->ReturnTheObject(coin);
}
}  // namespace

void GoldEffect::Init(Transform* to, std::function<void()> callback) {
    Init(to, callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr);
}

void GoldEffect::Init(Transform* to, std::shared_ptr<const std::function<void()>> callback) {
    Prepare(to, std::move(callback));
    Fly();
}

void GoldEffect::Prepare(Transform* to, std::shared_ptr<const std::function<void()>> callback) {
    target_ = to;
    callback_ = std::move(callback);
}

void GoldEffect::Fly() {
    Transform* to = target_.get();
    if (to == nullptr) {
        Log::Warning("A coin has no target; it goes back to the pool");
        // A pooled coin lives on, so it must not keep the burst's shared callback alive.
        callback_.reset();
        ReturnToPool(gameObject());
        return;
    }
    // The tween moves this coin, so it ends (without calling back) if the coin goes away:
    // capturing the bare pointer is safe and keeps the callback within std::function's
    // small buffer.
    DOMove(transform(), EffectCanvas::PositionOf(to), kFlightSeconds).SetEase(Ease::InQuart).OnComplete([this] {
        Land();
    });
}

void GoldEffect::Land() {
    // Moving the callback out empties the member before the call and keeps the function alive
    // while it runs, even if it destroys this coin.
    const std::shared_ptr<const std::function<void()>> callback = std::move(callback_);
    target_.reset();
    if (callback && *callback) (*callback)();
    // The callback may have destroyed the coin, which then must not enter the pool.
    if (IsAlive()) ReturnToPool(gameObject());
}
