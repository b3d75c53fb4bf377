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
#include <string>
#include <unordered_map>
#include <vector>

#include "host/content/WindowContent.h"
#include "host/draw/Colour.h"
#include "host/scene/Math.h"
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

private:
    enum class Kind { Sprite, Text, Particles, Lines };
    struct WorldItem {
        int layer;
        int order;
        uint32_t seq;
        Kind kind;
        const host::Component* component;
    };
    struct UiItem {
        const host::Component* component;
        float fill;  // 1, or a slider's share for its fill image
        bool clip;   // kept within the field
    };

    void Collect(const host::GameObject& object, const host::UISlider* slider, bool clip);
    // The ground under the battlefield, over the field (output pixels).
    void DrawBackground(const SDL_Rect& field);
    void DrawSprite(const WorldItem& item);
    void DrawWorldText(const WorldItem& item);
    void DrawParticles(const WorldItem& item);
    void DrawLines(const WorldItem& item);
    void DrawImage(const UiItem& item);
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
};

}  // namespace platform
