#include "ui/tutorial/tutorial_templates.h"

#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/tweens/tween.h"
#include "engine/tweens/tweens.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_fade.h"

namespace Brannoc::Reflection::UI::Tutorial {

using Engine::GameObject;
using Engine::Image;
using Engine::Resources;
using Engine::Sprite;

namespace {

constexpr float kWavePulseScale = 1.3f;
constexpr float kWavePulseSeconds = 0.6f;

Image* AddPicture(GameObject* object, const std::string& sprite, bool takesPresses) {
    auto* image = object->AddComponent<Image>();
    if (!sprite.empty()) image->set_sprite(Resources::Load<Sprite>(sprite));
    image->set_raycastTarget(takesPresses);
    return image;
}

}  // namespace

GameObject* BuildTutorialFade(Engine::Transform* parent) {
    GameObject* fade = GameObject::CreateUI("TutorialFade", parent);
    fade->rectTransform()->set_sizeDelta({CursorEndpoint::kFadeSize, CursorEndpoint::kFadeSize});
    auto* image = fade->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>("Sprites/UI/White"));
    image->set_color(kTutorialFadeColor);
    fade->AddComponent<TutorialFade>();
    return fade;
}

void RegisterTutorialFadeTemplate() {
    if (!Resources::HasTemplate(CursorEndpoint::kFadeTemplate)) {
        Resources::RegisterTemplate(CursorEndpoint::kFadeTemplate, BuildTutorialFade);
    }
}

CursorEndpoint* AddTutorialCursor(Engine::Transform* control, const TutorialCursorLook& look) {
    GameObject* cursor = GameObject::CreateUI("TutorialCursor", control);
    cursor->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, look.cursorOffset, look.cursorSize);

    Engine::Ref<GameObject> wave;
    if (!look.waveSprite.empty()) {
        GameObject* waveObject = GameObject::CreateUI("Wave", cursor->transform());
        waveObject->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, look.waveSize);
        AddPicture(waveObject, look.waveSprite, false);
        Engine::DOScale(waveObject->transform(), kWavePulseScale, kWavePulseSeconds)
            .SetEase(Engine::Ease::InOutQuart)
            .SetLoops(-1, Engine::LoopType::Yoyo);
        wave = waveObject;
    }
    // Drawn after the wave, so the pointer stays on top of its pulse. A press on the pointer
    // goes up to the control's button, as the player expects.
    GameObject* pointer = GameObject::CreateUI("Pointer", cursor->transform());
    pointer->rectTransform()->Stretch();
    Image* picture = AddPicture(pointer, look.cursorSprite, true);

    auto* endpoint = cursor->AddComponent<CursorEndpoint>();
    endpoint->cursorImage = picture;
    endpoint->waveAnimationObject = wave;
    return endpoint;
}

}  // namespace Brannoc::Reflection::UI::Tutorial
