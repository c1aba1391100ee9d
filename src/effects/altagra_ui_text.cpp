/*
 * Supplies the base counter with its amount and its text, and publishes the current counter
 * through a static pointer.
 */
#include "effects/altagra_ui_text.h"

#include "assist/to_string_with_unit.h"
#include "core/saves/save_manager.h"

void AltagraUIText::Awake() { instance = this; }

void AltagraUIText::OnDestroy() {
    // A later counter may already have replaced the pointer.
    if (instance == this) instance = nullptr;
}

double AltagraUIText::StoredValue() const { return static_cast<double>(SaveManager::data.altagra); }

std::string AltagraUIText::ChangedText(double value) const {
    return Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(value);
}
