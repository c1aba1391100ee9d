#pragma once

#include <cstdint>

#include "engine/objects/component.h"
#include "rules/forging_rules.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

// The daily gem bonus: Rules::kDailyGemsPerClaim gems per press, watchAdsMaxCount times
// a day (the attendance of a new day resets the count).
class WatchAdsAndGetGemButton : public Engine::Component {
public:
    static constexpr std::int32_t kGemsPerClaim = Rules::kDailyGemsPerClaim;

    Engine::Text* adsCountText = nullptr;
    std::int32_t watchAdsMaxCount = Rules::kDailyGemClaimsPerDay;

    // Interactable while claims remain; the text reads "remaining / maximum".
    void UpdateUI();
    // Bound to the button's click.
    void WatchAds();
    void RewardWatchAds();

protected:
    void OnEnable() override;
    void Start() override;

private:
    Engine::Button* button() const;
};
