#include <CLI/CLI.hpp>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/random.h"
#include "core/saves/save_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/presenter.h"
#include "engine/backends/video.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/resources/resources.h"
#include "engine/scripting/scene_dump.h"
#include "engine/scripting/script_player.h"
#include "engine/scripting/script_reader.h"
#include "engine/text/localization.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "scene/demo_scene.h"
#include "scene/game_scene.h"
#include "services/hotkeys/hotkeys.h"
#include "services/settings/language_setter.h"
#include "services/settings/setting_popup.h"

using namespace Engine;

namespace {

struct Options {
    bool headless = false;
    std::string frames = "0";
    std::string screenshot;
    std::string dataDir;
    std::string language;
    std::string cloudDir;
    std::string windowed = "540x960";
    std::string assets;
    std::string seed = "0";
    bool dev = false;
    bool nosound = false;
    bool showVersion = false;
    bool demo = false;
    std::string script;
    bool dumpScene = false;
    std::string uiScale;
};

// Exit code of a run whose script has a bad line or an event that could not run.
constexpr int kScriptFailed = 3;
// Larger than any script a person writes; keeps a wrong file from filling memory.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

// A value as the user typed it, for a message that must stay one line.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Decimal digits with an optional '+', nothing else: no blanks, no fraction, no hex.
// *tooLarge, if given, tells digits past 2^64 from no digits at all.
std::optional<std::uint64_t> ReadDigits(std::string_view text, bool* tooLarge = nullptr) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (tooLarge != nullptr) *tooLarge = ec == std::errc::result_out_of_range;
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether the text is a number of any kind (-1, 2.5, 1e99), so that the message can
// tell a value out of range from a typo.
bool IsSomeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec != std::errc::invalid_argument && end == text.data() + text.size();
}

// The flag's whole number from 0 to max, or nullopt after printing why not.
std::optional<std::uint64_t> WholeNumber(const char* flag, const std::string& text, std::uint64_t max) {
    bool tooLarge = false;
    const std::optional<std::uint64_t> value = ReadDigits(text, &tooLarge);
    if (value && *value <= max) return value;
    const std::string got = value || tooLarge || IsSomeNumber(text) ? fmt::format("got {}", Quoted(text))
                                                                    : Quoted(text) + " is not a number";
    std::fprintf(stderr, "ferrowin: %s takes a whole number from 0 to %llu (%s)\n", flag,
                 static_cast<unsigned long long>(max), got.c_str());
    return std::nullopt;
}

constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const std::optional<std::uint64_t> w = ReadDigits(std::string_view(text).substr(0, x));
    const std::optional<std::uint64_t> h = ReadDigits(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
    return std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
}

// Where the assets are: --assets, then FERROWIN_ASSET_ROOT, then the build tree's folder;
// with the name of the setting it came from, for messages.
std::pair<std::filesystem::path, const char*> AssetRoot(const Options& o) {
    if (!o.assets.empty()) return {o.assets, "--assets"};
    if (const char* env = std::getenv("FERROWIN_ASSET_ROOT"); env != nullptr && *env != '\0') {
        return {env, "FERROWIN_ASSET_ROOT"};
    }
    return {FERROWIN_DEFAULT_ASSET_ROOT, "the build's default"};
}

