/*
 * Ties a term and its parameters to a Text: each setter that changes something ends in Refresh,
 * which builds the string and hands it over. The language listener is held from OnEnable to
 * OnDisable. Its lambda captures this, so the destructor removes it as well.
 */
#include "engine/text/localized_text.h"

#include <algorithm>

#include "engine/objects/game_object.h"
#include "engine/text/text.h"

namespace Engine {

LocalizedText::~LocalizedText() { StopListening(); }

void LocalizedText::SetTerm(std::string_view key) {
    if (term_ == key) return;
    term_.assign(key);
    Refresh();
}

void LocalizedText::SetTerm(std::string_view key, TermParams params) {
    term_.assign(key);
    params_ = std::move(params);
    Refresh();
}

void LocalizedText::SetParam(std::string_view name, std::string_view value) {
    auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    if (it == params_.end()) {
        params_.emplace_back(std::string(name), std::string(value));
    } else if (it->second != value) {
        it->second.assign(value);
    } else {
        // An unchanged value costs no rebuild of the text.
        return;
    }
    Refresh();
}

std::string_view LocalizedText::GetParam(std::string_view name) const {
    auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    return it == params_.end() ? std::string_view{} : std::string_view(it->second);
}

void LocalizedText::ClearParams() {
    if (params_.empty()) return;
    params_.clear();
    Refresh();
}

void LocalizedText::Refresh() {
    if (term_.empty()) return;
    if (Text* text = GetComponent<Text>()) text->set_text(Localization::GetTermWithParams(term_, params_));
}

void LocalizedText::OnEnable() {
    // The check prevents a second registration. The Refresh after it catches up with language
    // changes made while disabled.
    if (listener_ == 0) listener_ = Localization::AddLanguageChangedListener([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() { StopListening(); }

void LocalizedText::StopListening() {
    if (listener_ != 0) Localization::RemoveLanguageChangedListener(listener_);
    // Zeroed so that the destructor after OnDisable has nothing left to remove.
    listener_ = 0;
}

}  // namespace Engine
