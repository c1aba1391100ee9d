#pragma once

#include "base/math.h"
#include "base/object.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/widgets/button.h"
#include "scene/ui_style.h"
#include "scene/under_tab_fit.h"
#include "ui/tabs/under_tab.h"
#include "ui/tabs/under_tab_category_button.h"

class ListItemManagerScript;

// The look every sliding tab of the forging screen shares.
namespace UnderTabLayout {

inline constexpr Engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
// The panel hangs from just under the counters (this far under the canvas's top edge)
// down over the tab bar.
inline constexpr float kPanelTopGap = 180.0f;
inline constexpr float kPanelWidth = 1040.0f;
inline constexpr float kPanelHeight = 1500.0f;

// An under tab named name under root: a shade over the whole screen (the tab bar too)
// whose press slides the tab down, and the panel ("name/Panel", carrying Tab) with its
// title ribbon. The panel's "Body" says "Coming soon"; a screen's builder replaces it
// with its contents.
template <class Tab>
Tab* MakeUnderTab(Engine::Transform* root, const char* name, const char* titleTerm) {
    using namespace Engine;
    auto image = [](GameObject* go, const char* sprite, Image::Type type) {
        auto* picture = go->AddComponent<Image>();
        picture->set_sprite(Resources::Load<Sprite>(sprite));
        picture->type = type;
        return picture;
    };
    GameObject* holder = GameObject::CreateUI(name, root);
    holder->rectTransform()->Stretch();

    GameObject* shade = GameObject::CreateUI("Shade", holder->transform());
    shade->rectTransform()->Stretch();
    image(shade, "Sprites/UI/White", Image::Type::Simple)->set_color(kShade);
    auto* shadeButton = shade->AddComponent<Button>();
    shade->SetActive(false);

    // Placed for the canvas's present size; the fit follows any later change of the UI scale.
    const UnderTabFit::Fit fit =
        UnderTabFit::FitFor(RectTransform::RootSize(), {kPanelWidth, kPanelHeight}, kPanelTopGap, 20.0f);
    GameObject* panel = GameObject::CreateUI("Panel", holder->transform());
    panel->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, fit.showLocalY}, {kPanelWidth, kPanelHeight});
    panel->transform()->set_localScale({fit.scale, fit.scale, 1.0f});
    image(panel, "Sprites/UI/UnderTabPanel", Image::Type::Sliced);
    GameObject* header = GameObject::CreateUI("Header", panel->transform());
    header->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {620.0f, 120.0f});
    image(header, "Sprites/UI/UnderTabHeader", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Title", header->transform());
    title->rectTransform()->Stretch(30.0f, 14.0f, 30.0f, 18.0f);
    UiStyle::AddLabel(title, titleTerm, 56);
    GameObject* body = GameObject::CreateUI("Body", panel->transform());
    body->rectTransform()->Stretch(80.0f, 160.0f, 80.0f, 120.0f);
    UiStyle::AddLabel(body, "UnderTabComingSoon", 44);

    auto* tab = panel->AddComponent<Tab>();
    tab->backPanel = shade;
    tab->showLocalY = fit.showLocalY;
    auto* fitter = holder->AddComponent<UnderTabFit>();
    fitter->tab = tab;
    fitter->panelSize = {kPanelWidth, kPanelHeight};
    fitter->topGap = kPanelTopGap;
    Ref<Brannoc::Reflection::UI::UnderTab> tabRef = tab;
    shadeButton->onClick.AddListener([tabRef] {
        if (tabRef) tabRef->TouchBackPanel();
    });
    panel->SetActive(false);
    return tab;
}

// A tab group's row of category buttons hangs under the title ribbon, centred.
inline constexpr float kCategoryBaseline = -270.0f;  // the buttons' lower edge, from the panel's top
inline constexpr float kCategoryPitch = 220.0f;

// Button index of a row of count under row: its picture (tinted by the button as it is
// selected), its icon and, withLock, a hidden lock mark in its corner for the button to
// show. SelectButton is the select button's class. Selecting plays the category's click,
// so the button gets no click sound of its own.
template <class SelectButton>
SelectButton* MakeCategoryButton(Engine::Transform* row, const char* name, const char* icon, int index, int count,
                                 bool withLock = false) {
    using namespace Engine;
    using Brannoc::Reflection::UI::UnderTabCategoryButton;
    constexpr Vector2 kCentre{0.5f, 0.5f};
    auto image = [](GameObject* go, const char* sprite, Image::Type type) {
        auto* picture = go->AddComponent<Image>();
        picture->set_sprite(Resources::Load<Sprite>(sprite));
        picture->type = type;
        return picture;
    };
    GameObject* go = GameObject::CreateUI(name, row);
    const float x = (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * kCategoryPitch;
    go->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 0.0f}, {x, kCategoryBaseline},
                               UnderTabCategoryButton::kUnselectedSize);
    image(go, "Sprites/UI/TabButton", Image::Type::Sliced);
    go->AddComponent<Button>();
    GameObject* iconObject = GameObject::CreateUI("Icon", go->transform());
    iconObject->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {64.0f, 64.0f});
    Image* iconImage = image(iconObject, icon, Image::Type::Simple);
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);
    auto* button = go->AddComponent<SelectButton>();
    button->iconImage = iconObject;
    if (withLock) {
        GameObject* lock = GameObject::CreateUI("Lock", go->transform());
        lock->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-28.0f, -28.0f}, {48.0f, 48.0f});
        image(lock, "Sprites/UI/IconLock", Image::Type::Simple)->set_raycastTarget(false);
        lock->SetActive(false);
        button->lockedImage = lock->GetComponent<Image>();
    }
    return button;
}

// Room left round a list view inside its parent, in canvas units.
struct Insets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// A vertical scroll view "name" filling parent inside insets, its "Viewport" masking the
// "Content" that the recycling list on it fills with copies of entryTemplate, margin
// before the first and after the last.
ListItemManagerScript* MakeListView(Engine::Transform* parent, const char* name, const char* entryTemplate,
                                    Insets insets, float margin);

}  // namespace UnderTabLayout
