#include "platform/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "host/draw/Camera.h"
#include "host/ui/Pointer.h"
#include "host/scene/Scene.h"
#include "platform/FramePacer.h"
#include "platform/SceneRenderer.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform {

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
#ifdef __EMSCRIPTEN__
    WebPage::Closed(*this);
#endif
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Whatever else SDL started for the window (its connection to the
    // session bus, say) ends with it.
    SDL_Quit();
}

GameWindow::Opened GameWindow::Open(const WindowContent& content, const std::string& contentDir, bool vsync,
                                    std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return Opened::NoDisplay;
    }
    videoStarted_ = true;
    if (TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        return Opened::Failed;
    }
    IMG_Init(IMG_INIT_PNG);
    window_ = SDL_CreateWindow(content.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               content.windowWidth, content.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return Opened::Failed;
    }
    // The software renderer draws into the window's own pixels; presenting
    // them through a second, GL renderer costs more than the drawing when GL
    // itself runs on the CPU (a virtual display).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Draw calls are queued and run together, also when the renderer was
    // named in the environment (which otherwise turns the queue off); only
    // SDL calls draw here, so nothing needs the queue flushed by hand.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // Some displays offer only the software renderer.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return Opened::Failed;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    scene_ = std::make_unique<SceneRenderer>(renderer_, content, contentDir);
    if (!scene_->Open(error)) return Opened::Failed;
    RefreshOutputSize();
    return Opened::Yes;
}

const char* GameWindow::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

int GameWindow::SpritesDrawn() const { return scene_ ? scene_->LastCounts().sprites : 0; }
int GameWindow::TextsDrawn() const { return scene_ ? scene_->LastCounts().texts : 0; }
int GameWindow::WidgetsDrawn() const { return scene_ ? scene_->LastCounts().widgets : 0; }

void GameWindow::RefreshOutputSize() {
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = 1;
        outputHeight_ = 1;
    }
    box_ = Letterbox::Fit(logicalWidth_, logicalHeight_, outputWidth_, outputHeight_);
}

host::Vec2 GameWindow::ToDrawable(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {windowX * static_cast<float>(outputWidth_) / static_cast<float>(ww > 0 ? ww : 1),
            windowY * static_cast<float>(outputHeight_) / static_cast<float>(wh > 0 ? wh : 1)};
}

void GameWindow::Pointer(host::Scene& scene, PointerEvent event, host::Vec2 drawable) {
    pointer_ = box_.ToLogical(drawable);
    auto& pointer = scene.Service<host::Pointer>();
    pointer.SetPosition(pointer_);
    if (event == PointerEvent::Down) {
        pointer.SetPressed(true);
        if (host::UIButton* old = held_.Get()) old->Release();
        held_ = scene_->ButtonAt(pointer_);
        if (host::UIButton* b = held_.Get()) b->Press();
    } else if (event == PointerEvent::Up) {
        pointer.SetPressed(false);
        host::UIButton* b = held_.Get();
        held_ = nullptr;
        if (!b) return;
        // A click only when let go over the button it went down on.
        const bool over = scene_->ButtonAt(pointer_) == b;
        b->Release();
        if (over) b->Click();
    }
}

GameWindow::Events GameWindow::Poll(host::Scene& scene) {
    Events out;
    const host::Camera& camera = scene.Service<host::Camera>();
    if (camera.ScreenWidth() != logicalWidth_ || camera.ScreenHeight() != logicalHeight_) {
        logicalWidth_ = camera.ScreenWidth();
        logicalHeight_ = camera.ScreenHeight();
        RefreshOutputSize();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.focusLost = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: RefreshOutputSize(); break;
                    default: break;
                }
                break;
            // Touches also arrive as mouse events; those are left out so a
            // tap is not pressed twice.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(scene, PointerEvent::Move,
                            ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Pointer(scene, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                            ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            // One finger is the pointer; touch positions are fractions of the drawable.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const host::Vec2 at{e.tfinger.x * static_cast<float>(outputWidth_),
                                    e.tfinger.y * static_cast<float>(outputHeight_)};
                Pointer(scene,
                        e.type == SDL_FINGERDOWN ? PointerEvent::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                 : PointerEvent::Move,
                        at);
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) out.keys.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
                break;
            default: break;
        }
    }
    return out;
}

void GameWindow::Draw(host::Scene& scene) {
    scene_->Draw(scene, box_);
#ifdef __EMSCRIPTEN__
    WebPage::Drawn(*this, scene);
#endif
}

bool GameWindow::ButtonOnScreen(const host::UIButton& button, host::Vec2& topLeft, host::Vec2& size) const {
    host::Vec2 bottomLeft, topRight;
    if (!scene_ || !scene_->AreaOf(button, bottomLeft, topRight)) return false;
    topLeft = box_.ToOutput({bottomLeft.x, topRight.y});
    const host::Vec2 bottomRight = box_.ToOutput({topRight.x, bottomLeft.y});
    size = {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    return true;
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    // The frame is opaque on screen whatever alpha the renderer leaves behind.
    if (ok)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= 0xff000000u;
        }
    if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

void GameWindow::Present() {
    SDL_RenderPresent(renderer_);
    FramePacer::Shown();
}

}  // namespace platform
