#include <memory>

#include "effects/effect_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/blacksmith_animations.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/skip_direction_toggle_lock.h"
#include "forging/attempt/upgrade_button.h"
#include "scene/blacksmith_pictures.h"
#include "scene/forge_layout.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/pressed_image_button.h"

using namespace Engine;

namespace {

using namespace BlacksmithPictures;

// The pictures are drawn at 100 pixels per unit about their centres.
constexpr float kPixelsPerUnit = 100.0f;
// The hammer pictures are drawn for the hammer screens; in the hand they are smaller.
constexpr float kHammerScale = 0.6f;

// Where a picture's point lies from the picture's centre, in world units (y up).
Vector3 WorldFromCentre(Vector2 size, Vector2 point) {
    const Vector2 pixels = BlacksmithPictures::FromCentre(size, point);
    return {pixels.x / kPixelsPerUnit, pixels.y / kPixelsPerUnit, 0.0f};
}

Vector3 Minus(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

SpriteRenderer* AddSprite(GameObject* go, const char* path, int order) {
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->set_sprite(Resources::Load<Sprite>(path));
    renderer->set_sortingOrder(order);
    return renderer;
}

// The blacksmith put together at the pictures' joints: the body at the character's
// origin, the head on the neck, the arm hung from the shoulder (its object is the
// shoulder, so turning it swings the arm) and the hammer's grip in the hand. The pictures
// are the blacksmith's to choose (costume, hammer tier); these are what it starts from.
void BuildBlacksmith(Transform* character, CharacterManager& look) {
    GameObject* body = GameObject::Create("body", character);
    look.bodySprite = AddSprite(body, "Sprites/Characters/0/body", 5);

    GameObject* head = GameObject::Create("head", character);
    head->transform()->set_localPosition(
        Minus(WorldFromCentre(kBodySize, kBodyNeck), WorldFromCentre(kHeadSize, kHeadNeck)));
    look.headSprite = AddSprite(head, "Sprites/Characters/0/head", 6);

    GameObject* arm = GameObject::Create("leftArm", character);
    arm->transform()->set_localPosition(WorldFromCentre(kBodySize, kBodyShoulder));
    GameObject* armPicture = GameObject::Create("picture", arm->transform());
    armPicture->transform()->set_localPosition(Minus(Vector3{}, WorldFromCentre(kArmSize, kArmShoulder)));
    look.handSprite = AddSprite(armPicture, "Sprites/Characters/0/leftArm", 12);

    // Held across the hand, head forward, so that it comes down head first.
    GameObject* hammer = GameObject::Create("hammer", arm->transform());
    hammer->transform()->set_localPosition(
        Minus(WorldFromCentre(kArmSize, kArmHand), WorldFromCentre(kArmSize, kArmShoulder)));
    hammer->transform()->set_localEulerAngles({0.0f, 0.0f, -90.0f});
    hammer->transform()->set_localScale({kHammerScale, kHammerScale, 1.0f});
    GameObject* hammerPicture = GameObject::Create("picture", hammer->transform());
    hammerPicture->transform()->set_localPosition(Minus(Vector3{}, WorldFromCentre(kHammerSize, kHammerGrip)));
    look.hammerSprite = AddSprite(hammerPicture, "Sprites/Hammer/0", 11);
}

Image* AddImage(GameObject* go, const char* sprite) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    return image;
}

Text* AddLabel(Transform* parent, const char* name, const char* term, int size, Vector2 anchor, Vector2 position,
               Vector2 box) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, box);
    return UiStyle::AddLabel(go, term, size);
}

GameObject* AddIcon(Transform* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, size);
    AddImage(go, sprite)->set_raycastTarget(false);
    return go;
}

}  // namespace

