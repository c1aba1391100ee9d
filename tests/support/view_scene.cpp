/*
 * Assembles small scenes round a single view, so that a test need not build the whole game.
 * BuildCanvas comes first, because it fills the ctx.canvas that BuildHolder uses as parent.
 * BuildAscensionTabScene goes further and sets the view beside a default one in a tab group, with
 * a button for each, then adds the popups.
 */
#include "view_scene.h"

#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/widgets/button.h"
#include "scene/scene_builders.h"
#include "scene/sound_builder.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/tab_view_item.h"
#include "ui/tabs/under_tab_category_button.h"

using namespace Engine;
using Brannoc::Reflection::UI::TabGroup;
using Brannoc::Reflection::UI::TabViewItem;
using Brannoc::Reflection::UI::UnderTabCategoryButton;

namespace ViewScene {

void BuildCanvas(GameSceneContext& ctx, bool withSounds) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->rectTransform()->Stretch();
    // Set before BuildSound runs, so the context it receives already has its canvas.
    ctx.canvas = canvas->transform();
    if (withSounds) BuildSound(ctx);
}

GameObject* BuildHolder(GameSceneContext& ctx, const char* name, Vector2 size) {
    GameObject* holder = GameObject::CreateUI(name, ctx.canvas);
    holder->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -100.0f}, size);
    return holder;
}

GameObject* BuildStretched(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Stretch();
    return go;
}

// The build callback fills the tab's view under the parent it is given. The addButton callback
// receives an object that already has its image and button, and must return the category button it
// adds there, which is then wired into the group.
void BuildAscensionTabScene(const char* view, ViewBuilder build, const char* button,
                            const std::function<UnderTabCategoryButton*(GameObject&)>& addButton) {
    GameSceneContext ctx;
    BuildCanvas(ctx, true);

    GameObject* holder = BuildHolder(ctx, "Ascension", {960.0f, 1380.0f});
    GameObject* views = GameObject::CreateUI("Views", holder->transform());
    // The 200 matches the height of the Buttons strip below, leaving 1180 of the holder's 1380
    // units to the views; change both together.
    views->rectTransform()->Stretch(0.0f, 0.0f, 0.0f, 200.0f);
    GameObject* buttons = GameObject::CreateUI("Buttons", holder->transform());
    buttons->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {960.0f, 200.0f});

    GameObject* defaultView = BuildStretched("AscensionView", views->transform());
    GameObject* tabView = BuildStretched(view, views->transform());
    build(ctx, tabView->transform());

    auto tabButton = [&buttons](const char* name, float x) -> GameObject& {
        GameObject* go = GameObject::CreateUI(name, buttons->transform());
        go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {200.0f, 100.0f});
        go->AddComponent<Image>()->set_sprite(Resources::Load<Sprite>("Sprites/UI/TabButton"));
        go->AddComponent<Button>();
        return *go;
    };
    // The buttons are 200 wide and centred at -150 and 150, so they span -250 to -50 and 50 to 250
    // and leave a gap of 100 between them.
    auto* defaultButton = tabButton("AscensionButton", -150.0f).AddComponent<UnderTabCategoryButton>();
    UnderTabCategoryButton* viewButton = addButton(tabButton(button, 150.0f));

    auto* group = holder->AddComponent<TabGroup>();
    // Index 0 is the first pair in the list, the default button with AscensionView. The view under
    // test is the second pair, so keep this order if tests are to open it through its own button.
    group->defaultTabIndex = 0;
    group->tabButtonViewList = {
        {{defaultButton}, defaultView->AddComponent<TabViewItem>()},
        {{viewButton}, tabView->AddComponent<TabViewItem>()},
    };

    BuildPopups(ctx);
}

}  // namespace ViewScene
