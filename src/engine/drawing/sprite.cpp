#include "engine/drawing/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include "base/log.h"
#include "engine/drawing/texture.h"
#include "engine/resources/resources.h"

namespace Engine {

namespace {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Bytes a PNG file needs for its size to be known: the signature and IHDR up to the height.
constexpr std::size_t kPngHeaderBytes = 24;

// The size a PNG file's header states, from its first kPngHeaderBytes bytes; empty when
// they are not the start of a PNG file.
std::optional<PixelSize> PngSize(std::span<const std::uint8_t> header) {
    // The signature, then IHDR, which the format requires first: length 13, type, width, height.
    static constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (header.size() < kPngHeaderBytes || !std::equal(std::begin(kStart), std::end(kStart), header.begin())) {
        return std::nullopt;
    }
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(header[at]) << 24 | static_cast<std::uint32_t>(header[at + 1]) << 16 |
               static_cast<std::uint32_t>(header[at + 2]) << 8 | static_cast<std::uint32_t>(header[at + 3]);
    };
    return PixelSize{be32(16), be32(20)};
}

// The pixels of a PNG file; runs on a decoding thread or on the first draw.
Texture::Decoded DecodePng(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* surface = rw != nullptr ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    if (surface == nullptr)
        return {nullptr, fmt::format("Cannot read the picture {}: {}", file.string(), IMG_GetError())};
    return {surface, {}};
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, std::string name)
    : texture_(std::move(texture)), name_(std::move(name)) {
    if (texture_) rect_ = {0.0f, 0.0f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void Sprite::RegisterLoader() {
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file) -> std::shared_ptr<Sprite> {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        if (rw == nullptr) {
            Log::Warning("Cannot open the picture {}: {}", file.string(), SDL_GetError());
            return nullptr;
        }
        // The size comes from the header before anything is decoded: a small file can
        // claim a picture of gigabytes. Only PNG says its size this cheaply, so only PNG
        // content is decoded, whatever SDL_image could otherwise detect.
        std::uint8_t header[kPngHeaderBytes] = {};
        const std::size_t got = SDL_RWread(rw, header, 1, sizeof header);
        SDL_RWclose(rw);
        const std::optional<PixelSize> size = PngSize(std::span(header, got));
        const auto limit = static_cast<std::uint32_t>(Resources::limits().maxPictureSide);
        if (!size) {
            Resources::Refuse(file, "not a PNG picture");
            return nullptr;
        }
        if (size->width > limit || size->height > limit) {
            Resources::Refuse(file, fmt::format("{} x {} pixels, above the limit of {} on either side", size->width,
                                                size->height, limit));
            return nullptr;
        }
        // Here, on the game's thread: SDL_image starts its PNG support on first use,
        // which is not safe from several decoding threads at once.
        IMG_Init(IMG_INIT_PNG);
        auto texture = std::make_shared<Texture>(
            static_cast<int>(size->width), static_cast<int>(size->height), [file] { return DecodePng(file); },
            file.stem().string());
        auto sprite = std::make_shared<Sprite>(texture, file.stem().string());
        std::filesystem::path borderFile = file;
        borderFile.replace_extension(".border");
        if (std::ifstream in(borderFile); in) {
            Border b;
            in >> b.left >> b.bottom >> b.right >> b.top;
            sprite->set_border(b);
        }
        return sprite;
    });
}

}  // namespace Engine
