// The script player on a small canvas: where targets land and when they are looked up,
// a tap that goes through the event system (what is in front takes it), keys as the SDL
// back end sends them, screenshots, quit, and what it reports when an event cannot run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/presenter.h"
#include "engine/backends/video.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/scripting/script_player.h"
#include "engine/scripting/script_reader.h"
#include "engine/scripting/script_target.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input.h"
#include "engine/widgets/pointer_events.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// Writes what it hears, with the frame, into a log shared by the test.
class PressProbe : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string* log = nullptr;
    const ScriptPlayer* player = nullptr;
    void OnPointerDown(const PointerEventData&) override { *log += Stamp("down"); }
    void OnPointerUp(const PointerEventData&) override { *log += Stamp("up"); }
    std::string Stamp(std::string_view what) const {
        return std::string(what) + "@" + std::to_string(player->framesSeen() - 1) + " ";
    }
};

// Records each frame what Input says of Space and Escape.
class KeyProbe : public Component {
public:
    std::vector<std::string> frames;

protected:
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Space)) s += "space-down ";
        if (Input::GetKey(KeyCode::Space)) s += "space-held ";
        if (Input::GetKeyUp(KeyCode::Space)) s += "space-up ";
        if (Input::GetKeyDown(KeyCode::Escape)) s += "back ";
        frames.push_back(s);
    }
};

// In script units: Back (100,100 400x200) and Other (600,100 400x200) at the top; Hidden,
// an inactive button; low down, Behind (100,1100 400x200) under Dialog (0,1000 1080x500),
// a later sibling and so in front. A world object Forge beside the canvas.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto video = Video::Create({.headless = true, .width = 270, .height = 480});
        ASSERT_TRUE(video);
        presenter = std::make_unique<Presenter>(host.runtime(), std::move(video));
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        ButtonAt("Back", {100, 100, 400, 200});
        ButtonAt("Other", {600, 100, 400, 200});
        ButtonAt("Hidden", {100, 400, 400, 200})->gameObject()->SetActive(false);
        ButtonAt("Behind", {100, 1100, 400, 200});
        ButtonAt("Dialog", {0, 1000, 1080, 500});
        GameObject::Create("Forge");
    }
    void TearDown() override { Input::ReleaseAll(); }

    // A button whose top-left corner is at (r.x, r.y) in script units.
    Button* ButtonAt(const char* name, Rect r) {
        GameObject* go = GameObject::CreateUI(name, canvas->transform());
        go->rectTransform()->Place({0, 1}, {0, 1}, {r.x, -r.y}, {r.width, r.height});
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener(
            [this, name] { clicks += std::string(name) + "@" + std::to_string(player->framesSeen() - 1) + " "; });
        return button;
    }

    // Reads the script (which must read) and starts playing it from the next frame.
    void Play(std::string_view text) {
        ScriptReading reading = ReadScript(text);
        ASSERT_TRUE(reading.ok()) << reading.errors.front().message;
        player = std::make_unique<ScriptPlayer>(host.runtime(), *presenter, std::move(reading.events));
    }

    static ScriptTarget Target(std::string_view text) {
        const ScriptReading r = ReadScript("0 tap " + std::string(text));
        EXPECT_TRUE(r.ok()) << text;
        return r.events.empty() ? ScriptTarget{} : r.events.front().target;
    }

    GameHost host;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<ScriptPlayer> player;
    GameObject* canvas = nullptr;
    std::string clicks;
};

