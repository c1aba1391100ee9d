/*
 * Finds assets by type and relative path, runs the loader registered for the type and shares the
 * result through a cache, either on the calling thread or on a worker thread per load. Roots,
 * loaders, templates, cache and the list of running loads sit in one registry that has no lock, so
 * a worker is given copies of what it needs and writes only to its own PendingLoad. The game's
 * thread polls FinishLoad, which joins the worker and moves the asset into the cache. A generation
 * number, raised whenever the cache is cleared, keeps results of earlier loads out of it.
 */
#include "engine/resources/resources.h"

#include <SDL.h>

#include <atomic>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"

namespace Engine {

// One LoadAsync: the worker fills in asset and refused, then sets finished. Joined by
// whoever ends it (FinishLoad, CancelLoad), always before it is destroyed.
class Resources::PendingLoad {
public:
    explicit PendingLoad(std::type_index t) : type(t) {}
    ~PendingLoad() { Join(); }
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

    // May be called repeatedly: after the first join the thread is no longer joinable and the call
    // does nothing. The mutex keeps two callers from joining the same thread at once, which is
    // undefined.
    void Join() {
        std::lock_guard lock(joining);
        if (worker.joinable()) worker.join();
    }

    std::type_index type;
    std::string path;
    std::filesystem::path file;
    // A copy, so SetLimits during the load changes neither the values nor the object that the
    // worker's t_limits points to.
    ResourceLimits limits;
    std::uint64_t generation = 0;
    std::atomic<bool> cancelled{false};
    // Publishes asset and refused, which are plain fields: they may be read only after this was
    // seen true or the worker was joined.
    std::atomic<bool> finished{false};
    std::shared_ptr<void> asset;
    bool refused = false;
    std::mutex joining;
    std::thread worker;
};

namespace {

struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::filesystem::path&)> load;
};

struct Registry {
    ResourceLimits limits;
    std::vector<std::filesystem::path> roots;
    std::map<std::type_index, Loader> loaders;
    // Keyed by type and by the path exactly as requested, without extension, so one path loaded as
    // two types gives two entries. The entries own their assets, which therefore live at least
    // until the cache is cleared.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache;
    std::map<std::string, Resources::TemplateFactory, std::less<>> templates;
    // Loads running on worker threads; what ends after the cache is cleared caches nothing.
    std::vector<std::weak_ptr<Resources::PendingLoad>> loads;
    std::uint64_t generation = 0;

    Registry() { RegisterBuiltIns(); }

    void RegisterBuiltIns() { loaders[typeid(TextAsset)] = {{".txt", ".csv", ".json"}, &LoadText}; }

    static std::shared_ptr<void> LoadText(const std::filesystem::path& f);
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Set by Resources::Refuse while a loader runs, so the refusal is the load's only error.
thread_local bool t_refused = false;
// For a loader on a LoadAsync thread: its cancel flag, and the limits taken when it started.
thread_local const std::atomic<bool>* t_cancelled = nullptr;
thread_local const ResourceLimits* t_limits = nullptr;

std::shared_ptr<void> Registry::LoadText(const std::filesystem::path& f) {
    std::error_code ec;
    // The size is checked before anything is allocated. With the default limit of 4 << 20, a file
    // of 4194304 bytes is read and one of 4194305 is refused. An empty file is a success with
    // empty text, not a null asset.
    const std::uintmax_t size = std::filesystem::file_size(f, ec);
    if (ec) return {};
    const std::uintmax_t limit = Resources::limits().maxTextBytes;
    if (size > limit) {
        Resources::Refuse(f, fmt::format("{} bytes of text, above the limit of {}", size, limit));
        return {};
    }
    std::ifstream in(f, std::ios::binary);
    if (!in) return {};
    // Read no more than the size seen, in case the file grows meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Drops the unread tail if the file shrank after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<TextAsset>(TextAsset{std::move(text)});
}

// Asset paths are relative and never climb out of their root.
bool IsSafeAssetPath(std::string_view path) {
    // An absolute path has to be turned away because root / path would discard the root and yield
    // the path alone.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p(path);
    // Compares whole components: "art/../x" is turned down, while "art/v..2" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    TheRegistry().roots = std::move(roots);
    // The same path may resolve to another file under the new roots. Raising the generation as
    // well stops loads begun under the old roots from refilling the cache.
    TheRegistry().cache.clear();
    ++TheRegistry().generation;
}

const std::vector<std::filesystem::path>& Resources::roots() { return TheRegistry().roots; }

void Resources::SetLimits(const ResourceLimits& limits) { TheRegistry().limits = limits; }

const ResourceLimits& Resources::limits() { return t_limits != nullptr ? *t_limits : TheRegistry().limits; }

// Relaxed order is enough, since the flag only asks the loader to stop and guards no other data.
bool Resources::LoadCancelled() { return t_cancelled != nullptr && t_cancelled->load(std::memory_order_relaxed); }

void Resources::Refuse(const std::filesystem::path& file, std::string_view reason) {
    t_refused = true;
    Log::Error("Refused to load {}: {}", file.string(), reason);
}

void Resources::RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
    TheRegistry().loaders[type] = {std::move(extensions), std::move(loader)};
}

