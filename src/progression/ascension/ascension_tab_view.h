#pragma once

#include <cstdint>

#include "base/object.h"
#include "engine/objects/component.h"

class AscensionDirection_Panel;
class AscensionTab;

namespace Engine {
class Button;
class Image;
class LocalizedText;
class Text;
}  // namespace Engine

// The ascension tab's own view: the hammer of the current tier, the altagra an ascension
// would pay now, the ascensions done, the fragments the next one needs, and the button
// that asks whether to ascend (pressable once the fragments suffice).
class AscensionTabView : public Engine::Component {
public:
    static constexpr const char* kConfirmTitleTerm = "AreYouSureToAscensionTitle";
    static constexpr const char* kConfirmContextTerm = "AreYouSureToAscensionContext";

    Engine::Ref<Engine::Image> hammerImage;
    // The altagra an ascension would pay now.
    Engine::Ref<Engine::Text> getAltagraCountText;
    // Both show their number in the parameter "value".
    Engine::Ref<Engine::LocalizedText> ascensionCount;
    Engine::Ref<Engine::LocalizedText> requiredFragmentCount;
    Engine::Ref<Engine::Button> ascensionButton;
    Engine::Ref<AscensionTab> ascensionTab;
    Engine::Ref<AscensionDirection_Panel> directionPanel;

    // Fragments needed for the next ascension, from the live record.
    static std::int32_t GetFragmentCountForAscension();

    void UpdateUI();
    // Bound to ascensionButton: asks for confirmation; a yes runs TryAscension.
    void OnAscensionButtonPressed();
    // Closes the tab and starts the sequence. The requirement is not checked again here:
    // the button was pressable, and the sequence takes whatever fragments are held.
    void TryAscension();

protected:
    void Awake() override;
    void OnEnable() override;
};
