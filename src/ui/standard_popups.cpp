/*
 * Turns the string list in a dialog's myArgs into its title, its content and its rectangle size.
 * myArgs must be filled first, so PopupStart comes before this. A missing or short list still
 * fills the dialog, with empty terms and the default size.
 */
#include "ui/standard_popups.h"

#include <charconv>
#include <string_view>

#include "base/log.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/localized_text.h"

namespace {

// Needs the whole text to be one number from zero up: " +850 " gives 850, while "850px" leaves
// characters over and "-5" is negative, so both fail.
bool ParseSize(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0.0f;
}

}  // namespace

void FillFromTermList(PopupObjectParent& dialog, Engine::LocalizedText* titleText, Engine::LocalizedText* contentText) {
    // The pointer form of any_cast gives null for an empty any or another type, where the
    // reference form would throw.
    const auto* terms = std::any_cast<PopupTermList>(&dialog.myArgs);
    if (terms == nullptr || terms->size() < 2) {
        Engine::Log::Warning("A standard dialog needs a term list with a title and a content key");
    }
    auto termAt = [terms](std::size_t i) -> std::string_view {
        return terms != nullptr && i < terms->size() ? std::string_view((*terms)[i]) : std::string_view();
    };
    if (titleText != nullptr) titleText->SetTerm(termAt(0));
    if (contentText != nullptr) contentText->SetTerm(termAt(1));

    Engine::Vector2 size = kStandardPopupSize;
    if (terms != nullptr && terms->size() == 4) {
        // Parsed aside, because ParseSize can write its output and still return false.
        Engine::Vector2 parsed;
        if (ParseSize((*terms)[2], parsed.x) && ParseSize((*terms)[3], parsed.y)) {
            size = parsed;
        } else {
            Engine::Log::Warning("A standard dialog's size is not a number: {} x {}", (*terms)[2], (*terms)[3]);
        }
    }
    if (Engine::RectTransform* rect = dialog.rectTransform()) rect->set_sizeDelta(size);
}
