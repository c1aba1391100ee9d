#pragma once

#include <any>
#include <cstdint>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

// The auto mode switch beside the hammer button: while on, the hammer button presses and
// releases by itself whenever it is shown and can be paid. Unlocked by costume 9; starts
// off at every launch and is not saved.
class AutoUpgradeButton : public Engine::Component {
public:
    static inline bool useAutoUpgrade = false;

    Engine::Ref<Engine::Image> lockedImage;
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Text> onOffStatusText;

    void UpdateLockedStatus(const std::any& args = {});
    void UpdateUI(const std::any& args = {});
    // Bound to the button: flips the mode, or explains the lock.
    void TurnOnOffAutoUpgrade();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Vector3 normalScale_{1.0f, 1.0f, 1.0f};
    std::int32_t costumeListener_ = -1;
};
