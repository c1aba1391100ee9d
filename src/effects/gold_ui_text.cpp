/*
 * Plays coin bursts to or from the money counter, whose displayed value comes from the save; a
 * burst that ends on the counter runs LandOnCounter.
 */
#include "effects/gold_ui_text.h"

#include "assist/to_string_with_unit.h"
#include "core/saves/save_manager.h"
#include "engine/objects/transform.h"

using namespace Engine;

void GoldUIText::Awake() { instance = this; }

void GoldUIText::OnDestroy() {
    // If another counter has registered since, its entry stays.
    if (instance == this) instance = nullptr;
}

double GoldUIText::StoredValue() const { return SaveManager::data.money; }

std::string GoldUIText::ChangedText(double value) const {
    return Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(value);
}

void GoldUIText::AddMoney(Transform* from) { PlayMoneyEffect(from, transform()); }

void GoldUIText::ConsumeMoney(Transform* to) { PlayMoneyEffect(transform(), to); }

void GoldUIText::PlayMoneyEffect(Transform* from, Transform* to) {
    Ref<GoldUIText> self(this);
    // The direction is settled before the flight, so the landing code needs no pointer to the
    // target, just the Ref that tells whether this counter still exists.
    const bool onCounter = to == transform();
    // Coins that land elsewhere show nothing more.
    PlayBurst(from, to, effectCount, [self, onCounter] {
        if (onCounter && self) self->LandOnCounter();
    });
}
