/*
 * Serves text settings out of a local file and tells subscribers when a fetch has finished. A
 * fetch reads and decodes the file at once, swaps the resulting map into settings_, then posts the
 * completion to the main-thread queue. Lookups read that map alone, so before the first fetch they
 * give the caller's default. One process-wide slot holds the service in use, and it is filled on
 * first demand if nothing was put there.
 */
#include "platform/remote_config_service.h"

#include <algorithm>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"
#include "platform/file_io.h"

namespace Engine {

namespace {

std::unique_ptr<RemoteConfigService>& Installed() {
    static std::unique_ptr<RemoteConfigService> service;
    return service;
}

}  // namespace

std::string_view ConfigOriginName(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default:
            return "default";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Remote:
            return "remote";
    }
    return "default";
}

int RemoteConfigService::SubscribeFetchCompleted(FetchCompletedHandler handler) {
    // Ids count up from 1 and are not reused, so a stale id cannot take off a later handler.
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void RemoteConfigService::UnsubscribeFetchCompleted(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void RemoteConfigService::NotifyFetchCompleted(const ConfigResponse& response) {
    // A copy: a handler may change the list; one taken off meanwhile is skipped.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        // With handlers 1, 2 and 3, if 1 takes off 2, then 2 is skipped and 3 still runs. A
        // handler added during the loop is not in the copy and first hears the next fetch.
        const bool stillSubscribed =
            std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillSubscribed && handler) handler(response);
    }
}

RemoteConfigService& RemoteConfigService::Current() {
    std::unique_ptr<RemoteConfigService>& service = Installed();
    if (!service) service = std::make_unique<DesktopRemoteConfigService>(nullptr);
    return *service;
}

// Unlike Current, this does not create the default service.
bool RemoteConfigService::IsInstalled() { return static_cast<bool>(Installed()); }

// The old service is destroyed here, so a reference obtained earlier from Current must not be used
// afterwards.
void RemoteConfigService::SetCurrent(std::unique_ptr<RemoteConfigService> service) { Installed() = std::move(service); }

DesktopRemoteConfigService::DesktopRemoteConfigService(Decoder decoder, std::filesystem::path folder,
                                                       std::size_t maxBytes)
    : decoder_(std::move(decoder)), folder_(std::move(folder)), maxBytes_(maxBytes) {}

std::filesystem::path DesktopRemoteConfigService::FilePath() const {
    return (folder_.empty() ? Application::persistentDataPath() : folder_) / kFileName;
}

std::optional<RemoteSettings> DesktopRemoteConfigService::ReadFile() const {
    const std::string path = FilePath().string();
    // The Engine:: prefix is needed: the member ReadFile hides the free function of that name.
    FileReadResult read = Engine::ReadFile(path, maxBytes_);
    if (read.status == FileReadStatus::Missing) return std::nullopt;
    if (read.status == FileReadStatus::Error) {
        if (read.tooLarge) {
            Log::Warning("The remote settings file {} is larger than {} bytes; using the defaults", path, maxBytes_);
        } else {
            Log::Warning("The remote settings file {} cannot be read ({}); using the defaults", path, read.error);
        }
        return std::nullopt;
    }
    if (!decoder_) {
        Log::Warning("No reader for the remote settings file {}; using the defaults", path);
        return std::nullopt;
    }
    std::string error;
    std::optional<RemoteSettings> settings = decoder_(read.bytes, error);
    if (!settings) Log::Warning("The remote settings file {} does not read: {}; using the defaults", path, error);
    return settings;
}

void DesktopRemoteConfigService::FetchConfigs(const RemoteConfigAttributes& /*userAttributes*/,
                                              const RemoteConfigAttributes& /*appAttributes*/) {
    std::optional<RemoteSettings> settings = ReadFile();
    ConfigResponse response;
    response.requestOrigin = settings ? ConfigOrigin::Remote : ConfigOrigin::Default;
    // The whole map is replaced, so keys from an earlier fetch do not linger. GetString sees the
    // new values even before the handlers are told.
    settings_ = settings ? std::move(*settings) : RemoteSettings{};
    // Delivered like a network answer: later, on the main thread, and only while this
    // service still exists.
    Runtime* runtime = Runtime::instance();
    // Without a runtime there is no queue, so handlers run before FetchConfigs returns.
    if (runtime == nullptr) {
        NotifyFetchCompleted(response);
        return;
    }
    // The weak pointer expires when lifetime_ is destroyed with the service; this is touched only
    // after that check.
    runtime->mainThread()->Post([this, alive = std::weak_ptr<int>(lifetime_), response] {
        if (!alive.expired()) NotifyFetchCompleted(response);
    });
}

std::string DesktopRemoteConfigService::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = settings_.find(key);
    // A key stored with an empty text returns that empty text, not defaultValue.
    return found != settings_.end() ? found->second : std::string(defaultValue);
}

}  // namespace Engine
