#pragma once

#include "effects/currency_ui_text.h"

// The ascension currency counter: it only follows the amount, in unit form.
class AltagraUIText : public CurrencyUIText {
public:
    static inline AltagraUIText* instance = nullptr;

    double StoredValue() const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    std::string ChangedText(double value) const override;
};
