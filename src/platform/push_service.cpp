#include "platform/push_service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/secure_random.h"

namespace Engine {

namespace {

bool IsToken(std::string_view text) {
    return text.size() == DesktopPushService::kTokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::unique_ptr<PushService>& PushService::Installed() {
    static std::unique_ptr<PushService> service;
    return service;
}

PushService& PushService::Current() {
    std::unique_ptr<PushService>& service = Installed();
    if (!service) service = std::make_unique<DesktopPushService>();
    return *service;
}

void PushService::SetCurrent(std::unique_ptr<PushService> service) { Installed() = std::move(service); }

DesktopPushService::DesktopPushService(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> DesktopPushService::LoadOrCreateToken() const {
    const std::filesystem::path folder = folder_.empty() ? Application::stateFolder() : folder_;
    const std::string path = (folder / kFileName).string();

    FileReadResult kept = ReadFile(path, 4096);
    if (kept.status == FileReadStatus::Ok) {
        std::string text = kept.bytes;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (IsToken(text)) return text;
        Log::Warning("The push token file {} is damaged; making a new token", path);
    } else if (kept.status == FileReadStatus::Error) {
        Log::Warning("Cannot read the push token file: {}", kept.error);
    }

    std::array<std::uint8_t, kTokenBytes> bytes{};
    if (!SecureRandomBytes(bytes)) {
        Log::Warning("No push token: the random source failed");
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 0x0f]);
    }
    // A token that is not kept would change at every start, and the device would look
    // like a new one to the provider each time; better no token than that. The file is
    // the owner's only (0600) from its creation, so the token is never readable by others.
    const FileWriteResult written = WriteFileAtomically(path, token + "\n");
    if (!written.ok) {
        Log::Warning("No push token: cannot keep it in {}: {}", path, written.error);
        return std::nullopt;
    }
    return token;
}

Task<std::optional<std::string>> DesktopPushService::GetTokenAsync() {
    TaskSource<std::optional<std::string>> source;
    std::optional<std::string> token = LoadOrCreateToken();
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        source.SetResult(std::move(token));
    } else {
        runtime->mainThread()->Post(
            [source, token = std::move(token)]() mutable { source.SetResult(std::move(token)); });
    }
    return source.task();
}

}  // namespace Engine
