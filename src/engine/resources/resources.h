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
    class PendingLoad;

    // A load running on a thread of its own (LoadAsync). Used on the game's thread only.
    // Dropping it, or Cancel, cancels the load: a loader that checks LoadCancelled()
    // stops at its next check, and nothing is cached.
    template <class T>
    class AsyncLoad {
    public:
        AsyncLoad() = default;
        AsyncLoad(AsyncLoad&& other) noexcept = default;
        AsyncLoad& operator=(AsyncLoad&& other) noexcept {
            if (this != &other) {
                Cancel();
                pending_ = std::move(other.pending_);
                asset_ = std::move(other.asset_);
            }
            return *this;
        }
        AsyncLoad(const AsyncLoad&) = delete;
        AsyncLoad& operator=(const AsyncLoad&) = delete;
        ~AsyncLoad() { Cancel(); }

        // Whether the load has ended; the call that first sees the end caches the asset
        // (or logs the failure, as Load would).
        bool done() {
            if (pending_ && FinishLoad(*pending_, asset_)) pending_.reset();
            return !pending_;
        }
        // The asset once done; null before, and for a load that failed or was cancelled.
        std::shared_ptr<T> asset() const { return pending_ ? nullptr : std::static_pointer_cast<T>(asset_); }
        // Ends the load at once (its thread stops at the loader's next check).
        void Cancel() {
            if (pending_) CancelLoad(*pending_);
            pending_.reset();
        }

    private:
        friend class Resources;
        std::shared_ptr<PendingLoad> pending_;
        std::shared_ptr<void> asset_;
    };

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

    // What Load does, on a worker thread, for assets that take long to decode: the game
    // goes on and polls done() once a frame. An asset already cached, a missing file or
    // a kind without a loader is done at once (the last two logged as by Load). The
    // loader runs with the limits in force now.
    template <class T>
    static AsyncLoad<T> LoadAsync(std::string_view path) {
        AsyncLoad<T> load;
        load.pending_ = StartLoadErased(typeid(T), path, load.asset_);
        return load;
    }
    // For loaders: whether the load running on this thread has been cancelled, so that a
    // long decode can give up (its result is thrown away). Always false in Load.
    static bool LoadCancelled();
    // Cancels every load of the kind still running and waits for their threads.
    template <class T>
    static void CancelLoads() {
        CancelLoadsErased(typeid(T));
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
    // everything=true, cancels the loads still running and forgets the loaders and
    // templates too, and puts the limits back. Loads that end later cache nothing.
    static void Clear(bool everything = false);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
    static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::filesystem::path ResolveErased(std::type_index type, std::string_view path);
    // Null (and *asset set) when the load is done at once.
    static std::shared_ptr<PendingLoad> StartLoadErased(std::type_index type, std::string_view path,
                                                        std::shared_ptr<void>& asset);
    static bool FinishLoad(PendingLoad& load, std::shared_ptr<void>& asset);
    static void CancelLoad(PendingLoad& load);
    static void CancelLoadsErased(std::type_index type);
};

}  // namespace Engine
