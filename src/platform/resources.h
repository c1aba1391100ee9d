#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// A text file loaded as a whole ("localization/terms" is terms.csv).
struct TextAsset {
    std::string text;
};

// What one outside file may cost. Loaders check a file against these before decoding it,
// from its size on disk or what its header states, so a small file cannot make the game
// allocate gigabytes or decode for seconds.
struct ResourceLimits {
    // Pictures wider or taller than this many pixels (4096 x 4096 RGBA is 64 MiB in memory).
    int maxPictureSide = 4096;
    // Sounds are decoded whole into floats: ten minutes of stereo at 48 kHz is 220 MiB.
    double maxSoundSeconds = 600.0;
    // Ten minutes of 48 kHz stereo 16-bit PCM WAV still fits.
    std::uintmax_t maxSoundBytes = std::uintmax_t{128} << 20;
    // Text tables (terms, data tables) are read whole into one string.
    std::uintmax_t maxTextBytes = std::uintmax_t{4} << 20;
};

// Assets by path, without extension: "Sprites/Swords/12" is Sprites/Swords/12.png under
// an asset root. Each kind of asset has a loader registered with the file extensions it
// reads; loaded assets are cached. Templates ("Prefabs/MoneyEffect_Image") are factory
// functions registered under their path. A missing asset or template returns empty and
// logs an error; so does a file beyond the limits; nothing crashes.
class Resources {
public:
    using TemplateFactory = std::function<GameObject*(Transform* parent)>;

    // Roots searched in order; the first holding the file wins (hand-made art before
    // generated art).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();

    template <class T>
    static void RegisterLoader(const std::vector<std::string>& extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path& file)> loader) {
        RegisterLoaderErased(typeid(T), extensions,
                             [loader = std::move(loader)](const std::filesystem::path& f) -> std::shared_ptr<void> {
                                 return loader(f);
                             });
    }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // The file an asset path resolves to for a kind, or empty if none exists.
    template <class T>
    static std::filesystem::path Resolve(std::string_view path) {
        return ResolveErased(typeid(T), path);
    }

    static void SetLimits(const ResourceLimits& limits);
    static const ResourceLimits& limits();
    // For loaders turning a file down (beyond the limits, say) before they return null:
    // logs the one error for it, so Load adds no second one.
    static void Refuse(const std::filesystem::path& file, std::string_view reason);

    static void RegisterTemplate(std::string path, TemplateFactory factory);
    static bool HasTemplate(std::string_view path);
    // Builds the template under parent; its components wake after the factory has wired them.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // Forgets cached assets (they stay alive while someone holds them) and, with
    // everything=true, the loaders and templates too, and puts the limits back.
    static void Clear(bool everything = false);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
    static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::filesystem::path ResolveErased(std::type_index type, std::string_view path);
};

}  // namespace Engine
