#include "engine/drawing/texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "base/log.h"

namespace Engine {

namespace {

// Bumped when renderer copies become invalid; a texture re-uploads when its copy is older.
std::atomic<std::uint64_t> g_rendererGeneration{1};

std::atomic<bool> g_decodeAhead{true};

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

// One picture's decode, shared by the picture and the worker that may run it. Whoever
// claims it first runs the decoder; the picture takes the result, waiting if need be.
struct TextureDecodeJob {
    explicit TextureDecodeJob(Texture::Decoder d) : decode(std::move(d)) {}
    ~TextureDecodeJob() {
        if (result.surface != nullptr) SDL_FreeSurface(result.surface);
    }
    TextureDecodeJob(const TextureDecodeJob&) = delete;
    TextureDecodeJob& operator=(const TextureDecodeJob&) = delete;

    bool Claim() {
        std::lock_guard lock(mutex);
        if (claimed) return false;
        claimed = true;
        return true;
    }
    void Run() {
        Texture::Decoded made = decode ? decode() : Texture::Decoded{};
        made.surface = ToRgba(made.surface);
        {
            std::lock_guard lock(mutex);
            result = std::move(made);
            finished = true;
            decode = nullptr;
        }
        done.notify_all();
    }
    Texture::Decoded Take() {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return finished; });
        return std::exchange(result, {});
    }

    std::mutex mutex;
    std::condition_variable done;
    bool claimed = false;
    bool finished = false;
    Texture::Decoder decode;
    Texture::Decoded result;
};

namespace {

// Threads that decode pictures ahead, oldest first. The queue holds weak references, so a
// picture dropped before its turn costs nothing; at exit the threads finish the decode in
// hand and leave the rest.
class DecodeWorkers {
public:
    static DecodeWorkers& instance() {
        static DecodeWorkers workers;
        return workers;
    }

    void Add(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
            if (threads_.empty()) {
                // SDL reads the processor's features on first use, unguarded, and a thread
                // that reads them half-written keeps the wrong ones for good: read here first.
                SDL_SIMDGetAlignment();
                // The main thread decodes too when it needs a picture first.
                const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
                const unsigned count = std::min(kMaxThreads, cores - 1);
                for (unsigned i = 0; i < count; ++i) {
                    threads_.emplace_back([this](const std::stop_token& stop) { Run(stop); });
                }
            }
        }
        wake_.notify_one();
    }

private:
    static constexpr unsigned kMaxThreads = 4;

    DecodeWorkers() = default;

    void Run(const std::stop_token& stop) {
        for (;;) {
            std::shared_ptr<TextureDecodeJob> job;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) break;
                job = queue_.front().lock();
                queue_.pop_front();
            }
            if (job && job->Claim()) job->Run();
        }
        // SDL keeps its error text per thread and frees it only for threads it started.
        SDL_TLSCleanup();
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::weak_ptr<TextureDecodeJob>> queue_;
    std::vector<std::jthread> threads_;  // last, so they are joined before the rest goes
};

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
    surface_ = ToRgba(surface);
    if (surface_ != nullptr) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture::Texture(int width, int height, Decoder decode, std::string name)
    : job_(std::make_shared<TextureDecodeJob>(std::move(decode))),
      width_(width),
      height_(height),
      name_(std::move(name)) {
    if (g_decodeAhead.load()) DecodeWorkers::instance().Add(job_);
}

Texture::~Texture() {
    if (uploaded_ != nullptr && generation_ == g_rendererGeneration.load()) SDL_DestroyTexture(uploaded_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const std::uint32_t* pixels, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    pixels + static_cast<std::ptrdiff_t>(y) * width, static_cast<std::size_t>(width) * 4);
    }
    return std::make_shared<Texture>(s, std::move(name));
}

void Texture::Settle() const {
    if (!job_) return;
    const std::shared_ptr<TextureDecodeJob> job = std::exchange(job_, nullptr);
    if (job->Claim()) job->Run();
    Decoded decoded = job->Take();
    if (decoded.surface != nullptr && (decoded.surface->w != width_ || decoded.surface->h != height_)) {
        decoded.error = fmt::format("The picture {} decoded at {} x {} pixels, not the {} x {} it stated", name_,
                                    decoded.surface->w, decoded.surface->h, width_, height_);
        SDL_FreeSurface(decoded.surface);
        decoded.surface = nullptr;
    }
    if (decoded.surface == nullptr) {
        Log::Error("{}", decoded.error.empty() ? "Cannot read the picture " + name_ : decoded.error);
    }
    surface_ = decoded.surface;
}

SDL_Surface* Texture::surface() const {
    Settle();
    return surface_;
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer) {
    Settle();
    if (surface_ == nullptr || renderer == nullptr) return nullptr;
    const std::uint64_t generation = g_rendererGeneration.load();
    if (uploaded_ != nullptr && uploadedFor_ == renderer && generation_ == generation) return uploaded_;
    if (uploaded_ != nullptr && generation_ == generation) SDL_DestroyTexture(uploaded_);
    uploaded_ = SDL_CreateTextureFromSurface(renderer, surface_);
    uploadedFor_ = renderer;
    generation_ = generation;
    if (uploaded_ == nullptr) {
        Log::Error("Cannot upload the picture {}: {}", name_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded_, SDL_BLENDMODE_BLEND);
    return uploaded_;
}

void Texture::ReleaseAllRendererCopies() {
    // SDL_DestroyRenderer frees its textures; stale copies are simply never touched again.
    g_rendererGeneration.fetch_add(1);
}

void Texture::SetDecodeAhead(bool ahead) { g_decodeAhead.store(ahead); }

}  // namespace Engine
