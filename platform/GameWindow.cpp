#include "platform/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "host/ui/Pointer.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIHitTest.h"
#include "platform/FramePacer.h"
#include "platform/SceneRenderer.h"
#include "platform/StderrCapture.h"
#include "platform/X11Guard.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform {

namespace {

// Drivers that show nothing on any screen: chosen only when asked for by name.
bool Invisible(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

bool Asked(const char* variable) {
    const char* v = SDL_getenv(variable);
    return v && *v;
}

// OpenGL drivers that draw on the CPU.
bool SoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

// SDL's renderers that draw through an OpenGL context.
bool NeedsOpenGL(const char* renderer) {
    return renderer && (SDL_strcasecmp(renderer, "opengl") == 0 || SDL_strcasecmp(renderer, "opengles2") == 0 ||
                        SDL_strcasecmp(renderer, "opengles") == 0);
}

// The OpenGL renderer string of the context current now; empty without one.
std::string CurrentGLRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return "";
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The OpenGL renderer string of a small hidden window's context; empty when
// there is no OpenGL.
std::string OpenGLRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        name = CurrentGLRenderer();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

}  // namespace

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
#ifdef __EMSCRIPTEN__
    WebPage::Closed(*this);
#endif
    scene_.reset();
    if (dense_) SDL_DestroyTexture(dense_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // A window destroyed by another client answers its last requests with
    // errors; they are taken here, while the guard still listens.
    X11Guard::Flush();
    if (videoStarted_) {
        TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Whatever else SDL started for the window (its connection to the
    // session bus, say) ends with it.
    SDL_Quit();
}

bool GameWindow::StartVideo(std::string& error) {
    // The session and sound libraries print their probing on stderr; it goes
    // to the log instead.
    StderrCapture quiet;
    bool started = false;
    if (Asked("SDL_VIDEODRIVER")) {
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started) error = std::string("no display: ") + SDL_GetError();
    } else {
        std::string tried;  // each driver's own answer, for the message
        for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (!driver || Invisible(driver)) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!started) tried += std::string(tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        if (!started) error = "no display (no X server or Wayland compositor answers" + (tried.empty() ? "" : ": " + tried) + ")";
    }
    for (std::string& line : quiet.Finish()) notes_.push_back("While the video started: " + line);
    if (started) notes_.push_back(std::string("Video through the '") + SDL_GetCurrentVideoDriver() + "' driver");
    return started;
}

void GameWindow::ChooseRenderer() {
#ifdef __EMSCRIPTEN__
    // A browser's WebGL is the page's only way to draw fast.
    return;
#endif
    if (!forcedRenderer_.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, forcedRenderer_.c_str(), SDL_HINT_OVERRIDE);
        notes_.push_back("Renderer chosen by the caller: '" + forcedRenderer_ + "'");
        return;
    }
    if (Asked("SDL_RENDER_DRIVER")) {
        notes_.push_back(std::string("Renderer named by SDL_RENDER_DRIVER: '") + SDL_getenv("SDL_RENDER_DRIVER") + "'");
        return;
    }
    std::string gl;
    if (Asked(kGlRendererVariable)) {
        gl = SDL_getenv(kGlRendererVariable);
        notes_.push_back(std::string("OpenGL taken to be '") + gl + "', as " + kGlRendererVariable + " says");
    } else {
        StderrCapture quiet;
        gl = OpenGLRenderer();
        for (std::string& line : quiet.Finish()) notes_.push_back("While OpenGL was asked: " + line);
    }
    if (gl.empty()) return;
    if (SoftwareRasteriser(gl)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        notes_.push_back("OpenGL here is '" + gl + "', a software rasteriser: SDL's software renderer draws faster");
    } else {
        // SDL then picks its OpenGL renderer first.
        openGLWindow_ = true;
        notes_.push_back("OpenGL here is '" + gl + "'");
    }
}

GameWindow::Opened GameWindow::Open(const host::WindowContent& content, const std::string& contentDir, bool vsync,
                                    std::string& error) {
    if (!StartVideo(error)) return Opened::NoDisplay;
    videoStarted_ = true;
    X11Guard::Install();
    if (TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        return Opened::Failed;
    }
    IMG_Init(IMG_INIT_PNG);
    // Before the game's window: the probe's own window is gone by the time
    // the game's appears, for anyone looking for it.
    ChooseRenderer();
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (NeedsOpenGL(named)) openGLWindow_ = true;
    // A window meant for an OpenGL renderer is made with OpenGL from the
    // start: made without, SDL replaces it by a new native window when the
    // renderer comes, which anything that knew the first one sees destroyed.
#ifdef __EMSCRIPTEN__
    // In the page the window's size is the canvas's in device pixels, set
    // each frame from the page (FollowPage). SDL's own high-density handling
    // sizes only the canvas, not its software renderer's framebuffer, which
    // then fills a corner of the canvas.
    Uint32 windowFlags = 0;
#else
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (openGLWindow_) windowFlags |= SDL_WINDOW_OPENGL;
    window_ = SDL_CreateWindow(content.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               content.windowWidth, content.windowHeight, windowFlags);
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
    // Only now: the native window is the one the renderer draws into, even
    // where SDL had to make it anew.
    X11Guard::Watch(window_);
    // OpenGL on the CPU crashes on a frame for a window destroyed under it
    // (see X11Guard::HoldWindow); a graphics card's driver does not, and the
    // rest of the desktop is not held up for it.
    holdWhileShowing_ = std::strncmp(RendererName(), "opengl", 6) == 0 && SoftwareRasteriser(CurrentGLRenderer());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    notes_.push_back(std::string("Drawn by the '") + RendererName() + "' renderer");
    if (named && *named && SDL_strcasecmp(named, RendererName()) != 0)
        notes_.push_back(std::string("The '") + named + "' renderer asked for does not start here");
    scene_ = std::make_unique<SceneRenderer>(renderer_, content, contentDir);
    if (!scene_->Open(error)) return Opened::Failed;
    RefreshOutputSize();
    FollowPage();
    return Opened::Yes;
}

bool GameWindow::LostButThere() const {
    return X11Guard::WindowLost() && X11Guard::WindowExists(window_);
}

std::string GameWindow::LostBecause() const {
    if (!X11Guard::WindowLost()) return "";
    const std::string first = X11Guard::FirstError();
    if (first.empty()) return "the window was destroyed by another program";
    return "the window was destroyed by another program (X errors taken: " + std::to_string(X11Guard::ErrorCount()) +
           ", the first: " + first + ")";
}

const char* GameWindow::VideoDriver() const {
    const char* name = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "none";
}

const char* GameWindow::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

std::vector<std::string> GameWindow::OtherRenderers() const {
    std::vector<std::string> out;
#ifndef __EMSCRIPTEN__
    if (Asked("SDL_RENDER_DRIVER")) return out;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, RendererName()) != 0)
            out.emplace_back(info.name);
    }
