#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

struct TextureDecodeJob;

// A picture in memory (RGBA), uploaded to the current renderer on first draw and kept
// there until the picture or the renderer goes away.
//
// A picture made from a decoder knows its size at once and gets its pixels later: a
// worker thread decodes it ahead from the moment it is made, and its first use takes
// the pixels, waits for the decode under way, or decodes on the spot when no worker has
// started it yet. A picture that is dropped first is never decoded.
class Texture {
public:
    // What a decoder makes: the pixels (any format; converted to RGBA32 on the same
    // thread), or null and the message to log.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    // Runs on a worker thread or on the thread of the first use: it may use SDL's
    // surface and file functions, never a renderer or the scene.
    using Decoder = std::function<Decoded()>;

    // Takes ownership of the surface (converted to RGBA32 if needed).
    explicit Texture(SDL_Surface* surface, std::string name = {});
    // A picture of the given size whose pixels come from decode. Pixels of another
    // size, or none, make a picture that draws nothing; the reason is logged once, on
    // first use.
    Texture(int width, int height, Decoder decode, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromRgba(int width, int height, const std::uint32_t* pixels, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // The pixels, decoded first if need be; null if there are none.
    SDL_Surface* surface() const;

    // The renderer's copy, made on demand; null if the upload fails or there are no pixels.
    SDL_Texture* ForRenderer(SDL_Renderer* renderer);
    // Drops every renderer copy (a renderer is about to be destroyed).
    static void ReleaseAllRendererCopies();

    // Whether pictures made from decoders are decoded ahead on worker threads (the
    // default). Off, each is decoded on its first use, on the thread that uses it.
    static void SetDecodeAhead(bool ahead);

private:
    // Takes the pixels from the job, running its decoder or waiting for it as needed.
    void Settle() const;

    mutable SDL_Surface* surface_ = nullptr;
    mutable std::shared_ptr<TextureDecodeJob> job_;  // until the pixels are settled
    SDL_Texture* uploaded_ = nullptr;
    SDL_Renderer* uploadedFor_ = nullptr;
    std::uint64_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
};

}  // namespace Engine
