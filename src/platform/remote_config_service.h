#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Where the settings of a fetch came from: the built-in defaults (nothing fetched), the
// copy kept from an earlier fetch, or the service itself.
enum class ConfigOrigin { Default, Cached, Remote };
// "default", "cached", "remote".
std::string_view ConfigOriginName(ConfigOrigin origin);

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// Attributes sent with a fetch, name -> value.
using RemoteConfigAttributes = std::vector<std::pair<std::string, std::string>>;
// Settings by key, as texts.
using RemoteSettings = std::map<std::string, std::string, std::less<>>;

// The remote configuration service as the game sees it: start a fetch, hear when it has
// completed and where its settings came from, read a text setting by key. Handlers run on
// the main thread. The settings are outside data: whoever reads them checks them.
class RemoteConfigService {
public:
    using FetchCompletedHandler = std::function<void(const ConfigResponse&)>;

    virtual ~RemoteConfigService() = default;

    // Adds a handler of completed fetches; the id takes it off again.
    int SubscribeFetchCompleted(FetchCompletedHandler handler);
    void UnsubscribeFetchCompleted(int id);

    virtual void FetchConfigs(const RemoteConfigAttributes& userAttributes,
                              const RemoteConfigAttributes& appAttributes) = 0;
    // The text setting of the last fetch, or defaultValue when it has none.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    // The installed service; a DesktopRemoteConfigService without a reader unless replaced
    // (the game installs one that reads its settings file).
    static RemoteConfigService& Current();
    static bool IsInstalled();
    // Replaces the service; nullptr brings the default back.
    static void SetCurrent(std::unique_ptr<RemoteConfigService> service);

protected:
    // Calls every handler (a handler may unsubscribe itself or others meanwhile).
    void NotifyFetchCompleted(const ConfigResponse& response);

private:
    std::vector<std::pair<int, FetchCompletedHandler>> handlers_;
    int nextId_ = 1;
};

// The desktop stand-in, which fetches nothing from the network: its "remote" settings are a
// local file, kFileName in the data folder, written by a person or a tool, e.g.
//   {"latestVersion": "1.3.0"}
// a JSON object whose string members are the settings (other members are ignored). The
// file is untrusted: larger than maxBytes or not reading, it is ignored with a warning and
// the fetch answers the defaults; missing, the fetch answers the defaults quietly. A fetch
// that read the file answers "remote". The fetch completes at the next drain of the
// main-thread queue.
class DesktopRemoteConfigService : public RemoteConfigService {
public:
    static constexpr const char* kFileName = "remote-config.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

    // Turns the file's text into settings, or nullopt with the reason in error. Kept
    // outside the platform folder, next to the readers of the game's other data.
    using Decoder = std::function<std::optional<RemoteSettings>(std::string_view text, std::string& error)>;

    // folder empty: Application::persistentDataPath() at the time of each fetch.
    explicit DesktopRemoteConfigService(Decoder decoder, std::filesystem::path folder = {},
                                        std::size_t maxBytes = kMaxFileBytes);

    void FetchConfigs(const RemoteConfigAttributes& userAttributes,
                      const RemoteConfigAttributes& appAttributes) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    std::filesystem::path FilePath() const;

private:
    // The settings the file gives, or nullopt for the defaults (logged why, when it matters).
    std::optional<RemoteSettings> ReadFile() const;

    Decoder decoder_;
    // Tells an answer posted to the main thread whether this service still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::filesystem::path folder_;
    std::size_t maxBytes_;
    RemoteSettings settings_;
};

}  // namespace Engine
