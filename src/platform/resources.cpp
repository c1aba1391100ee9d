/*
 * Finds, loads and caches assets by path and builds objects from registered factories, all through
 * one process-wide registry. A load looks in the cache by type and path, then resolves the path
 * against roots and extensions, hands the file to the type's loader and caches what it returns.
 * Failures are not cached, so a later call tries again. Roots and loaders must be set before the
 * loads that need them; the text loader is built in. The registry takes no lock of its own.
 */
#include "platform/resources.h"

#include <fstream>
#include <map>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace Engine {
namespace {

struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::filesystem::path&)> load;
};

struct Registry {
    ResourceLimits limits;
    std::vector<std::filesystem::path> roots;
    std::map<std::type_index, Loader> loaders;
    // The type is part of the key, so one path can be cached as several kinds of asset.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache;
    std::map<std::string, Resources::TemplateFactory, std::less<>> templates;

    Registry() { RegisterBuiltIns(); }

    void RegisterBuiltIns() { loaders[typeid(TextAsset)] = {{".txt", ".csv", ".json"}, &LoadText}; }

    static std::shared_ptr<void> LoadText(const std::filesystem::path& f);
};

// Built on first use, so code that registers loaders or templates during static initialisation
// does not depend on the order of source files.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Set by Resources::Refuse while a loader runs, so the refusal is the load's only error.
thread_local bool t_refused = false;

std::shared_ptr<void> Registry::LoadText(const std::filesystem::path& f) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(f, ec);
    if (ec) return {};
    const std::uintmax_t limit = TheRegistry().limits.maxTextBytes;
    if (size > limit) {
        Resources::Refuse(f, fmt::format("{} bytes of text, above the limit of {}", size, limit));
        return {};
    }
    std::ifstream in(f, std::ios::binary);
    if (!in) return {};
    // Read no more than the size seen, in case the file grows meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after the size check gives a shorter text instead of trailing zero bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<TextAsset>(TextAsset{std::move(text)});
}

// Asset paths are relative and never climb out of their root.
bool IsSafeAssetPath(std::string_view path) {
    // With a leading slash, joining root and path would drop the root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p(path);
    for (const auto& part : p) {
        // Compared by whole component: "a..b" passes, "a/../b" is refused.
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    TheRegistry().roots = std::move(roots);
    // A cached asset may come from a root that no longer applies or now ranks behind another.
    TheRegistry().cache.clear();
}

const std::vector<std::filesystem::path>& Resources::roots() { return TheRegistry().roots; }

void Resources::SetLimits(const ResourceLimits& limits) { TheRegistry().limits = limits; }

const ResourceLimits& Resources::limits() { return TheRegistry().limits; }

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
    for (const auto& root : r.roots) {
        // A root is tried with all extensions before the next one: a .json in the first root beats
        // a .txt in the second.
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
    // Refuse may have set the flag outside a load, which would silence this load's own error.
    t_refused = false;
    std::shared_ptr<void> asset = loader->second.load(file);
    if (!asset) {
        if (!t_refused) Log::Error("Resource could not be loaded: {} ({})", path, file.string());
        t_refused = false;
        return {};
    }
    r.cache.emplace(key, asset);
    return asset;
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
    // Lives until the factory has returned, so it spans the whole build.
    Runtime::AwakeBatch batch;
    return it->second(parent);
}

void Resources::Clear(bool everything) {
    Registry& r = TheRegistry();
    r.cache.clear();
    if (everything) {
        r.limits = {};
        r.loaders.clear();
        r.templates.clear();
        // The registry's constructor runs only once, so the text loader has to be put back here.
        // The roots are kept either way.
        r.RegisterBuiltIns();
    }
}

}  // namespace Engine
