#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/math.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "progression/constellation/constellation_select_button.h"
#include "progression/constellation/constellation_tab_item.h"
#include "progression/constellation/constellation_tab_line.h"
#include "progression/constellation/constellation_tab_manager.h"
#include "rules/constellation_chart_table.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/tab_select_button.h"
#include "ui/tabs/tab_view_item.h"

using namespace Engine;
using Brannoc::Reflection::UI::TabGroup;
using Brannoc::Reflection::UI::TabSelectButton;
using Brannoc::Reflection::UI::TabViewItem;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};

// The constellations whose points the game keeps, in the order of their buttons.
struct Constellation {
    const char* id;
    const char* nameTerm;
    const char* icon;
};
constexpr Constellation kConstellations[] = {
    {"Lamb", "ConstellationName_Lamb", "Sprites/UI/IconRam"},
    {"BigBear", "ConstellationName_BigBear", "Sprites/UI/IconBigBear"},
};

// The pictures: the night sky (its own colours, dark towards the frame), and the star and
// the line, both white so that the chart's state colours tint them.
constexpr const char* kSkySprite = "Sprites/Constellation/Sky";
constexpr const char* kStarSprite = "Sprites/Constellation/Star";
constexpr const char* kLineSprite = "Sprites/Constellation/Line";
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};
// Far stars at fixed places of the view (fractions of its width and height from the
// lower left), so that the sky is the same in every run and draws nothing at random.
// The chart's star picture has a broad bright core: the far stars drawn with it are faded
// further, so that even a locked star of the chart outshines them.
constexpr float kFarStarDim = 0.6f;
struct FarStar {
    Vector2 at;
    float size;
    bool glow;
    float alpha;
};
constexpr FarStar kFarStars[] = {
    {{0.06f, 0.93f}, 22.0f, false, 0.55f}, {{0.19f, 0.71f}, 16.0f, false, 0.4f},  {{0.31f, 0.88f}, 60.0f, true, 0.18f},
    {{0.42f, 0.62f}, 14.0f, false, 0.35f}, {{0.57f, 0.95f}, 18.0f, false, 0.5f},  {{0.68f, 0.74f}, 26.0f, false, 0.45f},
    {{0.83f, 0.90f}, 14.0f, false, 0.35f}, {{0.93f, 0.67f}, 70.0f, true, 0.15f},  {{0.09f, 0.44f}, 18.0f, false, 0.4f},
    {{0.24f, 0.27f}, 80.0f, true, 0.14f},  {{0.37f, 0.12f}, 16.0f, false, 0.45f}, {{0.51f, 0.35f}, 12.0f, false, 0.3f},
    {{0.64f, 0.08f}, 22.0f, false, 0.5f},  {{0.78f, 0.40f}, 15.0f, false, 0.35f}, {{0.91f, 0.18f}, 20.0f, false, 0.45f},
    {{0.96f, 0.52f}, 12.0f, false, 0.3f},  {{0.03f, 0.06f}, 14.0f, false, 0.35f}, {{0.47f, 0.80f}, 12.0f, false, 0.3f},
};

// The button row above the charts.
constexpr float kRowHeight = 130.0f;
constexpr Vector2 kButtonSize{360.0f, 110.0f};
constexpr float kButtonPitch = 400.0f;
constexpr float kChartsTop = kRowHeight + 20.0f;

// A chart: its counter over the canvas of the stars.
constexpr float kCounterHeight = 80.0f;
constexpr Vector2 kStarSize{150.0f, 150.0f};
constexpr Vector2 kGlowSize{260.0f, 260.0f};
constexpr Color kLockedStar{0.55f, 0.62f, 0.85f, 0.45f};
// The line's picture is soft along its sides: drawn this thick, its bright middle shows.
constexpr float kLineThickness = 10.0f;
constexpr Color kLineLit{1.0f, 0.86f, 0.45f, 0.95f};
constexpr Color kLineDim{0.62f, 0.7f, 0.92f, 0.35f};
constexpr const char* kLineTemplate = "Prefabs/ConstellationTabLine";

// The table's text as the asset root holds it (resource paths carry no extension).
std::string TablePath() {
    std::string_view path = Rules::kConstellationChartTablePath;
    if (const std::size_t dot = path.rfind('.');
        dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos)
        path = path.substr(0, dot);
    return std::string(path);
}

