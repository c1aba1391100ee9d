/*
 * Pays out the daily gem claims and shows how many are left. A press goes through WatchAds, which
 * checks the limit, to RewardWatchAds, which pays, saves and redraws. The count of used claims
 * lives in the saved record, so UpdateUI has to run again whenever that record is loaded or
 * changed.
 */
#include "forging/selling/watch_ads_and_get_gem_button.h"

#include <fmt/format.h>

#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "effects/gem_ui_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"

using namespace Engine;

void WatchAdsAndGetGemButton::OnEnable() { UpdateUI(); }

// Again once every component has woken: the record is loaded after this button wakes.
void WatchAdsAndGetGemButton::Start() {
    RequireWire(adsCountText != nullptr, "WatchAdsAndGetGemButton", "adsCountText");
    UpdateUI();
}

Button* WatchAdsAndGetGemButton::button() const { return GetComponent<Button>(); }

void WatchAdsAndGetGemButton::UpdateUI() {
    const std::int32_t used = SaveManager::data.watchAdsToGetGemCount;
    if (Button* b = button()) b->set_interactable(used < watchAdsMaxCount);
    // With 2 claims used of 5 this reads "3 / 5".
    if (adsCountText)
        adsCountText->set_text(fmt::format("{} / {}", SaturatingSubtract(watchAdsMaxCount, used), watchAdsMaxCount));
}

void WatchAdsAndGetGemButton::WatchAds() {
    if (SaveManager::data.watchAdsToGetGemCount < watchAdsMaxCount) RewardWatchAds();
}

void WatchAdsAndGetGemButton::RewardWatchAds() {
    PlayerDataClass& data = SaveManager::data;
    // Count and gems both change before the single save, so neither is stored without the other.
    data.watchAdsToGetGemCount = SaturatingAdd(data.watchAdsToGetGemCount, 1);
    data.gem = SaturatingAdd(data.gem, kGemsPerClaim);
    SaveManager::Save();
    if (GemUIText::instance) GemUIText::instance->AddMoney(transform());
    UpdateUI();
}