void BuildUpgradeInput(GameSceneContext& ctx) {
    Transform* screen = ctx.canvas->Find("ForgeScreen");
    if (screen == nullptr) {
        GameObject* created = GameObject::CreateUI("ForgeScreen", ctx.canvas);
        created->rectTransform()->Stretch();
        screen = created->transform();
    }

    // The gauge above the hammer button: a frame and the fill growing from its left end.
    GameObject* gauge = GameObject::CreateUI("Gauge", screen);
    gauge->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 640.0f}, {620.0f, 64.0f});
    AddImage(gauge, "Sprites/UI/GaugeFrame")->type = Image::Type::Sliced;
    GameObject* fill = GameObject::CreateUI("Fill", gauge->transform());
    fill->rectTransform()->Stretch(10.0f, 10.0f, 10.0f, 10.0f);
    fill->rectTransform()->set_pivot({0.0f, 0.5f});
    AddImage(fill, "Sprites/UI/GaugeFill")->set_raycastTarget(false);
    // The perfect release lies at the top of the sweep, the gauge's right end: a notch and
    // a star mark it.
    GameObject* notch = GameObject::CreateUI("PerfectNotch", gauge->transform());
    notch->rectTransform()->Place({1.0f, 0.5f}, {0.5f, 0.5f}, {-14.0f, 0.0f}, {8.0f, 60.0f});
    Image* notchImage = AddImage(notch, "Sprites/UI/White");
    notchImage->set_color(Color{1.0f, 0.86f, 0.25f, 1.0f});
    notchImage->set_raycastTarget(false);
    GameObject* star = AddIcon(gauge->transform(), "PerfectMark", "Sprites/Effects/Star", {1.0f, 0.5f}, {-14.0f, 56.0f},
                               {120.0f, 120.0f});
    star->GetComponent<Image>()->set_color(Color{1.0f, 0.9f, 0.4f, 1.0f});

    // The big round hammer button, lower middle.
    GameObject* hammer = GameObject::CreateUI("UpgradeButton", screen);
    hammer->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 420.0f}, {340.0f, 340.0f});
    AddImage(hammer, "Sprites/UI/HammerButton");
    auto* button = hammer->AddComponent<Button>();
    auto* trigger = hammer->AddComponent<EventTrigger>();
    auto* picture = hammer->AddComponent<PressedImageButton>();
    picture->unpressedSprite = Resources::Load<Sprite>("Sprites/UI/HammerButton");
    picture->pressedSprite = Resources::Load<Sprite>("Sprites/UI/HammerButtonPressed");
    picture->BindPointerTriggers(*trigger);
    auto* upgrade = hammer->AddComponent<UpgradeButton>();
    upgrade->targetButton = button;
    upgrade->graphImage = fill->transform();
    upgrade->graphRootObject = gauge;
    if (Transform* perfect = ctx.canvas->Find("PerfectEffectText/Text")) {
        upgrade->perfectEffectText = perfect->gameObject()->GetComponent<EffectText>();
    }

    // The skip switch, left of the hammer button, with its caption.
    GameObject* skip = GameObject::CreateUI("SkipDirectionToggle", screen);
    skip->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {-340.0f, 420.0f}, {192.0f, 96.0f});
    AddImage(skip, "Sprites/UI/ToggleOff");
    GameObject* on =
        AddIcon(skip->transform(), "On", "Sprites/UI/ToggleOn", {0.5f, 0.5f}, {0.0f, 0.0f}, {192.0f, 96.0f});
    auto* toggle = skip->AddComponent<Toggle>();
    toggle->set_graphic(on->GetComponent<Image>());
    AddIcon(skip->transform(), "Icon", "Sprites/UI/IconSkip", {0.5f, 1.0f}, {0.0f, 56.0f}, {80.0f, 80.0f});
    AddLabel(skip->transform(), "Label", "SkipDirection", 36, {0.5f, 0.0f}, {0.0f, -34.0f}, {240.0f, 56.0f});
    skip->AddComponent<SkipDirectionToggleLock>()->toggle = toggle;
    UiStyle::AddClickSound(skip);

    // The auto button, right of the hammer button: a lock over it until costume 9.
    GameObject* autoObject = GameObject::CreateUI("AutoUpgradeButton", screen);
    autoObject->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {340.0f, 420.0f}, {150.0f, 150.0f});
    Image* autoImage = AddImage(autoObject, "Sprites/UI/ButtonSmall");
    auto* autoButton = autoObject->AddComponent<Button>();
    AddIcon(autoObject->transform(), "Icon", "Sprites/UI/IconAuto", {0.5f, 0.5f}, {0.0f, 8.0f}, {96.0f, 96.0f});
    Text* status =
        AddLabel(autoObject->transform(), "Status", nullptr, 40, {0.5f, 0.0f}, {0.0f, -34.0f}, {200.0f, 56.0f});
    GameObject* lock =
        AddIcon(autoObject->transform(), "Lock", "Sprites/UI/IconLock", {1.0f, 1.0f}, {-20.0f, -20.0f}, {72.0f, 72.0f});
    auto* autoUpgrade = autoObject->AddComponent<AutoUpgradeButton>();
    autoUpgrade->buttonImage = autoImage;
    autoUpgrade->lockedImage = lock->GetComponent<Image>();
    autoUpgrade->onOffStatusText = status;
    autoButton->onClick.AddListener(autoUpgrade, &AutoUpgradeButton::TurnOnOffAutoUpgrade);
    UiStyle::AddClickSound(autoObject);

    // The blacksmith's swing.
    Transform* character = ctx.world->Find("Character");
    auto* manager = character != nullptr ? character->gameObject()->GetComponent<CharacterManager>() : nullptr;
    if (manager != nullptr) {
        character->set_localPosition(ForgeLayout::kBlacksmith);
        BuildBlacksmith(character, *manager);
        auto* animator = character->gameObject()->AddComponent<Animator>();
        BlacksmithAnimations::AddStates(*animator);
        manager->animator = animator;
    }

    // Space holds the hammer button where there is a keyboard.
    if (EventSystem* events = EventSystem::current()) events->SetHoldKeyTarget(hammer);
}
