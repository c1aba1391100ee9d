/*
 * Fits out UI objects that the caller has already created and placed. Press pictures and click
 * sounds run through listeners added here, so a button or toggle must be on the object before its
 * click sound is added. Labels are styled once and need no later call.
 */
#include "scene/ui_style.h"

#include <memory>
#include <string>
#include "assist/play_click_sound.h"

#include "base/log.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/toggle.h"

using namespace Engine;

Button* UiStyle::AddPressedButton(GameObject* go, const char* sprite) {
    std::shared_ptr<Sprite> normal = Resources::Load<Sprite>(sprite);
    std::shared_ptr<Sprite> pressed = Resources::Load<Sprite>(std::string(sprite) + "Pressed");
    auto* image = go->AddComponent<Image>();
    image->set_sprite(normal);
    image->type = Image::Type::Sliced;
    auto* button = go->AddComponent<Button>();
    button->set_transition(Selectable::Transition::None);
    auto* swap = go->AddComponent<EventTrigger>();
    // The listeners hold both sprites by shared pointer, so neither is loaded again on a press.
    swap->onPointerDown.AddListener([image, pressed](const PointerEventData&) { image->set_sprite(pressed); });
    auto release = [image, normal](const PointerEventData&) { image->set_sprite(normal); };
    swap->onPointerUp.AddListener(release);
    // Leaving the control restores the normal picture even while the pointer is still held.
    // Sliding back in does not show the pressed one again, since only a new press sets it.
    swap->onPointerExit.AddListener(release);
    return button;
}

void UiStyle::AddClickSound(GameObject* go) {
    auto* click = go->AddComponent<Brannoc::Assist::PlayClickSound>();
    // The button is looked for first, so an object carrying both controls clicks through its
    // button only.
    if (auto* button = go->GetComponent<Button>()) {
        button->onClick.AddListener(click, &Brannoc::Assist::PlayClickSound::Play);
    } else if (go->GetComponent<Toggle>() != nullptr) {
        // A trigger already on the object is shared, keeping its other listeners.
        auto* trigger = go->GetComponent<EventTrigger>();
        if (trigger == nullptr) trigger = go->AddComponent<EventTrigger>();
        Ref<Brannoc::Assist::PlayClickSound> target = click;
        trigger->onPointerClick.AddListener([target](const PointerEventData&) {
            if (target) target->Play();
        });
    } else {
        Log::Error("{} has neither a button nor a switch to make a click", go->name());
    }
}

Text* UiStyle::AddLabel(GameObject* go, const char* term, int size) {
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(size);
    text->set_color(kLabel);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_bestFit(true);
    // Integer division: size 30 may shrink to 15, and an odd 45 would stop at 22.
    text->set_bestFitMinSize(size / 2);
    text->SetOutline(kEdge, 2.0f);
    text->set_raycastTarget(false);
    // With a null term the text is left for the caller to fill, as the auto button's status label
    // does.
    if (term != nullptr) go->AddComponent<LocalizedText>()->SetTerm(term);
    return text;
}
