#include "effects/gold_effect.h"

#include <utility>

#include "assist/resource_object_pooler.h"
#include "effects/effect_canvas.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tweens.h"

using namespace Engine;
using Brannoc::Assist::ResourceObjectPooler;

namespace {
void ReturnToPool(GameObject* coin) {
    if (ResourceObjectPooler::instance != nullptr) ResourceObjectPooler::instance->ReturnTheObject(coin);
}
}  // namespace

void GoldEffect::Init(Transform* to, std::function<void()> callback) {
    if (to == nullptr) {
        Log::Warning("A coin has no target; it goes back to the pool");
        ReturnToPool(gameObject());
        return;
    }
    Ref<GoldEffect> self(this);
    DOMove(transform(), EffectCanvas::PositionOf(to), kFlightSeconds)
        .SetEase(Ease::InQuart)
        .OnComplete([self, callback = std::move(callback)] {
            if (callback) callback();
            if (self) ReturnToPool(self->gameObject());
        });
}
