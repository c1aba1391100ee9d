#pragma once

#include <cstdint>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
class LocalizedText;
class Text;
}  // namespace Engine

// One hammer level in the hammer upgrade tab: its picture, "Lv." and level, name and
// chance bonus. The tab shows two side by side, the current level and the next.
class UpgradeHammerInfoGroup : public Engine::Component {
public:
    Engine::Ref<Engine::Image> hammerImage;
    Engine::Ref<Engine::Text> levelText;
    // The hammer's name, a localised term on a Text.
    Engine::Ref<Engine::LocalizedText> nameText;
    // A template with the parameter "bonusMultiplier".
    Engine::Ref<Engine::LocalizedText> effectText;

    // Shows hammerLevel: the picture of tier level / 10, "Lv." + (level + 1), the name
    // "HammerName" + tier, and the bonus as "x" + one decimal. Past the last hammer (270
    // and up) the picture is hidden and the three texts read "MAX".
    void UpdateUI(std::int32_t hammerLevel);
    // A 1 s shake of the picture about z (strength 30, 20 shakes, randomness 90, no fade),
    // always from upright: a shake still running would otherwise become the rest angle.
    void ShakeHammerImage();

protected:
    void Awake() override;
};
