#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

// A picture in memory (RGBA), uploaded to the current renderer on first draw and kept
// there until the picture or the renderer goes away.
class Texture {
public:
    // Takes ownership of the surface (converted to RGBA32 if needed).
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromRgba(int width, int height, const std::uint32_t* pixels, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    SDL_Surface* surface() const { return surface_; }

    // The renderer's copy, made on demand; null if the upload fails.
    SDL_Texture* ForRenderer(SDL_Renderer* renderer);
    // Drops every renderer copy (a renderer is about to be destroyed).
    static void ReleaseAllRendererCopies();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* uploaded_ = nullptr;
    SDL_Renderer* uploadedFor_ = nullptr;
    std::uint64_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
};

}  // namespace Engine
