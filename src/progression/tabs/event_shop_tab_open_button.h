#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

class EventShopTab;

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// The button that opens the event shop: grey with a lock mark until the best weapon ever
// reached is above level 14, then white; a locked press shows a notice instead.
class EventShopTabOpenButton : public Engine::Component {
public:
    static EventShopTabOpenButton* instance;
    static constexpr std::int32_t kUnlockAbove = 14;

    Engine::Ref<EventShopTab> eventShopTab;
    Engine::Ref<Engine::GameObject> lockedImage;
    Engine::Ref<Engine::Image> iconImage;

    // The lock display from the record; the forging attempt calls it when the record rises.
    void UpdateUI();
    // Bound to the button.
    void OpenTab();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};