TEST_F(ScriptPlayerTest, TargetsLandOnPointsAndObjectCentres) {
    const struct {
        const char* target;
        float x, y;
        const char* object;  // the object it names, if any
    } cases[] = {
        {"12.5,30", 12.5f, 30, nullptr},    {"1080,1920", 1080, 1920, nullptr}, {"/Canvas/Back", 300, 200, "Back"},
        {"Canvas/Back", 300, 200, "Back"},  {"@Button", 300, 200, "Back"},      {"@Button#2", 800, 200, "Other"},
        {"@Button#3", 300, 1200, "Behind"},  // the inactive Hidden is not counted
        {"@Canvas", 540, 960, "Canvas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const ResolvedTarget r = ResolveTarget(host.runtime(), Target(c.target));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_FLOAT_EQ(r.point.x, c.x);
        EXPECT_FLOAT_EQ(r.point.y, c.y);
        EXPECT_EQ(r.object != nullptr ? r.object->name() : "", c.object != nullptr ? c.object : "");
    }
}

TEST_F(ScriptPlayerTest, TargetsThatCannotBePressedSayWhy) {
    const struct {
        const char* target;
        const char* error;
    } cases[] = {
        {"/Canvas/Nope", "no object at /Canvas/Nope"},
        {"Canvas/Hidden", "/Canvas/Hidden is inactive"},
        {"@Button#5", "fewer than 5 active objects have a Button component"},
        {"@Toggle", "no active object has a Toggle component"},
        {"/Forge", "/Forge is no UI object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const ResolvedTarget r = ResolveTarget(host.runtime(), Target(c.target));
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST_F(ScriptPlayerTest, EventsRunAtTheirFramesAndTargetsAreLookedUpThen) {
    Play(
        "0 tap /Canvas/Back\n"
        "1 tap /Canvas/Hidden\n"  // inactive at frame 1: reported, skipped
        "3 tap /Canvas/Hidden\n"  // active by frame 3
        "3 tap @Button#2\n"       // same frame: after the line above, in file order
        "2 tap /Canvas/Nope\n");  // out of order in the file: runs at its own frame
    host.Step(2);
    canvas->transform()->Find("Hidden")->gameObject()->SetActive(true);
    host.Step(2);
    player->Finish();
    EXPECT_EQ(clicks, "Back@0 Hidden@3 Other@3 ");
    ASSERT_EQ(player->problems().size(), 2u);
    EXPECT_EQ(player->problems()[0].line, 2);
    EXPECT_EQ(player->problems()[0].frame, 1);
    EXPECT_EQ(player->problems()[0].message, "/Canvas/Hidden is inactive; skipped");
    EXPECT_EQ(player->problems()[1].line, 5);
    EXPECT_EQ(player->problems()[1].message, "no object at /Canvas/Nope; skipped");
}

// At a UI scale other than 100 % the canvas is not 1080 x 1920: a point in script units
// lands at its share of the canvas, and an object's centre (measured in canvas units) is
// pressed where the object is.
TEST_F(ScriptPlayerTest, TargetsLandRightOnACanvasOfAnotherSize) {
    RectTransform::SetRootSize({720.0f, 1280.0f});
    ButtonAt("Far", {500, 700, 150, 150});    // canvas units: beyond the script's share
    ButtonAt("Middle", {300, 600, 120, 80});  // round the canvas's middle, (360, 640)
    Play(
        "0 tap /Canvas/Far\n"
        "1 tap 540,960\n");
    host.Step(3);
    RectTransform::SetRootSize({1080.0f, 1920.0f});
    EXPECT_EQ(clicks, "Far@0 Middle@1 ");
    EXPECT_TRUE(player->problems().empty());
}

TEST_F(ScriptPlayerTest, ATapGoesToWhatIsInFrontOfItsTarget) {
    // Behind's centre lies under Dialog: the touch reaches Dialog, as a finger's would.
    Play(
        "0 tap /Canvas/Behind\n"
        "2 tap /Canvas/Behind\n"
        "3 down /Canvas/Back\n"
        "4 up /Canvas/Other\n");  // lifted elsewhere: no click
    host.Step(1);
    canvas->transform()->Find("Dialog")->gameObject()->SetActive(false);
    host.Step(4);
    EXPECT_EQ(clicks, "Dialog@0 Behind@2 ");
    EXPECT_TRUE(player->problems().empty());
}

TEST_F(ScriptPlayerTest, DownAndUpArePressAndReleaseAcrossFrames) {
    std::string log;
    auto* probe = canvas->transform()->Find("Back")->gameObject()->AddComponent<PressProbe>();
    probe->log = &log;
    Play("1 down 300,200\n4 up\n");
    probe->player = player.get();
    host.Step(6);
    EXPECT_EQ(log, "down@1 up@4 ");
    EXPECT_EQ(clicks, "Back@4 ") << "released where it was pressed: a click";
}

TEST_F(ScriptPlayerTest, KeysReachInputAndSpaceHoldsTheHoldTarget) {
    auto* keys = canvas->AddComponent<KeyProbe>();
    std::string log;
    GameObject* hammer = canvas->transform()->Find("Back")->gameObject();
    auto* probe = hammer->AddComponent<PressProbe>();
    probe->log = &log;
    presenter->events().SetHoldKeyTarget(hammer);
    Play(
        "1 key Space down\n"
        "3 key space up\n"
        "4 key Escape down\n"
        "5 key Escape up\n");
    probe->player = player.get();
    host.Step(6);
    const std::vector<std::string> expected = {"", "space-down space-held ", "space-held ", "space-up ", "back ", ""};
    EXPECT_EQ(keys->frames, expected);
    EXPECT_EQ(log, "down@1 up@3 ");
}

TEST_F(ScriptPlayerTest, ScreenshotsAreTheOnlyFramesDrawnAfterTheFirst) {
    TempFolder folder{"ferrowin-script"};
    Play("3 screenshot " + folder / "a.png" + "\n3 screenshot " + folder / "sub/b.png" + "\n6 quit\n8 tap 1,1\n");
    host.Step(10);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sub/b.png"));
    EXPECT_EQ(presenter->framesDrawn(), 2) << "frame 0 and frame 3";
    EXPECT_TRUE(player->quit());
    EXPECT_EQ(player->framesSeen(), 7) << "the quit ends the run after its frame";
    player->Finish();
    EXPECT_TRUE(player->problems().empty()) << "what a quit cuts off is no fault";
}

TEST_F(ScriptPlayerTest, EventsThatCouldNotRunAreReportedWithTheirLines) {
    TempFolder folder{"ferrowin-script"};
    std::ofstream(folder / "file") << "a file where a folder should be";
    Play("\n1 screenshot " + folder / "file/shot.png" + "\n9 tap 1,1\n");
    host.Step(3);
    player->Finish();
    ASSERT_EQ(player->problems().size(), 2u);
    EXPECT_EQ(player->problems()[0].line, 2);
    EXPECT_NE(player->problems()[0].message.find("was not written"), std::string::npos);
    EXPECT_EQ(player->problems()[1].line, 3);
    EXPECT_EQ(player->problems()[1].frame, 9);
    EXPECT_EQ(player->problems()[1].message, "the run ended after frame 2; not run");
}

}  // namespace
