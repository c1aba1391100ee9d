// The scene dump of a small scene, line for line: paths, the three active states, class
// names without namespace, canvas rectangles (through anchors, pivots and scale) and texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/scripting/scene_dump.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// Has no behaviour of its own; it only gives the dump a class name to print.
class Probe : public Component {};

namespace Tools {
// Sits in a nested namespace to show that the dump prints Gauge and not Tools::Gauge.
class Gauge : public Component {};
}  // namespace Tools

TEST(SceneDump, PrintsEveryObjectAsAScriptSeesIt) {
    GameHost host;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->rectTransform()->Stretch();

    GameObject* panel = GameObject::CreateUI("Sale Panel", canvas->transform());
    panel->rectTransform()->Place({0, 1}, {0, 1}, {100, -200}, {300, 400});  // top left at 100,200
    panel->AddComponent<Image>();
    GameObject* title = GameObject::CreateUI("Title", panel->transform());
    // Inside the 300x400 panel this leaves 300-10-10=280 across and 400-300=100 down, hence
    // 110,200,280,100.
    title->rectTransform()->Stretch(10, 300, 10, 0);  // the top 100 units, 10 in from the sides
    // The quotes and the line break must come out escaped, or the object would not stay on one
    // line of the dump.
    title->AddComponent<Text>()->set_text("Sold \"x2\"\nfor 10");

    GameObject* badge = GameObject::CreateUI("Badge", canvas->transform());
    badge->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // Scaling works about the centre at 540,960: 100x50 becomes 200x100, so the top left corner is
    // at 440,910.
    badge->transform()->set_localScale({2, 2, 1});
    badge->AddComponent<Image>();
    badge->AddComponent<Button>();
    badge->AddComponent<Tools::Gauge>();

    GameObject* hidden = GameObject::CreateUI("Hidden", canvas->transform());
    hidden->rectTransform()->Stretch();
    // Anchored at the bottom left, so its top edge lies at 1920-10=1910 when measured from the
    // top.
    GameObject::CreateUI("Child", hidden->transform())->rectTransform()->Place({0, 0}, {0, 0}, {0, 0}, {10, 10});
    // Only the parent is switched off; the child stays active itself and is therefore printed as
    // inactive-parent.
    hidden->SetActive(false);

    // A plain object outside the canvas has no rectangle, so its line ends after the class names.
    GameObject::Create("Forge")->AddComponent<Probe>();

    EXPECT_EQ(DumpScene(host.runtime()),
              "/Canvas active [Canvas] rect=0,0,1080,1920\n"
              "  /Canvas/Sale Panel active [Image] rect=100,200,300,400\n"
              "    /Canvas/Sale Panel/Title active [Text] rect=110,200,280,100 text=\"Sold \\\"x2\\\"\\nfor 10\"\n"
              "  /Canvas/Badge active [Image,Button,Gauge] rect=440,910,200,100\n"
              "  /Canvas/Hidden inactive [] rect=0,0,1080,1920\n"
              "    /Canvas/Hidden/Child inactive-parent [] rect=0,1910,10,10\n"
              "/Forge active [Probe]\n");
    // Starts at the panel with a depth of 1: two spaces of indent, full paths as before, and only
    // the panel and what is below it.
    EXPECT_EQ(DumpObject(*panel, 1),
              "  /Canvas/Sale Panel active [Image] rect=100,200,300,400\n"
              "    /Canvas/Sale Panel/Title active [Text] rect=110,200,280,100 text=\"Sold \\\"x2\\\"\\nfor 10\"\n");
}

}  // namespace
