#include "forging/durability/sword_durability_heart.h"

#include <random>

#include "assist/wait_for_second_pooler.h"
#include "base/random.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

using namespace Engine;
using Brannoc::Assist::WaitForSecondPooler;

namespace {

// The halves' flight is decoration: drawn from a source of its own, so that a broken heart
// never changes what the next forging roll gives.
std::mt19937& PieceSource() {
    static std::mt19937 source{0x4ea27u};
    return source;
}

}  // namespace

void SwordDurabilityHeart::Break() {
    Transform* t = transform();
    for (int k = 0; k < 2 && k < t->childCount(); ++k) {
        auto* body = t->GetChild(k)->GetComponent<Rigidbody2D>();
        if (body == nullptr) continue;
        const float side = 1.5f * static_cast<float>(k);  // left half -1..-0.5, right half 0.5..1
        std::mt19937& source = PieceSource();
        const float x = Random::Range(source, side - 1.0f, side - 0.5f);
        const float y = Random::Range(source, 3.0f, 5.0f);
        body->velocity = {x, y};
        body->angularVelocity = Random::Range(source, -30.0f, 30.0f);
        body->gravityScale = 1.0f;
    }
    StartRoutine(RemoveHalvesLater());
}

Routine SwordDurabilityHeart::RemoveHalvesLater() {
    co_await WaitForSecondPooler::GetWaitForRealSeconds(3.0f);
    Transform* t = transform();
    for (int i = t->childCount() - 1; i >= 0; --i) Destroy(t->GetChild(i)->gameObject());
}
