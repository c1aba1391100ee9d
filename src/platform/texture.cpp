/*
 * Keeps a picture's pixels in memory as the master and makes a renderer copy from them when
 * drawing asks for one. A shared generation counter ties the two: a copy remembers the number it
 * was uploaded under, so raising the counter disowns the old copies without visiting any texture.
 */
#include "platform/texture.h"

#include <SDL.h>

#include <atomic>

#include "platform/log.h"

namespace Engine {
namespace {
// Bumped when renderer copies become invalid; a texture re-uploads when its copy is older.
std::atomic<std::uint64_t> g_rendererGeneration{1};
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
    if (surface == nullptr) return;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The conversion made a new surface, so the source is freed even if the conversion failed;
        // width and height then stay 0.
        SDL_FreeSurface(surface);
    } else {
        surface_ = surface;
    }
    if (surface_ != nullptr) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture::~Texture() {
    // A copy of an older generation went with its renderer, so destroying it here would free it
    // twice.
    if (uploaded_ != nullptr && generation_ == g_rendererGeneration.load()) SDL_DestroyTexture(uploaded_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const std::uint32_t* pixels, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        // Row by row, because the surface's pitch may exceed width * 4 bytes.
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    pixels + static_cast<std::ptrdiff_t>(y) * width, static_cast<std::size_t>(width) * 4);
    }
    return std::make_shared<Texture>(s, std::move(name));
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer) {
    if (surface_ == nullptr || renderer == nullptr) return nullptr;
    const std::uint64_t generation = g_rendererGeneration.load();
    if (uploaded_ != nullptr && uploadedFor_ == renderer && generation_ == generation) return uploaded_;
    // The copy is live but belongs to another renderer: free it before its pointer is replaced.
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

}  // namespace Engine
