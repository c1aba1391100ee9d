#include "scene/ui_style.h"

#include "engine/objects/game_object.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"

using namespace Engine;

Text* UiStyle::AddLabel(GameObject* go, const char* term, int size) {
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(size);
    text->set_color(kLabel);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_bestFit(true);
    text->set_bestFitMinSize(size / 2);
    text->SetOutline(kEdge, 2.0f);
    text->set_raycastTarget(false);
    if (term != nullptr) go->AddComponent<LocalizedText>()->SetTerm(term);
    return text;
}