// The charts to draw, or none when the text is missing or does not read (each fault
// logged with its line).
std::optional<Rules::ConstellationChartTable> ReadTable() {
    const std::string path = TablePath();
    const auto asset = Resources::Load<TextAsset>(path);
    if (!asset) {
        Log::Error("Constellation chart table {}: not found; the charts have no stars", path);
        return std::nullopt;
    }
    Rules::ConstellationChartTable table = Rules::ParseConstellationChartTable(asset->text);
    if (!table.ok()) {
        for (const Rules::ConstellationChartTableError& e : table.errors)
            Log::Error("Constellation chart table {} line {}: {}", path, e.line, e.message);
        Log::Error("Constellation chart table {}: {} bad line(s); the charts have no stars", path, table.errors.size());
        return std::nullopt;
    }
    for (const Rules::ConstellationChart& chart : table.charts) {
        const bool known = std::any_of(std::begin(kConstellations), std::end(kConstellations),
                                       [&](const Constellation& c) { return chart.id == c.id; });
        if (!known)
            Log::Warning("Constellation chart table {} line {}: no constellation \"{}\" earns points; not shown", path,
                         chart.lines.front(), chart.id);
    }
    for (const Constellation& c : kConstellations) {
        if (table.Find(c.id) == nullptr)
            Log::Error("Constellation chart table {}: no stars for \"{}\"; its chart is empty", path, c.id);
    }
    return table;
}

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    if (sprite != nullptr) image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

Image* AddPicture(Transform* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                  Vector2 size, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    Image* image = AddImage(go, sprite);
    image->set_color(color);
    image->set_raycastTarget(false);
    return image;
}

// The night sky behind everything, with its far stars.
void BuildSky(Transform* view) {
    GameObject* sky = GameObject::CreateUI("StarField", view);
    sky->rectTransform()->Stretch();
    Image* night = AddImage(sky, kSkySprite);
    night->set_raycastTarget(false);
    int index = 0;
    for (const FarStar& star : kFarStars) {
        const std::string name = "FarStar" + std::to_string(index++);
        AddPicture(sky->transform(), name.c_str(), star.glow ? "Sprites/Effects/Glow" : kStarSprite, star.at,
                   {0.0f, 0.0f}, {star.size, star.size},
                   {0.85f, 0.9f, 1.0f, star.alpha * (star.glow ? 1.0f : kFarStarDim)});
    }
}

// One line: a thin bar stretched from its starting end (the pivot).
GameObject* BuildLine(Transform* parent) {
    GameObject* go = GameObject::CreateUI("Line", parent);
    go->rectTransform()->Place(kCentre, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, kLineThickness});
    Image* image = AddImage(go, kLineSprite, Image::Type::Sliced);
    image->set_raycastTarget(false);
    auto* line = go->AddComponent<ConstellationTabLine>();
    line->activatedColor = kLineLit;
    line->unactivatedColor = kLineDim;
    line->SetActivated(false);
    return go;
}

// One star at its place on the canvas: a halo behind it and the star itself, tinted by
// the star's state. Its press does nothing and makes no sound.
void BuildStar(Transform* items, Vector2 at, const std::shared_ptr<Sprite>& star) {
    GameObject* go = GameObject::CreateUI("Star", items);
    go->rectTransform()->Place(kTopLeft, kCentre, {at.x, -at.y}, kStarSize);
    Image* glow = AddPicture(go->transform(), "Glow", "Sprites/Effects/Glow", kCentre, {0.0f, 0.0f}, kGlowSize, kGold);
    GameObject* body = GameObject::CreateUI("Body", go->transform());
    body->rectTransform()->Stretch();
    auto* panel = body->AddComponent<Image>();
    panel->set_sprite(star);
    auto* item = go->AddComponent<ConstellationTabItem>();
    item->cannotBuyPrevLockedPanel = star;
    item->cannotBuyPrevUnlockedPanel = star;
    item->canBuyPanel = star;
    item->boughtPanel = star;
    item->panelImage = panel;
    item->glowImage = glow;
    item->unactivatedColor = kLockedStar;
    go->AddComponent<Button>()->onClick.AddListener(item, &ConstellationTabItem::OnTouched);
}

// The largest scale at which the chart's canvas fits into room, and never above 1.
float FitScale(Vector2 room) {
    const float scale =
        std::min({room.x / Rules::kConstellationChartSize.x, room.y / Rules::kConstellationChartSize.y, 1.0f});
    return scale > 0.0f ? scale : 1.0f;
}

