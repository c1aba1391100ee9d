#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

// The new-record panel: the weapon (or hammer) just reached, until a touch anywhere on it.
// The touch sends the picture flying into the collection button and, for a weapon, may ask
// for a review or go on to the selling tutorial.
class SwordUpgradeSuccessTouch_Panel : public Engine::Component {
public:
    static SwordUpgradeSuccessTouch_Panel* instance;
    // Template of the flying picture, taken from the resource pool.
    static constexpr const char* kFlyingPictureTemplate = "Prefabs/CollectionSwordEffect_Image";

    Engine::Ref<Engine::Text> swordNameText;
    Engine::Ref<Engine::Image> swordImage;
    // Carries an animator with the state "CollectionAddedAnimation".
    Engine::Ref<Engine::GameObject> collectionButton;
    bool isSword = true;

    void Init(bool isSword);
    // Bound to a touch anywhere on the panel.
    void Touched();

protected:
    void Awake() override;
    void OnDestroy() override;
};
