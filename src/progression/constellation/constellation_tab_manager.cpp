/*
 * Writes a constellation's points into the counter and keeps the text in the current language. One
 * language listener is held from enabling until disabling or destruction, whichever comes first.
 */
#include "progression/constellation/constellation_tab_manager.h"

#include <string>

#include "core/saves/save_manager.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"

ConstellationTabManager::~ConstellationTabManager() { StopListening(); }

void ConstellationTabManager::UpdateUI() {
    if (!RequireWire(static_cast<bool>(pointText), "ConstellationTabManager", "pointText")) return;
    pointText->set_text(Engine::Localization::GetTerm("ConstellationPoint") + " : " +
                        std::to_string(SaveManager::data.GetConstellationPoint(constellationId)));
}

void ConstellationTabManager::OnEnable() {
    // A second enable without a disable must not register again: the new id would overwrite the
    // old one, and that listener, which holds a bare this, could no longer be removed.
    if (languageListener_ == 0)
        languageListener_ = Engine::Localization::AddLanguageChangedListener([this] { UpdateUI(); });
    UpdateUI();
    TreeLineManager::OnEnable();
}

void ConstellationTabManager::OnDisable() { StopListening(); }

void ConstellationTabManager::StopListening() {
    // Zero means no listener, so the destructor after a disable removes nothing twice.
    if (languageListener_ != 0) Engine::Localization::RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}
