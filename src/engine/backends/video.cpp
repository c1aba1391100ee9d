/*
 * Turns a draw list into pixels through SDL and passes window input on to the engine. Create sets
 * up either a window or a surface in memory behind one SDL renderer, so Draw needs a single path
 * for both. Over a frame the order is PumpEvents, Draw, Present, and captures belong between the
 * last two because they read what Draw left behind. SaveScreenshot, ReadPixel and ReadFrame share
 * CaptureFrame and free the surface it returns. The canvas size comes from
 * RectTransform::RootSize(), which Draw checks again each time.
 */
#include "engine/backends/video.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/log.h"
#include "engine/drawing/texture.h"
#include "engine/objects/rect_transform.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input.h"

namespace Engine {
namespace {

// The keys the game reads: Escape and the phone's back key are back, Space holds the hammer,
// Backspace and Return edit a text field, the back quote opens the development console;
// S, G, A, 1-5 and F12 are the desktop's hotkeys.
std::optional<KeyCode> GameKey(SDL_Keycode key) {
    // SDL keycodes follow the keyboard layout, so a key is matched by its meaning and not by its
    // place on the board. An unlisted key gives nullopt, and PumpEvents then drops it.
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_g:
            return KeyCode::G;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_1:
            return KeyCode::Digit1;
        case SDLK_2:
            return KeyCode::Digit2;
        case SDLK_3:
            return KeyCode::Digit3;
        case SDLK_4:
            return KeyCode::Digit4;
        case SDLK_5:
            return KeyCode::Digit5;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return std::nullopt;
    }
}

// Clamping comes first because casting an out-of-range value to a byte would wrap or be undefined;
// 0.5 becomes 127.5 and rounds to 128, and 1.7 becomes 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Window coordinates (logical canvas, y down) to canvas pixels (y up).
Vector2 ToCanvas(float x, float y) { return {x, RectTransform::RootSize().y - y}; }

// Moves a rectangle's edges onto whole output pixels, with a hair more so that a
// renderer cutting to whole pixels keeps them: neighbours then share their edge.
SDL_FRect SnapToPixels(const SDL_FRect& r, float scaleX, float scaleY) {
    // A scale of zero would divide by zero below, so the rectangle is returned as it came.
    if (scaleX <= 0.0f || scaleY <= 0.0f) return r;
    constexpr float kHair = 1e-3f;
    const float x0 = std::round(r.x * scaleX);
    const float y0 = std::round(r.y * scaleY);
    // The far edge is rounded itself instead of rounding the width. At scale 0.5, x = 101 and w =
    // 51 give edges round(50.5) = 51 and round(76) = 76; a neighbour starting at 152 also rounds
    // to 76, so no gap opens.
    const float x1 = std::round((r.x + r.w) * scaleX);
    const float y1 = std::round((r.y + r.h) * scaleY);
    return {(x0 + kHair) / scaleX, (y0 + kHair) / scaleY, (x1 - x0 + kHair) / scaleX, (y1 - y0 + kHair) / scaleY};
}

}  // namespace

