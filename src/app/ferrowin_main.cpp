#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/save_manager.h"
#include "platform/application.h"
#include "platform/audio_system.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/presenter.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/video.h"
#include "scene/demo_scene.h"
#include "scene/game_scene.h"

using namespace Engine;

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    std::string dataDir;
    std::string language;
    std::string windowed = "540x960";
    std::string assets;
    unsigned seed = 0;
    bool dev = false;
    bool nosound = false;
    bool showVersion = false;
    bool demo = false;
};

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
        w > 8192 || h > 8192) {
        return std::nullopt;
    }
    return std::make_pair(w, h);
}

// Where the assets are: --assets, then FERROWIN_ASSET_ROOT, then the build tree's folder.
std::filesystem::path AssetRoot(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("FERROWIN_ASSET_ROOT"); env != nullptr && *env != '\0') return env;
    return FERROWIN_DEFAULT_ASSET_ROOT;
}

// Prints how long each start-up phase took, so the slow one shows.
class PhaseTimer {
public:
    void Mark(const char* phase) {
        const auto now = std::chrono::steady_clock::now();
        Log::Info("Start-up: {} took {:.1f} ms", phase, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ferrowin: forge one weapon upward, level by level, on luck"};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window on a stepped clock (tests, pictures)");
    app.add_option("--frames", o.frames, "Run this many frames, then quit (0: until quit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file instead of the user's data folder");
    app.add_option("--language", o.language, "Language by name (English, Korean); default: the system's");
    app.add_option("--seed", o.seed, "Seed of the random draws (0: from the clock)");
    app.add_option("--windowed", o.windowed, "Window size WIDTHxHEIGHT (headless: the image size)");
    app.add_option("--assets", o.assets, "Asset folder (default: the build's generated assets)");
    app.add_flag("--dev", o.dev, "Development build behaviour (plain save file, debug tools)");
    app.add_flag("--nosound", o.nosound, "Open no audio device");
    app.add_flag("--version", o.showVersion, "Print the version and exit");
    app.add_flag("--demo", o.demo, "Run the engine's demo scene instead of the game");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;  // help is success; any misuse is exit code 2
    }
    if (o.showVersion) {
        std::printf("ferrowin %s\n", Application::version().c_str());
        return 0;
    }
    const auto size = ParseSize(o.windowed);
    if (!size) {
        std::fprintf(stderr, "ferrowin: --windowed takes WIDTHxHEIGHT, for example 540x960 (got \"%s\")\n",
                     o.windowed.c_str());
        return 2;
    }

    PhaseTimer timer;
    Log::OpenFile((Application::stateFolder() / "ferrowin.log").string());
    Application::set_isEditor(o.dev);
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    Random::InitState(o.seed != 0 ? o.seed : static_cast<unsigned>(RealClock().Now() * 1e9));

    std::unique_ptr<Clock> clock;
    if (o.headless) {
        clock = std::make_unique<SteppedClock>();
    } else {
        clock = std::make_unique<RealClock>();
    }
    Runtime runtime(std::move(clock));
    runtime.set_targetFrameRate(60);

    auto video = Video::Create({.headless = o.headless, .width = size->first, .height = size->second});
    if (!video) {
        std::fprintf(stderr, "ferrowin: cannot open a window here; run with --headless\n");
        return 1;
    }
    Presenter presenter(runtime, std::move(video));
    timer.Mark("video");

    // Audio first: clips loaded before the device opens would have no samples.
    AudioSystem audio({.noSound = o.nosound, .dummyDriver = o.headless});
    timer.Mark("audio");

    Resources::SetRoots({AssetRoot(o)});
    Sprite::RegisterLoader();
    if (!Localization::Load()) Log::Error("The texts are missing; the game shows term keys");
    if (!o.language.empty()) {
        const auto& languages = Localization::languages();
        if (std::find(languages.begin(), languages.end(), o.language) == languages.end()) {
            std::fprintf(stderr, "ferrowin: unknown language \"%s\"\n", o.language.c_str());
            return 2;
        }
        Localization::SetLanguage(o.language);
    }
    timer.Mark("assets");

    DemoScene::Register();
    GameScene::Register();
    runtime.LoadScene(o.demo ? DemoScene::kName : GameScene::kName);
    timer.Mark("scene");

    if (o.frames == 0 && o.headless) o.frames = 600;  // a headless run always ends
    for (int i = 0; (o.frames == 0 || i < o.frames) && !runtime.quitRequested(); ++i) {
        if (!o.screenshot.empty() && i + 1 == o.frames) presenter.RequestScreenshot(o.screenshot);
        runtime.Frame();
        if (i == 0) timer.Mark("first frame");
    }
    if (!o.screenshot.empty() && !presenter.screenshotWritten()) {
        std::fprintf(stderr, "ferrowin: the screenshot %s was not written\n", o.screenshot.c_str());
        return 1;
    }

    if (o.demo) {
        if (GameObject* weapon = runtime.Find("Forge/Weapon")) {
            std::printf("Demo: %s\n", weapon->GetComponent<DemoForge>()->Summary().c_str());
        }
    } else {
        const PlayerDataClass& data = SaveManager::data;
        std::printf("Ferrowin: weapon level %d (record %d), money %.0f, gems %d, after %d frames\n", data.swordLevel,
                    data.preservedHighestSwordLevel, data.money, data.gem, Time::frameCount());
    }
    Log::Shutdown();
    return 0;
}