#endif
    return out;
}

const std::vector<SceneRenderer::DrawnLabel>& GameWindow::LabelsDrawn() const {
    static const std::vector<SceneRenderer::DrawnLabel> none;
    return scene_ ? scene_->LastLabels() : none;
}

int GameWindow::SpritesDrawn() const { return scene_ ? scene_->LastCounts().sprites : 0; }
int GameWindow::TextsDrawn() const { return scene_ ? scene_->LastCounts().texts : 0; }
int GameWindow::WidgetsDrawn() const { return scene_ ? scene_->LastCounts().widgets : 0; }

void GameWindow::RefreshDenseTarget() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const int w = std::max(ww, 1) * density_, h = std::max(wh, 1) * density_;
    int tw = 0, th = 0;
    if (dense_ && SDL_QueryTexture(dense_, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (dense_) SDL_DestroyTexture(dense_);
    dense_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (dense_) {
        SDL_SetRenderTarget(renderer_, dense_);
    } else {
        // Without the texture the window's own pixels serve, at its density.
        notes_.push_back(std::string("A drawable of ") + std::to_string(w) + " x " + std::to_string(h) +
                         " cannot be made: " + SDL_GetError());
        density_ = 1;
    }
}

bool GameWindow::SimulateDensity(int density, std::string& error) {
    if (density < 1 || density > kMaxDensity) {
        error = "the density must be from 1 to " + std::to_string(kMaxDensity);
        return false;
    }
    if (!renderer_) {
        error = "no renderer";
        return false;
    }
    if (density == 1 && holdWhileShowing_) {
        density_ = 1;
        RefreshOutputSize();  // the drawable keeps its texture, at the window's size
        return true;
    }
    if (density == 1) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (dense_) SDL_DestroyTexture(dense_);
        dense_ = nullptr;
        density_ = 1;
        RefreshOutputSize();
        return true;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        error = std::string("the '") + RendererName() + "' renderer cannot draw into a texture";
        return false;
    }
    density_ = density;
    RefreshOutputSize();
    if (density_ != density) {
        error = notes_.back();
        return false;
    }
    return true;
}

void GameWindow::FollowPage() {
#ifdef __EMSCRIPTEN__
    const std::optional<OutputView> canvas = WebPage::Canvas(logicalWidth_, logicalHeight_);
    if (!canvas) return;
    const OutputView& page = *canvas;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pagePointsWidth_ = page.pointsWidth;
    pagePointsHeight_ = page.pointsHeight;
    if (ww != page.pixelsWidth || wh != page.pixelsHeight)
        SDL_SetWindowSize(window_, page.pixelsWidth, page.pixelsHeight);
    if (ww != page.pixelsWidth || wh != page.pixelsHeight || view_.pointsWidth != page.pointsWidth ||
        view_.pointsHeight != page.pointsHeight)
        RefreshOutputSize();
#endif
}

void GameWindow::RefreshOutputSize() {
    // Where a frame must reach the window only while it is held, every
    // frame is drawn into a texture first: drawn into the window itself, a
    // frame left unshown when the window went would still be carried out by
    // SDL as it ends, into a window that is no longer there.
    if (density_ > 1 || holdWhileShowing_) RefreshDenseTarget();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // In the page the window counts device pixels; its points are CSS pixels.
    if (pagePointsWidth_ > 0) {
        ww = pagePointsWidth_;
        wh = pagePointsHeight_;
    }
    int ow = 1, oh = 1;
    // With a texture as the target this is the texture's size.
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) ow = oh = 1;
    view_ = OutputView::Make(logicalWidth_, logicalHeight_, ww, wh, ow, oh);
}