// Each early return hands the half-built object to the destructor, which skips what was not made
// yet. A missing PNG library is a warning and not a failure, since drawing can go on without it.
std::unique_ptr<Video> Video::Create(const VideoSettings& settings) {
    std::unique_ptr<Video> video(new Video());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning("PNG support is missing: {}", IMG_GetError());
    if (settings.headless) {
        video->target_ =
            SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws straight into target_, so the surface has to outlive it; a null
        // target leaves renderer_ null for the shared check further down.
        if (video->target_ != nullptr) video->renderer_ = SDL_CreateSoftwareRenderer(video->target_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("Cannot start the video system: {}", SDL_GetError());
            return nullptr;
        }
        // Set as soon as the subsystem has started, so that a failure from here on still shuts it
        // down in the destructor.
        video->ownsVideoSubsystem_ = true;
        // SDL reads this hint when a texture is created, so it has to be set before the first one
        // is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // A phone sends touches only; the desktop's mouse counts as one finger.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        video->window_ =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (video->window_ == nullptr) {
            Log::Error("Cannot open a window: {}", SDL_GetError());
            return nullptr;
        }
        // SDL starts with text input on; it is off until a text field takes focus.
        SDL_StopTextInput();
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        video->renderer_ = SDL_CreateRenderer(video->window_, -1, flags);
        // The window is kept for the second try; if that fails too, the null check below reports
        // it for the windowed and the headless path alike.
        if (video->renderer_ == nullptr) {
            Log::Warning("No accelerated renderer ({}); drawing in software", SDL_GetError());
            video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (video->renderer_ == nullptr) {
        Log::Error("Cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    const Vector2 canvas = RectTransform::RootSize();
    // From here drawing is given in canvas units, and SDL scales and centres it in the output.
    SDL_RenderSetLogicalSize(video->renderer_, static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    SDL_SetRenderDrawBlendMode(video->renderer_, SDL_BLENDMODE_BLEND);
    video->white_ = SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xFFFFFFFFu;
    // The pitch of 4 bytes is one ARGB pixel. White times a command's colour is that colour, so
    // plain rectangles go through the same copy call as textured quads.
    SDL_UpdateTexture(video->white_, nullptr, &white, 4);
    SDL_SetTextureBlendMode(video->white_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(video->renderer_, &info) == 0) {
        Log::Info("Renderer: {} ({})", info.name, settings.headless ? "headless" : "window");
        // Asked of the renderer actually made and not of the settings, so the software fallback in
        // a window snaps to pixels as headless drawing does.
        video->snapToPixels_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return video;
}

// The order matters: SDL destroys a renderer's textures along with it, so textures go first, then
// the renderer, then the surface or window it draws into, and the video subsystem after its
// window.
Video::~Video() {
    Texture::ReleaseAllRendererCopies();
    if (white_ != nullptr) SDL_DestroyTexture(white_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) SDL_FreeSurface(target_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (ownsVideoSubsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    IMG_Quit();
}

Vector2 Video::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Clears the whole output to black, fills the canvas area with the clear colour, then draws the
// commands in list order, later ones over earlier ones. Clip and texture state is changed along
// the way, so the order of the steps inside the loop matters.
void Video::Draw(const DrawList& list, Color clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Vector2 canvas = RectTransform::RootSize();
    // The canvas changes with the UI scale; the drawing size follows it from this frame on.
    int logicalW = 0;
    int logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    // Both sides are cut to whole numbers, as in the call below, so a fractional canvas size does
    // not set the logical size anew each frame.
    if (logicalW != static_cast<int>(canvas.x) || logicalH != static_cast<int>(canvas.y)) {
        SDL_RenderSetLogicalSize(renderer_, static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    const SDL_FRect all{0, 0, canvas.x, canvas.y};
    // SDL_RenderClear ignores the viewport and also paints the bars, so the clear colour is drawn
    // as a rectangle of canvas size and the bars keep their black.
    SDL_RenderFillRectF(renderer_, &all);

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Read after the logical size is settled, because setting that size changes the scale that
    // SnapToPixels depends on.
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);

    // Starts inactive, matching the clip switched off at the top; a run of commands with equal
    // clips then sets SDL's clip once.
    ClipRect currentClip;
    for (const DrawCommand& c : list.commands()) {
        if (!(c.clip == currentClip)) {
            currentClip = c.clip;
            if (c.clip.active()) {
                const SDL_Rect r{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                                 static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
                SDL_RenderSetClipRect(renderer_, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
        }
        SDL_Texture* texture = c.texture != nullptr ? c.texture->ForRenderer(renderer_) : white_;
        // A texture that has no copy for this renderer loses its own quad; the rest of the list is
        // still drawn.
        if (texture == nullptr) continue;
        // SDL keeps colour, alpha and blend mode on the texture, and commands may share one, so
        // all three are set again for each command.
        SDL_SetTextureColorMod(texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(texture, ToByte(c.color.a));
        SDL_SetTextureBlendMode(texture, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{static_cast<int>(c.source.x), static_cast<int>(c.source.y), static_cast<int>(c.source.width),
                           static_cast<int>(c.source.height)};
        // An empty source stands for the whole texture, which SDL expects as a null rectangle.
        const bool wholeTexture = c.texture == nullptr || c.source.width <= 0.0f || c.source.height <= 0.0f;
        SDL_FRect dst{c.x, c.y, c.width, c.height};
        // Snapping suits upright quads; the edges of a turned one do not lie along pixel rows, so
        // it keeps its exact place.
        if (snapToPixels_ && c.angle == 0.0f) dst = SnapToPixels(dst, scaleX, scaleY);
        const SDL_FPoint pivot{c.pivotX, c.pivotY};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, texture, wholeTexture ? nullptr : &src, &dst, c.angle, &pivot,
                          static_cast<SDL_RendererFlip>(flip));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// After presenting, the back buffer's content is undefined in SDL, which is why a capture has to
// come before this call.
void Video::Present() { SDL_RenderPresent(renderer_); }

// Copies the output into a new 24-bit surface that the caller must free; null when the surface
// cannot be made.
SDL_Surface* Video::CaptureFrame() {
    const Vector2 size = outputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // RGB without alpha: the software blender leaves alpha below 255 on some opaque pixels.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (frame == nullptr) return nullptr;
    if (target_ != nullptr) {
        // The blit converts the 32-bit image to the frame's three-byte format.
        SDL_BlitSurface(target_, nullptr, frame, nullptr);
    } else {
        // Reading needs the whole output, beyond the letterboxed canvas.
        SDL_RenderSetViewport(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels, frame->pitch) != 0) {
            Log::Error("Cannot read the frame: {}", SDL_GetError());
        }
    }
    return frame;
}

bool Video::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* frame = CaptureFrame();
    if (frame == nullptr) return false;
    std::error_code ec;
    // The error code form does not throw; if the folder could not be made, saving the PNG fails
    // and is reported there.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(frame, file.string().c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot {}: {}", file.string(), IMG_GetError());
    SDL_FreeSurface(frame);
    return ok;
}

// Captures the whole frame for a single pixel, counted from the top-left corner; a position
// outside it, or a failed capture, gives Color::Clear().
Color Video::ReadPixel(int x, int y) {
    SDL_Surface* frame = CaptureFrame();
    if (frame == nullptr || x < 0 || y < 0 || x >= frame->w || y >= frame->h) {
        if (frame != nullptr) SDL_FreeSurface(frame);
        return Color::Clear();
    }
    // Rows may be padded, so the step down is the pitch and not three times the width: with 5
    // pixels a row takes 15 bytes but the pitch is 16, and pixel (1, 2) starts at 2 * 16 + 3 = 35.
    const auto* p = static_cast<const Uint8*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch +
                    static_cast<std::ptrdiff_t>(x) * 3;
    const Color c{static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                  static_cast<float>(p[2]) / 255.0f, 1.0f};
    SDL_FreeSurface(frame);
    return c;
}

// Headless there is no window to close, so the answer is true and no events are polled. With a
// null event system, pointer events are dropped while text still reaches Input.
bool Video::PumpEvents(EventSystem* events) {
    if (window_ == nullptr) return true;
    // Text input (and the input method's window) is on only while a text field has focus.
    if (Input::textInputWanted() != textInputOn_) {
        // Switched before the queue is read, so the events below are judged by the new state, and
        // SDL is called once per change.
        textInputOn_ = Input::textInputWanted();
        if (textInputOn_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop goes on after a quit, so events queued behind it are still handled
                // before false is returned.
                open = false;
                break;
            case SDL_KEYDOWN:
                // Holding a key makes SDL repeat the key-down; skipping repeats leaves one press
                // per hold.
                if (e.key.repeat != 0) break;
                if (const auto key = GameKey(e.key.keysym.sym)) {
                    // A space typed into a text field is text, not a hold of the hammer.
                    if (*key == KeyCode::Space && textInputOn_) break;
                    // Letters and digits typed into a text field are text too.
                    if (*key != KeyCode::F12 && *key > KeyCode::BackQuote && textInputOn_) break;
                    EventSystem::SendKey(events, *key, true);
                }
                break;
            case SDL_TEXTINPUT:
                if (textInputOn_) Input::AddText(e.text.text);
                break;
            case SDL_TEXTEDITING:
                if (textInputOn_) Input::SetComposition(e.edit.text);
                break;
            case SDL_KEYUP:
                // Releases are passed on even during text input, so a key held when a field took
                // focus does not stay down.
                if (const auto key = GameKey(e.key.keysym.sym)) EventSystem::SendKey(events, *key, false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Releases that happen while another window has focus may not arrive here, so
                    // held keys and pointers are let go now.
                    Input::ReleaseAll();
                    if (events != nullptr) events->CancelAll();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Touches also arrive as synthetic mouse events; counting both would press twice.
                const Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
                if (which == SDL_TOUCH_MOUSEID || events == nullptr) break;
                if (e.type == SDL_MOUSEMOTION) {
                    // With a logical size set, SDL already gives mouse positions in canvas units,
                    // so just the y axis has to be turned.
                    events->PointerMove(ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                } else if (e.button.button == SDL_BUTTON_LEFT) {
                    const Vector2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        events->PointerDown(p);
                    } else {
                        events->PointerUp(p);
                    }
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (events == nullptr) break;
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(renderer_, static_cast<int>(e.tfinger.x * static_cast<float>(w)),
                                          static_cast<int>(e.tfinger.y * static_cast<float>(h)), &lx, &ly);
                const Vector2 p = ToCanvas(lx, ly);
                if (e.type == SDL_FINGERDOWN) events->PointerDown(p);
                if (e.type == SDL_FINGERMOTION) events->PointerMove(p);
                if (e.type == SDL_FINGERUP) events->PointerUp(p);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

// Converts like ReadPixel but captures once. The result has no row padding: in a frame 540 wide,
// pixel (3, 2) is at index 2 * 540 + 3 = 1083.
std::vector<Color> Video::ReadFrame() {
    std::vector<Color> pixels;
    SDL_Surface* frame = CaptureFrame();
    if (frame == nullptr) return pixels;
    pixels.reserve(static_cast<std::size_t>(frame->w) * static_cast<std::size_t>(frame->h));
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch;
        for (int x = 0; x < frame->w; ++x) {
            const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            pixels.push_back({static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                              static_cast<float>(p[2]) / 255.0f, 1.0f});
        }
    }
    SDL_FreeSurface(frame);
    return pixels;
}

}  // namespace Engine
