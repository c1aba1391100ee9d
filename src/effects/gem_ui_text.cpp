/*
 * Sends a burst of coins to or from the gem counter and picks the landing action by destination:
 * LandOnCounter when the coins end here, a pulse of the target otherwise.
 */
#include "effects/gem_ui_text.h"

#include <functional>

#include "core/saves/save_manager.h"
#include "effects/coin_burst.h"
#include "engine/objects/transform.h"
#include "engine/text/number_format.h"

using namespace Engine;

void GemUIText::Awake() { instance = this; }

void GemUIText::OnDestroy() {
    // A newer counter may have taken the slot in its Awake, so a counter clears it just while it
    // is the holder.
    if (instance == this) instance = nullptr;
}

double GemUIText::StoredValue() const { return static_cast<double>(SaveManager::data.gem); }

std::string GemUIText::ChangedText(double value) const { return NumberFormat::Format(value, 0); }

void GemUIText::AddMoney(Transform* from) { PlayMoneyEffect(from, transform()); }

void GemUIText::ConsumeMoney(Transform* to) { PlayMoneyEffect(transform(), to); }

void GemUIText::PlayMoneyEffect(Transform* from, Transform* to) {
    std::function<void()> onLand;
    if (to == transform()) {
        // The Ref tests false if the counter is destroyed while coins are in the air.
        onLand = [self = Ref<GemUIText>(this)] {
            if (self) self->LandOnCounter();
        };
    } else {
        onLand = CoinBurst::PulseLanding(to, kPulseScale);
    }
    PlayBurst(from, to, effectCount, std::move(onLand));
}