// One constellation's view: its counter and its chart, the stars in the table's order,
// chained and joined.
TabViewItem* BuildChartView(Transform* group, const Constellation& constellation,
                            const Rules::ConstellationChart* chart) {
    GameObject* go = GameObject::CreateUI(std::string(constellation.id) + "View", group);
    go->rectTransform()->Stretch();
    auto* view = go->AddComponent<TabViewItem>();

    GameObject* counter = GameObject::CreateUI("PointText", go->transform());
    counter->rectTransform()->Place(kTop, kTop, {0.0f, 0.0f}, {760.0f, kCounterHeight});
    Text* pointText = UiStyle::AddLabel(counter, nullptr, 44);
    pointText->set_color(kGold);

    GameObject* canvas = GameObject::CreateUI("Chart", go->transform());
    const Rect area = go->rectTransform()->rect();
    const Vector2 room{area.width, area.height - kCounterHeight};
    canvas->rectTransform()->Place(kCentre, kCentre, {0.0f, -kCounterHeight * 0.5f}, Rules::kConstellationChartSize);
    const float scale = FitScale(room);
    canvas->transform()->set_localScale({scale, scale, 1.0f});
    GameObject* lines = GameObject::CreateUI("Lines", canvas->transform());
    lines->rectTransform()->Stretch();
    GameObject* items = GameObject::CreateUI("Items", canvas->transform());
    items->rectTransform()->Stretch();

    auto* manager = go->AddComponent<ConstellationTabManager>();
    manager->pointText = pointText;
    manager->constellationId = constellation.id;
    manager->lineGroup = lines->transform();
    manager->itemGroup = items->transform();
    manager->lineTemplate = kLineTemplate;

    if (chart == nullptr) return view;  // the table has said why
    const std::shared_ptr<Sprite> star = Resources::Load<Sprite>(kStarSprite);
    for (const Vector2& at : chart->nodes) BuildStar(items->transform(), at, star);
    manager->AttachPrevItemsBySingleOrderedLine(std::string(constellation.id) + "_");
    manager->DrawLinesAndSetManager();
    // Each star's object goes by its id, as the scene dump and scripts name it.
    for (int i = 0; i < items->transform()->childCount(); ++i) {
        GameObject* star = items->transform()->GetChild(i)->gameObject();
        if (const auto* item = star->GetComponent<ConstellationTabItem>()) star->set_name(item->itemId);
    }
    return view;
}

ConstellationSelectButton* BuildSelectButton(Transform* row, const Constellation& constellation, int index) {
    GameObject* go = GameObject::CreateUI(std::string(constellation.id) + "SelectButton", row);
    const float x =
        (static_cast<float>(index) - 0.5f * static_cast<float>(std::size(kConstellations) - 1)) * kButtonPitch;
    go->rectTransform()->Place(kTop, kCentre, {x, -kRowHeight * 0.5f}, kButtonSize);
    Image* buttonImage = AddImage(go, "Sprites/UI/TabButton", Image::Type::Sliced);
    go->AddComponent<Button>();
    Image* icon = AddPicture(go->transform(), "Icon", constellation.icon, kCentre, {-125.0f, 0.0f}, {72.0f, 72.0f},
                             Color::White());
    icon->preserveAspect = true;
    GameObject* label = GameObject::CreateUI("Name", go->transform());
    label->rectTransform()->Place(kCentre, kCentre, {35.0f, 2.0f}, {250.0f, 90.0f});
    UiStyle::AddLabel(label, constellation.nameTerm, 40);
    auto* button = go->AddComponent<ConstellationSelectButton>();
    button->selectedSprite = Resources::Load<Sprite>("Sprites/UI/TabButtonSelected");
    button->unselectedSprite = Resources::Load<Sprite>("Sprites/UI/TabButton");
    button->buttonImage = buttonImage;
    button->iconImage = icon;
    // Selecting a chart makes no sound of its own: the press clicks.
    UiStyle::AddClickSound(go);
    return button;
}

}  // namespace

void BuildConstellationView(GameSceneContext& /*ctx*/, Transform* view) {
    if (view == nullptr) {
        Log::Error("BuildConstellationView: no view to fill; no star charts");
        return;
    }
    Resources::RegisterTemplate(kLineTemplate, BuildLine);
    BuildSky(view);

    GameObject* groupObject = GameObject::CreateUI("ConstellationTabGroup", view);
    groupObject->rectTransform()->Stretch();
    GameObject* charts = GameObject::CreateUI("Charts", groupObject->transform());
    charts->rectTransform()->Stretch(0.0f, 0.0f, 0.0f, kChartsTop);
    GameObject* row = GameObject::CreateUI("SelectButtons", groupObject->transform());
    row->rectTransform()->Stretch();

    const std::optional<Rules::ConstellationChartTable> table = ReadTable();
    auto* group = groupObject->AddComponent<TabGroup>();
    group->defaultTabIndex = 0;
    int index = 0;
    for (const Constellation& constellation : kConstellations) {
        TabViewItem* chartView =
            BuildChartView(charts->transform(), constellation, table ? table->Find(constellation.id) : nullptr);
        TabSelectButton* button = BuildSelectButton(row->transform(), constellation, index++);
        group->tabButtonViewList.push_back({{button}, chartView});
    }
}
