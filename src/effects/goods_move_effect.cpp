/*
 * Validates a request for flying icons, chooses what the target does on landing and runs a
 * CoinBurst as a routine of this component. A target with an Animator replays a clip with a sound;
 * one without gets a pulse.
 */
#include "effects/goods_move_effect.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/log.h"
#include "effects/coin_burst.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

using namespace Engine;

void GoodsMoveEffect::Awake() { instance = this; }

void GoodsMoveEffect::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoodsMoveEffect::PlayEffect(std::shared_ptr<Sprite> iconSprite, Transform* from, Transform* to, std::int32_t count,
                                 std::string clipName) {
    // The -1 must be resolved before the clamp, or it would count as "none". With effectCount 30,
    // -1 gives 30, 50 gives 30 and 0 returns early.
    if (count == -1) count = effectCount;
    count = std::min(count, effectCount);
    if (count <= 0) return;
    if (from == nullptr || to == nullptr) {
        Log::Warning("GoodsMoveEffect: a flight without {}; nothing flies", from == nullptr ? "source" : "target");
        return;
    }

    std::function<void()> onLand;
    if (auto* targetAnimator = to->GetComponent<Animator>()) {
        onLand = [animator = Ref<Animator>(targetAnimator), clipName = std::move(clipName)] {
            Animator* a = animator.get();
            if (a == nullptr) return;
            a->set_enabled(true);
            // Landings in the first half of the running state neither restart it nor sound, so
            // icons arriving close together don't hold the animation at its first frames.
            if (a->normalizedTime() < 0.5f) return;
            a->Play(clipName, 0.0f);
            CoinBurst::PlayLandingSound();
        };
    } else {
        onLand = CoinBurst::PulseLanding(to, kPulseScale);
    }

    CoinBurst burst;
    burst.sprite = std::move(iconSprite);
    burst.parent = transform()->root();
    burst.from = from;
    burst.to = to;
    burst.count = count;
    burst.onLand = std::move(onLand);
    StartRoutine(CoinBurst::Run(std::move(burst)));
}