std::filesystem::path Resources::ResolveErased(std::type_index type, std::string_view path) {
    Registry& r = TheRegistry();
    auto loader = r.loaders.find(type);
    if (loader == r.loaders.end() || !IsSafeAssetPath(path)) return {};
    // Roots are the outer loop, so an earlier root wins whatever the extension: for text, x.json
    // in the first root is chosen over x.txt in the second.
    for (const auto& root : r.roots) {
        for (const auto& ext : loader->second.extensions) {
            std::filesystem::path file = root / (std::string(path) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    return {};
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    Registry& r = TheRegistry();
    const auto key = std::make_pair(type, std::string(path));
    if (auto hit = r.cache.find(key); hit != r.cache.end()) return hit->second;
    auto loader = r.loaders.find(type);
    if (loader == r.loaders.end()) {
        Log::Error("No loader for the kind of resource {} is registered", path);
        return {};
    }
    const std::filesystem::path file = ResolveErased(type, path);
    if (file.empty()) {
        Log::Error("Resource not found: {}", path);
        return {};
    }
    // The flag outlives a single load on this thread, so a leftover value would suppress the error
    // message below.
    t_refused = false;
    std::shared_ptr<void> asset = loader->second.load(file);
    if (!asset) {
        if (!t_refused) Log::Error("Resource could not be loaded: {} ({})", path, file.string());
        t_refused = false;
        return {};
    }
    // Only successes are cached; a failed path is looked up and loaded afresh on the next call.
    r.cache.emplace(key, asset);
    return asset;
}

std::shared_ptr<Resources::PendingLoad> Resources::StartLoadErased(std::type_index type, std::string_view path,
                                                                   std::shared_ptr<void>& asset) {
    Registry& r = TheRegistry();
    if (auto hit = r.cache.find(std::make_pair(type, std::string(path))); hit != r.cache.end()) {
        asset = hit->second;
        return nullptr;
    }
    auto loader = r.loaders.find(type);
    if (loader == r.loaders.end()) {
        Log::Error("No loader for the kind of resource {} is registered", path);
        return nullptr;
    }
    const std::filesystem::path file = ResolveErased(type, path);
    if (file.empty()) {
        Log::Error("Resource not found: {}", path);
        return nullptr;
    }
    auto load = std::make_shared<PendingLoad>(type);
    load->path = std::string(path);
    load->file = file;
    load->limits = r.limits;
    load->generation = r.generation;
    // Drops entries of loads already destroyed, so the list does not grow with each call.
    std::erase_if(r.loads, [](const std::weak_ptr<PendingLoad>& l) { return l.expired(); });
    r.loads.push_back(load);
    // The thread never outlives the load: every way of ending one joins it first.
    load->worker = std::thread([run = loader->second.load, self = load.get()] {
        // The lambda holds its own copy of the loader, so replacing or clearing the registered one
        // does not disturb this run. It holds a raw pointer to the load because a shared one could
        // leave the worker as last owner, and the destructor would then join its own thread.
        t_cancelled = &self->cancelled;
        t_limits = &self->limits;
        t_refused = false;
        // An exception leaving a thread's function would end the whole program, so it becomes a
        // null asset here.
        try {
            self->asset = run(self->file);
        } catch (const std::exception& e) {
            Log::Warning("Loading {} failed: {}", self->file.string(), e.what());
            self->asset = nullptr;
        }
        // t_refused exists per thread, so FinishLoad on the game's thread can see it only through
        // this copy.
        self->refused = t_refused;
        t_cancelled = nullptr;
        t_limits = nullptr;
        t_refused = false;
        // Loaders decode with SDL, which keeps its error text per thread and frees it only
        // for threads it started.
        SDL_TLSCleanup();
        // Must stay the last write: FinishLoad reads the other fields once it sees this.
        self->finished.store(true, std::memory_order_release);
    });
    return load;
}

// Returns false and leaves asset alone while the worker runs. True means ended, with asset null
// after a failure or a cancel.
bool Resources::FinishLoad(PendingLoad& load, std::shared_ptr<void>& asset) {
    if (!load.finished.load(std::memory_order_acquire)) return false;
    load.Join();
    asset = nullptr;
    // A cancelled load gives no asset and logs no error here, even if its loader completed.
    if (load.cancelled.load()) return true;
    if (!load.asset) {
        if (!load.refused) Log::Error("Resource could not be loaded: {} ({})", load.path, load.file.string());
        return true;
    }
    asset = load.asset;
    Registry& r = TheRegistry();
    // If the load began at generation 3 and SetRoots has since made it 4, the caller still
    // receives the asset but the cache does not.
    if (load.generation == r.generation) {
        // A Load of the same path in the meantime keeps its asset, so that all share one.
        asset = r.cache.emplace(std::make_pair(load.type, load.path), load.asset).first->second;
    }
    return true;
}

void Resources::CancelLoad(PendingLoad& load) {
    // The flag goes first; joining before it would wait for the full decode. The call blocks until
    // the loader returns, which for one that never checks LoadCancelled() is its normal end.
    load.cancelled.store(true);
    load.Join();
}

void Resources::CancelLoadsErased(std::type_index type) {
    for (const auto& weak : TheRegistry().loads) {
        // The owner's AsyncLoad keeps its pending load, and its next done() reports the end with a
        // null asset.
        if (const auto load = weak.lock(); load && load->type == type) CancelLoad(*load);
    }
}

void Resources::RegisterTemplate(std::string path, TemplateFactory factory) {
    TheRegistry().templates[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) { return TheRegistry().templates.contains(path); }

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    auto& templates = TheRegistry().templates;
    auto it = templates.find(path);
    if (it == templates.end()) {
        Log::Error("Template not found: {}", path);
        return nullptr;
    }
    // Declared before the factory call so that it is destroyed only after the factory has
    // returned.
    Runtime::AwakeBatch batch;
    return it->second(parent);
}

void Resources::Clear(bool everything) {
    Registry& r = TheRegistry();
    r.cache.clear();
    ++r.generation;
    // Without everything, running loads go on and still deliver to their owners; the raised
    // generation alone keeps them out of the cache. The roots are kept in both cases.
    if (everything) {
        for (const auto& weak : r.loads) {
            if (const auto load = weak.lock()) CancelLoad(*load);
        }
        r.loads.clear();
        r.limits = {};
        r.loaders.clear();
        r.templates.clear();
        // Text assets would otherwise have no loader after a full clear, as the registry's
        // constructor runs only once.
        r.RegisterBuiltIns();
    }
}

}  // namespace Engine
