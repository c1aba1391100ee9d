/*
 * Turns a .png file into a sprite: the loader decodes the picture, gives the surface to a new
 * Texture, wraps that in a Sprite whose rect covers the full picture, and adds a border when a
 * side file supplies one.
 */
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, std::string name)
    : texture_(std::move(texture)), name_(std::move(name)) {
    if (texture_) rect_ = {0.0f, 0.0f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void Sprite::RegisterLoader() {
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file) -> std::shared_ptr<Sprite> {
        SDL_Surface* surface = IMG_Load(file.string().c_str());
        if (surface == nullptr) {
            Log::Error("Cannot read the picture {}: {}", file.string(), IMG_GetError());
            return nullptr;
        }
        // Texture takes ownership of the surface, so nothing here frees it.
        auto texture = std::make_shared<Texture>(surface, file.stem().string());
        auto sprite = std::make_shared<Sprite>(texture, file.stem().string());
        std::filesystem::path borderFile = file;
        borderFile.replace_extension(".border");
        // The border is optional: hero.png looks for hero.border beside it.
        if (std::ifstream in(borderFile); in) {
            Border b;
            in >> b.left >> b.bottom >> b.right >> b.top;
            sprite->set_border(b);
        }
        return sprite;
    });
}

}  // namespace Engine
