#pragma once
// The game's window: opens the display, turns its events into the host's
// pointer and button presses, and draws the scene each frame letterboxed
// into the drawable area (high-DPI aware), telling the scene's layout how
// much room the window has beside the portrait screen. It knows no game
// rules: keys are handed back by name for the runner to act on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/content/WindowContent.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/ScreenRect.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIScroller.h"
#include "platform/Letterbox.h"
#include "platform/OutputView.h"
#include "platform/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {
class Scene;
}  // namespace host

namespace platform {

class GameWindow {
public:
    struct Events {
        bool quit = false;       // the window was closed
        std::string quitReason;  // what closed it, for the log
        bool focusLost = false;  // the window lost the keyboard focus
        std::vector<std::string> keys;  // keys pressed this frame, by SDL's names
    };

    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    enum class Opened { Yes, NoDisplay, Failed };
    // NoDisplay when no video driver starts: without SDL_VIDEODRIVER, SDL's
    // offscreen and dummy drivers do not count (they show nothing to
    // anyone), but named there they do. Failed when the window, renderer or
    // font cannot be made. `error` says why.
    //
    // Without SDL_RENDER_DRIVER the renderer is SDL's choice (OpenGL on a
    // real graphics card), unless OpenGL here is a software rasteriser,
    // which draws far slower than SDL's own software renderer: then that.
    //
    // The window is made for OpenGL from the start when its renderer will
    // need it (named so, or SDL's choice on a graphics card).
    Opened Open(const host::WindowContent& content, const std::string& contentDir, bool vsync, std::string& error);
    // Draws with this renderer of SDL's ("software", "opengl", ...) whatever
    // the environment names; call before Open. The bench compares them so.
    void ForceRenderer(std::string name) { forcedRenderer_ = std::move(name); }
    // What the renderer choice takes for the OpenGL renderer string instead
    // of asking a hidden probe window: a way to make this machine's OpenGL
    // pass for a graphics card's ("Some GPU") or a software rasteriser's.
    static constexpr const char* kGlRendererVariable = "IDLE_DEFENCE_GL_RENDERER";
    // What opening found out, for the game's log: the drivers in use, and
    // what the libraries printed while they started.
    const std::vector<std::string>& Notes() const { return notes_; }

    // Handles every waiting event. Pointer moves and presses go to the
    // scene's Pointer and to the button under it: a press on a button, its
    // release, and its click when released over the same button.
    Events Poll(host::Scene& scene);
    // What one pointer event does, at a point in drawable pixels (y down):
    // moves the scene's Pointer, and a press or release goes to the button
    // drawn there last frame. Poll feeds mouse and touch events through it.
    enum class PointerEvent { Move, Down, Up };
    void Pointer(host::Scene& scene, PointerEvent event, host::Vec2 drawable);

    // Destroyed by another program (an X client): what it left behind, for
    // the log; empty while the window is there.
    std::string LostBecause() const;
    // Taken for destroyed, yet the X server still has it: the reason the game
    // would quit for did not happen.
    bool LostButThere() const;

    // Where a press reaches a button, in drawable pixels (y down); false when
    // the button is hidden or something is drawn over it.
    bool ButtonOnScreen(host::Scene& scene, const host::UIButton& button, host::Vec2& topLeft,
                        host::Vec2& size) const;

    // Draws into a drawable `density` times the window's size in points, as
    // a high-density screen gives, and shows it scaled down to the window:
    // how a display without such a screen (a virtual one, a test's) plays
    // and shoots what a high-density screen shows. 1 draws into the window
    // itself. False, and nothing changes, when the renderer cannot.
    bool SimulateDensity(int density, std::string& error);
    static constexpr int kMaxDensity = 4;

    // Minimised or hidden: the game goes on, nothing is drawn.
    bool Hidden() const { return hidden_; }

    // Draws the scene into the back buffer (not yet shown).
    void Draw(host::Scene& scene);
    // The back buffer as a PNG; call between Draw and Present.
    bool SaveScreenshot(const std::string& path, std::string& error);
    void Present();
    // Frames presented since the window opened.
    uint64_t FramesShown() const { return framesShown_; }

    const char* RendererName() const;
    // SDL's other renderers here, by name, for the bench to compare; none
    // when SDL_RENDER_DRIVER names one, or in a browser (one canvas).
    std::vector<std::string> OtherRenderers() const;
    const char* VideoDriver() const;
    // What the last frame drew.
    // Where the last frame's labels went (see SceneRenderer::LastLabels).
    const std::vector<SceneRenderer::DrawnLabel>& LabelsDrawn() const;
    int SpritesDrawn() const;
    int TextsDrawn() const;
    int WidgetsDrawn() const;
    // The logical rectangle the window shows: the portrait screen and the
    // room beside or above it.
    host::ScreenRect Stage() const;
    int OutputWidth() const { return view_.pixelsWidth; }
    int OutputHeight() const { return view_.pixelsHeight; }
    // The window's points, its drawable's pixels and the logical screen, as
    // the last frame measured them.
    const OutputView& View() const { return view_; }

private:
    // Window points to drawable pixels (more of them on a high-DPI screen).
    host::Vec2 ToDrawable(float windowX, float windowY) const;
    void RefreshOutputSize();
    // In a browser: sizes the window to the canvas's device pixels whenever
    // the page's box or pixel ratio changed (a resize, a turned phone, a zoom).
    void FollowPage();
    // The drawable of a simulated density, made again when the window's size changed.
    void RefreshDenseTarget();
    bool StartVideo(std::string& error);
    // Sets SDL's render driver hint to "software" when OpenGL here is a
    // software rasteriser; says what it found in the notes.
    void ChooseRenderer();
    // Where a frame for a vanished window would crash the renderer: false
    // once the window is known gone, else the server is asked and holds the
    // window there until ReleaseWindow. True elsewhere.
    bool HoldWindow() const;
    void ReleaseWindow() const;
    bool WritePicture(const std::string& path, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    OutputView view_;
    int density_ = 1;
    // The drawable while a density is simulated, or where the window is held
    // for each frame (at the window's own size then).
    SDL_Texture* dense_ = nullptr;
    int logicalWidth_ = 540, logicalHeight_ = 960;
    int pagePointsWidth_ = 0, pagePointsHeight_ = 0;  // the canvas's CSS size in a browser; 0 elsewhere
    bool hidden_ = false;
    bool videoStarted_ = false;
    bool openGLWindow_ = false;
    // Whether the window is held while each frame reaches it.
    bool holdWhileShowing_ = false;
    std::string forcedRenderer_;
    uint64_t framesShown_ = 0;
    host::Vec2 pointer_{};          // logical pixels
    host::Ref<host::UIButton> held_;  // the button a press went to, until its release
    host::UIScroller scroller_;       // a press on an overflowing panel may become a drag
    std::vector<std::string> notes_;
};

}  // namespace platform
