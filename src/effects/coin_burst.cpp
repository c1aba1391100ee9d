#include "effects/coin_burst.h"

#include <memory>
#include <random>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "base/random.h"
#include "effects/effect_canvas.h"
#include "effects/gold_effect.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tweens.h"

using namespace Engine;
using Brannoc::Assist::ResourceObjectPooler;

namespace {

// The scatter is decoration: drawn from a source of its own, so that a coin flight never
// changes what the next forging roll gives.
std::mt19937& ScatterSource() {
    static std::mt19937 source{0x5ca77e5u};
    return source;
}

}  // namespace

Routine CoinBurst::Run(CoinBurst burst) {
    // One landing action for the whole burst, shared by its coins.
    const auto onLand = burst.onLand ? std::make_shared<const std::function<void()>>(std::move(burst.onLand)) : nullptr;
    for (int i = 0; i < burst.count; ++i) {
        ResourceObjectPooler* pool = ResourceObjectPooler::instance;
        if (pool == nullptr) {
            Log::Error("No ResourceObjectPooler: the coins stay home");
            co_return;
        }
        // The source or the canvas went away with its screen: nothing left to fly between.
        if (!burst.from || !burst.parent) co_return;
        GameObject* coin = pool->Instantiate(kCoinTemplate);
        if (coin == nullptr) co_return;  // the pool has logged why

        if (auto* image = coin->GetComponent<Image>()) image->set_sprite(burst.sprite);
        Transform* t = coin->transform();
        t->SetParent(burst.parent.get(), true);
        t->SetAsLastSibling();
        t->set_localScale(Vector3::One());
        t->set_position(EffectCanvas::PositionOf(burst.from.get()));

        const float unit = EffectCanvas::WorldUnit();
        const float rx = Random::Range(ScatterSource(), -kScatterWorldUnits, kScatterWorldUnits);
        const float ry = Random::Range(ScatterSource(), -kScatterWorldUnits, kScatterWorldUnits);
        if (auto* flight = coin->GetComponent<GoldEffect>()) {
            flight->Prepare(burst.to.get(), onLand);
            // The scatter moves the coin itself: it ends silently if the coin is destroyed.
            DOMove(t, t->position() + Vector3{rx * unit, ry * unit, 0.0f}, kScatterSeconds)
                .SetEase(Ease::InOutQuart)
                .OnComplete([flight] { flight->Fly(); });
        }

        co_await NextFrame{};
    }
}

std::function<void()> CoinBurst::PulseLanding(Ref<Transform> target, float scale) {
    return [target = std::move(target), scale, pulsing = std::make_shared<bool>(false)] {
        Transform* t = target.get();
        if (t == nullptr || *pulsing) return;
        PlayLandingSound();
        *pulsing = true;
        t->set_localScale(Vector3::One());
        DOScale(t, Vector3{scale, scale, scale}, kPulseSeconds).OnComplete([target, pulsing] {
            if (Transform* back = target.get()) back->set_localScale(Vector3::One());
            *pulsing = false;
        });
    };
}

void CoinBurst::PlayLandingSound() { Brannoc::Assist::SoundManager::PlaySFX(kLandingSound, true); }
