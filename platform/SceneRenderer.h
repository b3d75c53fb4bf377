#pragma once
// Draws one frame of a scene from the host's drawing models: the world
// (sprites, world text, particles) through the camera, sorted by sorting
// layer and order, then the widgets (images, sliders, labels, buttons) in
// the order of the object tree, over the letterboxed logical screen. It owns
// no game state: whatever objects exist, panels included, are drawn.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "platform/Letterbox.h"
#include "platform/TextCache.h"
#include "platform/TextureCache.h"
#include "platform/WindowContent.h"

namespace host {
class Scene;
class GameObject;
class Camera;
class UISlider;
}  // namespace host

namespace platform {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, const WindowContent& content, const std::string& contentDir);
    bool Open(std::string& error);

    void Draw(host::Scene& scene, const Letterbox& box);

    // The top-most usable button drawn last frame at a logical point, or null.
    host::UIButton* ButtonAt(host::Vec2 logical) const;
    // Where a button was drawn last frame, in logical pixels; false when it was not.
    bool AreaOf(const host::UIButton& button, host::Vec2& bottomLeft, host::Vec2& topRight) const;

    struct Counts {
        int sprites = 0, texts = 0, particles = 0, widgets = 0;
    };
    const Counts& LastCounts() const { return counts_; }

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
    };
    struct ButtonArea {
        float left, bottom, right, top;  // logical pixels
        host::Ref<host::UIButton> button;
    };

    void Collect(const host::GameObject& object, const host::UISlider* slider);
    void DrawSprite(const WorldItem& item);
    void DrawWorldText(const WorldItem& item);
    void DrawParticles(const WorldItem& item);
    void DrawLines(const WorldItem& item);
    void DrawImage(const UiItem& item);
    void DrawLabel(const host::Component& label, host::Vec2 logical, float pixelSize);
    // Text centred (or aligned) on an output-pixel point.
    void DrawText(const std::string& text, float pixelSize, host::Colour colour, host::Vec2 at, int align);
    // The logical rectangle an image covers: its scale when authored, else its art's size.
    void ImageSize(const host::GameObject& object, const std::string& sprite, float& w, float& h);
    host::Vec2 WorldToOutput(host::Vec3 world) const;
    static void Tint(SDL_Texture* texture, host::Colour c);

    SDL_Renderer* renderer_;
    const WindowContent& content_;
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
    std::vector<ButtonArea> buttons_;
    std::vector<SDL_Vertex> lineVertices_;
    std::vector<int> lineIndices_;
    Counts counts_;
};

}  // namespace platform
