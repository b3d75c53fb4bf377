#pragma once
// Draws one frame of a scene from the host's drawing models: the world
// (sprites, world text, particles) through the camera, sorted by sorting
// layer and order and kept within the field (the portrait screen the
// battlefield is authored for, widened to the window's width: see
// ScreenLayout), then the widgets (images, sliders, labels) in the order of
// the object tree, over the whole window: the interface may use the room
// beside or above the column. Widgets under a UIClip stay within the field
// too. It owns no game state: whatever objects exist,
// panels included, are drawn; which button a press reaches is UIHitTest's.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/content/WindowContent.h"
#include "host/draw/Colour.h"
#include "host/scene/Math.h"
#include "host/ui/ScreenRect.h"
#include "platform/CoverMask.h"
#include "platform/Letterbox.h"
#include "platform/TextCache.h"
#include "platform/TextureCache.h"

namespace host {
class Scene;
class Component;
class GameObject;
class Camera;
class ChartRenderer;
class TextLabel;
class UILabel;
class UISlider;
}  // namespace host

namespace platform {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, const host::WindowContent& content, const std::string& contentDir);
    bool Open(std::string& error);

    void Draw(host::Scene& scene, const Letterbox& box);

    // No text is drawn smaller than this, in logical pixels at scale 1 (its
    // widget's scale and the window's apply): 12 pixels at 540 x 960.
    static constexpr float kMinTextPixels = 12.f;

    struct Counts {
        int sprites = 0, texts = 0, particles = 0, widgets = 0;
        // Sprites, world texts and bars left out, wholly under bars drawn later.
        int hidden = 0;
    };
    const Counts& LastCounts() const { return counts_; }
    // Where each label of the last frame went, in output pixels: the text as
    // drawn, and its box (empty without one); its size, and how tall its
    // smallest capitals came out.
    struct DrawnLabel {
        const host::UILabel* label;
        SDL_FRect text;
        SDL_FRect box;
        int pixels;
        int capPixels;
    };
    const std::vector<DrawnLabel>& LastLabels() const { return labels_; }
    // With a pixel renderer, what opaque bars paint over is not drawn at all
    // (the frame's pixels are the same); off draws everything, to compare.
    void SetHiding(bool on) { hiding_ = on; }

private:
    enum class Kind { Sprite, Text, Particles, Lines };
    struct WorldItem {
        int layer;
        int order;
        uint32_t seq;
        Kind kind;
        const host::Component* component;
    };
    enum class Widget { Image, Label, Chart, ScreenText };
    struct UiItem {
        const host::Component* component;
        Widget widget;  // what the component is, told once when collected
        float fill;  // 1, or a slider's share for its fill image
        std::optional<host::ScreenRect> clip;  // logical: the field, or a scrolled panel's view
        bool hidden = false;  // wholly under opaque images drawn later
    };
    // An image a pixel renderer draws as one opaque rectangle: where, in
    // output pixels, and its colour as 0xRRGGBB.
    struct SolidImage {
        SDL_Rect rect;
        Uint32 rgb;
    };

    void Collect(const host::GameObject& object, const host::UISlider* slider,
                 std::optional<host::ScreenRect> clip);
    // The ground under the battlefield, over the field (output pixels).
    void DrawBackground(const SDL_Rect& field);
    void DrawSprite(const WorldItem& item);
    void DrawWorldText(const WorldItem& item);
    void DrawParticles(const WorldItem& item);
    void DrawLines(const WorldItem& item);
    void DrawImage(const UiItem& item);
    bool SolidOf(const UiItem& item, SolidImage& out);
    // Marks the images under opaque ones drawn after them, and fills the
    // mask with all that those paint, for the world below to be tested on.
    void HideCovered();
    // A logical rectangle in the output's pixels.
    SDL_Rect OutputRect(const host::ScreenRect& r) const;
    // The part of `r`, a world piece's pixels, that is within the column and
    // not under paint: all of `r` unless hiding; false when nothing is left.
    bool Bare(const SDL_Rect& r, SDL_Rect& part);
    void DrawUiLabel(const host::UILabel& label);
    void DrawChart(const host::ChartRenderer& chart);
    void DrawScreenText(const host::TextLabel& label);
    // Text centred (or aligned) on an output-pixel point.
    void DrawText(const std::string& text, float pixelSize, host::Colour colour, host::Vec2 at, int align,
                  int outlinePixels = 0, host::Colour outline = {});
    // The size, at most `pixels` and at least `minPixels`, at which the text
    // fits a box of `boxW` x `boxH` output pixels.
    int FitPixels(const std::string& text, int pixels, int minPixels, host::Colour colour, float boxW, float boxH);
    // The logical rectangle an image covers: its scale when authored, else its art's size.
    void ImageSize(const host::GameObject& object, const std::string& sprite, float& w, float& h);
    host::Vec2 WorldToOutput(host::Vec3 world) const;
    static void Tint(SDL_Texture* texture, host::Colour c);

    SDL_Renderer* renderer_;
    const host::WindowContent& content_;
    TextureCache textures_;
    TextCache text_;
    host::Scene* scene_ = nullptr;
    const host::Camera* camera_ = nullptr;
    Letterbox box_;
    int effectLayer_ = 0;
    // A renderer that copies pixels on the CPU: sprites go through scaled
    // copies and plain rectangles are filled, which it does far faster.
    bool pixelRenderer_ = false;
    std::vector<WorldItem> world_;
    std::vector<UiItem> ui_;
    std::vector<DrawnLabel> labels_;
    // Sizes found to fit, by text, size and box: measured once, not every frame.
    std::unordered_map<std::string, int> fitted_;
    std::vector<SDL_Vertex> lineVertices_;
    std::vector<int> lineIndices_;
    Counts counts_;
    bool hiding_ = true;
    // Set while the world is drawn, when the mask holds what the widgets paint.
    bool hideWorld_ = false;
    CoverMask cover_;
    SDL_Rect worldClip_{};
};

}  // namespace platform
