#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scene/demo_scene.h"

using namespace Engine;

int main(int argc, char** argv) {
    CLI::App app{"Ferrowin: forge one weapon upward, level by level, on luck"};
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    unsigned seed = 0;
    bool dev = false;
    bool showVersion = false;
    app.add_flag("--headless", headless, "Run without a window on a stepped clock (tests, pictures)");
    app.add_option("--frames", frames, "Run this many frames, then quit (0: until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir, "Folder for the save file instead of the user's data folder");
    app.add_option("--seed", seed, "Seed of the random draws (0: from the clock)");
    app.add_flag("--dev", dev, "Development build behaviour (plain save file, debug tools)");
    app.add_flag("--version", showVersion, "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;  // help is success; any misuse is exit code 2
    }

    if (showVersion) {
        std::printf("ferrowin %s\n", Application::version().c_str());
        return 0;
    }
    Application::set_isEditor(dev);
    if (!dataDir.empty()) Application::SetPersistentDataPath(dataDir);
    Random::InitState(seed != 0 ? seed : static_cast<unsigned>(RealClock().Now() * 1e9));

    std::unique_ptr<Clock> clock;
    if (headless) {
        clock = std::make_unique<SteppedClock>();
    } else {
        clock = std::make_unique<RealClock>();
    }
    Runtime runtime(std::move(clock));
    runtime.set_targetFrameRate(60);
    DemoScene::Register();
    runtime.LoadScene(DemoScene::kName);

    if (frames == 0 && headless) frames = 600;  // a headless run always ends
    for (int i = 0; (frames == 0 || i < frames) && !runtime.quitRequested(); ++i) runtime.Frame();

    if (GameObject* weapon = runtime.Find("Anvil/Weapon")) {
        std::printf("Demo: %s\n", weapon->GetComponent<DemoForge>()->Summary().c_str());
    }
    Log::Shutdown();
    return 0;
}
