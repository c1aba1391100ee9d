#pragma once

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

// Assets by path, without extension: "Sprites/Swords/12" is Sprites/Swords/12.png under
// an asset root. Each kind of asset has a loader registered with the file extensions it
// reads; loaded assets are cached. Templates ("Prefabs/MoneyEffect_Image") are factory
// functions registered under their path. A missing asset or template returns empty and
// logs an error; nothing crashes.
class Resources {
public:
    using TemplateFactory = std::function<GameObject*(Transform* parent)>;

    // Roots searched in order; the first holding the file wins (hand-made art before
    // generated art).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path& file)> loader) {
        RegisterLoaderErased(typeid(T), std::move(extensions),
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

    static void RegisterTemplate(std::string path, TemplateFactory factory);
    static bool HasTemplate(std::string_view path);
    // Builds the template under parent; its components wake after the factory has wired them.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // Forgets cached assets (they stay alive while someone holds them) and, with
    // everything=true, the loaders and templates too.
    static void Clear(bool everything = false);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
    static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::filesystem::path ResolveErased(std::type_index type, std::string_view path);
};

}  // namespace Engine