// Why root is no asset folder, or empty when it is one. Every assembled root holds the
// pictures and the texts; the source tree's assets/ (hand-made overrides) has only the
// texts, so both are needed before the game can show anything but blanks and term keys.
std::string MissingAssets(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        return std::filesystem::exists(root, ec) ? "is not a folder" : "does not exist";
    }
    std::vector<std::string> missing;
    if (!std::filesystem::is_directory(root / "Sprites", ec)) missing.emplace_back("no Sprites/ folder");
    if (!std::filesystem::is_regular_file(root / "localization" / "terms.csv", ec)) {
        missing.emplace_back("no localization/terms.csv");
    }
    if (missing.empty()) return "";
    return fmt::format("holds no game assets ({}); the build assembles them in build/<preset>/assets",
                       fmt::join(missing, ", "));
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
    // Every misuse is one line on stderr, as from the checks below; CLI11 would add a second.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        return "ferrowin: " + message + " (see --help)\n";
    });
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window on a stepped clock (tests, pictures)");
    app.add_option("--frames", o.frames, "Run this many frames, then quit (0: until quit)")->type_name("N");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file")->type_name("FILE");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file instead of the user's data folder")
        ->type_name("DIR");
    app.add_option("--language", o.language, "Language by name (English, Korean); default: the system's")
        ->type_name("NAME");
    app.add_option("--cloud-dir", o.cloudDir,
                   "A sync service's folder for the cloud slot (kept in DIR/Ferrowin; remembered)")
        ->type_name("DIR");
    app.add_option("--seed", o.seed, "Seed of the random draws (0: from the clock)")->type_name("N");
    app.add_option("--windowed", o.windowed, "Window size WIDTHxHEIGHT (headless: the image size)")->type_name("WxH");
    app.add_option("--assets", o.assets, "Asset folder (default: the build's generated assets)")->type_name("DIR");
    app.add_flag("--dev", o.dev, "Set the development-editor flag (debug tools); the save file stays encoded");
    app.add_flag("--nosound", o.nosound, "Open no audio device");
    app.add_flag("--version", o.showVersion, "Print the version and exit");
    app.add_flag("--demo", o.demo, "Run the engine's demo scene instead of the game");
    app.add_option("--script", o.script,
                   "Play timed input from this file (FRAME ACTION [TARGET] a line; see the README)")
        ->type_name("FILE");
    app.add_option("--ui-scale", o.uiScale,
                   "Interface size in percent, 90 to 130 in steps of 10, for this run (default: the one chosen)")
        ->type_name("PERCENT");
    app.add_flag("--dump-scene", o.dumpScene, "After the run, print the object hierarchy on stdout");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;  // help is success; any misuse is exit code 2
    }

    // An empty value would silently mean the default: for --data-dir, the player's real saves.
    const struct {
        const char* flag;
        const char* takes;
        const std::string* value;
    } texts[] = {{"--data-dir", "a folder", &o.dataDir},         {"--assets", "a folder", &o.assets},
                 {"--screenshot", "a file name", &o.screenshot}, {"--language", "a language name", &o.language},
                 {"--cloud-dir", "a folder", &o.cloudDir},       {"--script", "a file name", &o.script}};
    for (const auto& t : texts) {
        if (app.count(t.flag) > 0 && t.value->empty()) {
            std::fprintf(stderr, "ferrowin: %s takes %s (got an empty value)\n", t.flag, t.takes);
            return 2;
        }
    }
    const std::optional<std::uint64_t> frames = WholeNumber("--frames", o.frames, std::numeric_limits<int>::max());
    if (!frames) return 2;
    const std::optional<std::uint64_t> seed = WholeNumber("--seed", o.seed, std::numeric_limits<unsigned>::max());
    if (!seed) return 2;
    const auto size = ParseSize(o.windowed);
    if (!size) {
        std::fprintf(stderr,
                     "ferrowin: --windowed takes WIDTHxHEIGHT, each from %d to %d, for example 540x960 (got %s)\n",
                     kMinSide, kMaxSide, Quoted(o.windowed).c_str());
        return 2;
    }
    if (!o.uiScale.empty() || app.count("--ui-scale") > 0) {
        const std::optional<std::uint64_t> percent = ReadDigits(o.uiScale);
        if (!percent || *percent > 1000 || !DesktopSettings::IsUiScale(static_cast<int>(*percent))) {
            std::fprintf(stderr, "ferrowin: --ui-scale takes a percentage from %d to %d in steps of %d (got %s)\n",
                         DesktopSettings::kUiScaleMin, DesktopSettings::kUiScaleMax, DesktopSettings::kUiScaleStep,
                         Quoted(o.uiScale).c_str());
            return 2;
        }
        Setting_Popup::commandLineUiScale = static_cast<int>(*percent);
    }
    if (o.showVersion) {
        std::printf("ferrowin %s\n", Application::version().c_str());
        return 0;
    }
    // Every bad line at once, before anything starts: a script that cannot play is not run.
    ScriptReading script;
    if (!o.script.empty()) {
        const FileReadResult file = ReadFile(o.script, kMaxScriptBytes);
        if (file.status != FileReadStatus::Ok) {
            const std::string why = file.status == FileReadStatus::Missing ? "no such file"
                                    : file.tooLarge ? fmt::format("larger than {} MiB", kMaxScriptBytes >> 20)
                                                    : file.error;
            std::fprintf(stderr, "ferrowin: script %s: cannot read it (%s)\n", o.script.c_str(), why.c_str());
            return kScriptFailed;
        }
        script = ReadScript(file.bytes);
        for (const ScriptError& e : script.errors) {
            std::fprintf(stderr, "ferrowin: script %s:%d: %s\n", o.script.c_str(), e.line, e.message.c_str());
        }
        if (!script.ok()) return kScriptFailed;
    }
    // Before the window opens: a run without pictures is no use to anyone.
    const auto [assetRoot, assetSource] = AssetRoot(o);
    if (const std::string missing = MissingAssets(assetRoot); !missing.empty()) {
        std::fprintf(stderr, "ferrowin: the asset folder %s (from %s) %s\n", assetRoot.c_str(), assetSource,
                     missing.c_str());
        return 1;
    }
    int frameCount = static_cast<int>(*frames);
    // A script runs to the frame after its last event, unless --frames says how long.
    if (!o.script.empty() && app.count("--frames") == 0) frameCount = script.lastFrame() + 1;

    PhaseTimer timer;
    Log::OpenFile((Application::stateFolder() / "ferrowin.log").string());
    Application::set_isEditor(o.dev);
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    // One game per data folder: a second one would replace the first one's saves. The
    // lock is held until the process ends, however it ends.
    std::optional<FolderLock> dataLock;
    if (!o.demo) {
        const std::filesystem::path folder = Application::persistentDataPath();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        FolderLock::Result taken = FolderLock::TryAcquire(folder);
        if (!taken.lock) {
            const std::string why = taken.heldByOther ? "another Ferrowin is running on " + folder.string()
                                                      : "cannot lock the data folder: " + taken.error;
            std::fprintf(stderr, "ferrowin: %s\n", why.c_str());
            return 1;
        }
        dataLock = std::move(taken.lock);
        // Only this process writes here now, so what killed writers left can go.
        if (const int swept = RemoveStaleTemporaries(folder.string()); swept > 0) {
            Log::Info("Removed {} unfinished save file(s) left by an earlier run", swept);
        }
        // The cloud folder chosen here is remembered as if chosen in the settings dialog.
        if (!o.cloudDir.empty()) {
            const std::filesystem::path root = std::filesystem::weakly_canonical(o.cloudDir, ec);
            if (ec || !std::filesystem::is_directory(root, ec)) {
                std::fprintf(stderr, "ferrowin: --cloud-dir %s is not a folder\n", Quoted(o.cloudDir).c_str());
                return 2;
            }
            const std::filesystem::path cloud = root / DesktopSettings::kCloudSubfolder;
            if (const std::string problem = DesktopSettings::PrepareCloudFolder(cloud, folder); !problem.empty()) {
                std::fprintf(stderr, "ferrowin: --cloud-dir %s cannot hold the cloud slot (%s)\n",
                             Quoted(o.cloudDir).c_str(), problem.c_str());
                return 2;
            }
            DesktopSettingsValues settings = DesktopSettings::Load(folder);
            settings.cloudFolder = cloud;
            if (!DesktopSettings::Store(folder, settings)) {
                std::fprintf(stderr, "ferrowin: cannot remember the cloud folder in %s\n",
                             (folder / DesktopSettings::kFileName).c_str());
                return 1;
            }
            Log::Info("Cloud folder: {}", cloud.string());
        }
    }
    Random::InitState(*seed != 0 ? static_cast<unsigned>(*seed) : static_cast<unsigned>(RealClock().Now() * 1e9));

    std::unique_ptr<Clock> clock;
    if (o.headless) {
        clock = std::make_unique<SteppedClock>();
    } else {
        clock = std::make_unique<RealClock>();
    }
    Runtime runtime(std::move(clock));
    runtime.set_targetFrameRate(60);

    // The canvas's size before the video sets its drawing size from it.
    if (!o.demo) Setting_Popup::ApplyUiScale(Setting_Popup::StartUiScale());
    auto video = Video::Create({.headless = o.headless, .width = size->first, .height = size->second});
    if (!video) {
        std::fprintf(stderr, "ferrowin: cannot open a window here; run with --headless\n");
        return 1;
    }
    Presenter presenter(runtime, std::move(video));
    timer.Mark("video");
    // F12 writes the next drawn frame into the player's Pictures folder.
    Hotkeys::requestScreenshot = [&presenter](std::filesystem::path file, std::function<void(bool)> done) {
        presenter.RequestScreenshot(std::move(file), std::move(done));
    };

    // Audio first: clips loaded before the device opens would have no samples.
    AudioSystem audio({.noSound = o.nosound, .dummyDriver = o.headless});
    timer.Mark("audio");

    Resources::SetRoots({assetRoot});
    Sprite::RegisterLoader();
    if (!Localization::Load()) Log::Error("The texts are missing; the game shows term keys");
    if (!o.language.empty()) {
        const auto& languages = Localization::languages();
        if (std::find(languages.begin(), languages.end(), o.language) == languages.end()) {
            std::fprintf(stderr, "ferrowin: unknown language \"%s\"\n", o.language.c_str());
            return 2;
        }
        Localization::SetLanguage(o.language);
        // Over the choice remembered in the settings, for this run only.
        LanguageSetter::commandLineLanguage = o.language;
    }
    timer.Mark("assets");

    DemoScene::Register();
    GameScene::Register();
    runtime.LoadScene(o.demo ? DemoScene::kName : GameScene::kName);
    timer.Mark("scene");

    std::optional<ScriptPlayer> player;
    if (!o.script.empty()) {
        player.emplace(runtime, presenter, std::move(script.events), [&o](const ScriptProblem& p) {
            std::fprintf(stderr, "ferrowin: script %s:%d: frame %d: %s\n", o.script.c_str(), p.line, p.frame,
                         p.message.c_str());
        });
    }

    if (frameCount == 0 && o.headless) frameCount = 600;  // a headless run always ends
    bool screenshotWritten = false;
    for (int i = 0; (frameCount == 0 || i < frameCount) && !runtime.quitRequested(); ++i) {
        if (!o.screenshot.empty() && i + 1 == frameCount) {
            presenter.RequestScreenshot(o.screenshot,
                                        [&screenshotWritten](bool written) { screenshotWritten = written; });
        }
        runtime.Frame();
        if (i == 0) timer.Mark("first frame");
    }
    if (player) player->Finish();
    if (!o.screenshot.empty() && !screenshotWritten) {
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
    if (o.dumpScene) {
        std::fputs(DumpScene(runtime).c_str(), stdout);
    }
    Log::Shutdown();
    return player && !player->problems().empty() ? kScriptFailed : 0;
}