host::Vec2 GameWindow::ToDrawable(float windowX, float windowY) const {
    // The window's size now: a resize's events may come after the moves it caused.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const OutputView now =
        OutputView::Make(logicalWidth_, logicalHeight_, ww, wh, view_.pixelsWidth, view_.pixelsHeight);
    return now.PointsToPixels({windowX, windowY});
}

void GameWindow::Pointer(host::Scene& scene, PointerEvent event, host::Vec2 drawable) {
    pointer_ = view_.box.ToLogical(drawable);
    auto& pointer = scene.Service<host::Pointer>();
    pointer.SetPosition(pointer_);
    if (event == PointerEvent::Down) {
        pointer.SetPressed(true);
        if (host::UIButton* old = held_.Get()) old->Release();
        held_ = host::UIHitTest::ButtonAt(scene, pointer_);
        if (host::UIButton* b = held_.Get()) b->Press();
        scroller_.Down(scene, pointer_);
    } else if (event == PointerEvent::Move) {
        // A press that became a drag scrolls the panel; its button is let go unclicked.
        if (scroller_.Move(pointer_))
            if (host::UIButton* b = held_.Get()) {
                held_ = nullptr;
                b->Release();
            }
    } else if (event == PointerEvent::Up) {
        pointer.SetPressed(false);
        scroller_.Up();
        host::UIButton* b = held_.Get();
        held_ = nullptr;
        if (!b) return;
        // A click only when let go over the button it went down on.
        const bool over = host::UIHitTest::ButtonAt(scene, pointer_) == b;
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
    FollowPage();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (!out.quit) out.quitReason = "asked to quit";
                out.quit = true;
                break;
            case SDL_SYSWMEVENT: X11Guard::OnSystemEvent(e); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        if (!out.quit) out.quitReason = "the window was closed";
                        out.quit = true;
                        break;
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
                const host::Vec2 at{e.tfinger.x * static_cast<float>(view_.pixelsWidth),
                                    e.tfinger.y * static_cast<float>(view_.pixelsHeight)};
                Pointer(scene,
                        e.type == SDL_FINGERDOWN ? PointerEvent::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                 : PointerEvent::Move,
                        at);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0)
                    if (host::UIAnchor* panel = host::UIScroller::At(scene, pointer_)) {
                        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                        // The wheel turned towards the player shows what lies further down.
                        panel->ScrollBy(-static_cast<float>(notches) * panel->RowStep());
                    }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) out.keys.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
                break;
            default: break;
        }
    }
    // Destroyed by another client: nothing more can be drawn; the game quits
    // the way it does when the window is closed.
    if (X11Guard::WindowLost()) {
        out.quit = true;
        out.quitReason = LostBecause();
    }
    // What a panel now covers can no longer be held down.
    if (host::UIButton* b = held_.Get(); b && host::UIHitTest::CoveredBy(scene, *b)) {
        held_ = nullptr;
        b->Release();
    }
    scene.Service<host::ScreenLayout>().SetStage(Stage());
    return out;
}

host::ScreenRect GameWindow::Stage() const {
    return view_.Stage();
}

void GameWindow::Draw(host::Scene& scene) {
    scene_->Draw(scene, view_.box);
#ifdef __EMSCRIPTEN__
    WebPage::Drawn(*this, scene);
#endif
}

bool GameWindow::ButtonOnScreen(host::Scene& scene, const host::UIButton& button, host::Vec2& topLeft,
                                host::Vec2& size) const {
    if (!button.IsLive() || host::UIHitTest::CoveredBy(scene, button)) return false;
    const host::ScreenRect r = host::UIHitTest::ButtonRect(button);
    topLeft = view_.box.ToOutput({r.left, r.top});
    const host::Vec2 bottomRight = view_.box.ToOutput({r.right, r.bottom});
    size = {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    return true;
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
    if (!HoldWindow()) {
        error = "cannot read the frame: " + LostBecause();
        return false;
    }
    const bool ok = WritePicture(path, error);
    ReleaseWindow();
    return ok;
}

bool GameWindow::WritePicture(const std::string& path, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, view_.pixelsWidth, view_.pixelsHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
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

bool GameWindow::HoldWindow() const {
    if (!holdWhileShowing_) return true;
    return !X11Guard::WindowLost() && X11Guard::HoldWindow(window_);
}

void GameWindow::ReleaseWindow() const {
    if (holdWhileShowing_) X11Guard::ReleaseWindow(window_);
}

void GameWindow::Present() {
    // A frame for a window that is gone is dropped; the next Poll says why.
    if (!HoldWindow()) return;
    if (dense_) {
        // The dense drawable, shown scaled down to the window's own pixels.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, dense_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, dense_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    ReleaseWindow();
    ++framesShown_;
    FramePacer::Shown();
}

}  // namespace platform
