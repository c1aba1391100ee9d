/*
 * Fades one message in and out over a panel, with the whole course derived from the time since
 * Show. Show stores the text, restarts the clock and raises the panel at alpha zero; Update turns
 * the clock into an alpha and hides the panel at the end.
 */
#include "ui/toast_notice.h"

#include <algorithm>

#include "base/log.h"
#include "engine/drawing/graphic.h"
#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "engine/time/time.h"

using namespace Engine;

namespace Brannoc::Reflection::UI {

void ToastNotice::Awake() {
    if (panel == nullptr || label == nullptr) {
        Log::Error("ToastNotice on {} has no panel or label; set both in the scene", gameObject()->name());
        return;
    }
    if (!showing_) panel->SetActive(false);
}

void ToastNotice::Show(const std::string& text) {
    if (panel == nullptr || label == nullptr) return;
    if (background != nullptr && backgroundAlpha_ < 0.0f) backgroundAlpha_ = background->color().a;
    label->set_text(text);
    showing_ = true;
    elapsed_ = 0.0f;
    panel->SetActive(true);
    SetAlpha(0.0f);
}

void ToastNotice::Update() {
    if (!showing_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // The floor keeps the divisions below defined when fadeSeconds is zero or negative.
    const float fade = std::max(fadeSeconds, 1e-3f);
    const float total = fade + holdSeconds + fade;
    if (elapsed_ >= total) {
        showing_ = false;
        panel->SetActive(false);
        return;
    }
    // The smaller ramp wins: with 0.25 and 6 seconds the total is 6.5, so at 6.4 fadeIn is 25.6,
    // fadeOut 0.4 and alpha 0.4.
    const float fadeIn = elapsed_ / fade;
    const float fadeOut = (total - elapsed_) / fade;
    SetAlpha(std::clamp(std::min(fadeIn, fadeOut), 0.0f, 1.0f));
}

void ToastNotice::SetAlpha(float alpha) {
    Color c = label->color();
    c.a = alpha;
    label->set_color(c);
    if (background != nullptr && backgroundAlpha_ >= 0.0f) {
        Color b = background->color();
        b.a = alpha * backgroundAlpha_;
        background->set_color(b);
    }
}

}  // namespace Brannoc::Reflection::UI
