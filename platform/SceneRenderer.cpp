/*
 * Draws a scene through SDL's 2D renderer: the stage colour, the background, the world's items and
 * then the interface widgets over them. Draw stores the scene, the camera and the letterbox in
 * members that the helpers read, so the helpers depend on a Draw call being under way. Collect
 * walks the object tree and fills two lists: world items, which are then sorted, and widgets,
 * which stay in tree order. With SDL's software renderer, HideCovered first notes which areas
 * opaque images will paint over, and sprites and world text are then cut down to what stays bare.
 * The font has to be opened through Open before text can be drawn.
 */
#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "host/draw/Camera.h"
#include "host/draw/ChartRenderer.h"
#include "host/draw/LineRenderer.h"
#include "host/draw/ParticleEmitter.h"
#include "host/draw/SortingLayers.h"
#include "host/draw/SpriteRenderer.h"
#include "host/draw/TextLabel.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIClip.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"
#include "host/ui/UISlider.h"

namespace platform {

namespace {

// Widget art drawn at its own size when the object has no authored scale,
// and this big when there is no art either.
constexpr float kPlaceholderSize = 48.f;
// Fitted sizes kept before the list starts again (texts change, boxes move).
constexpr size_t kMaxFitted = 4096;
// Particles fly out from their emitter and shrink away over their lifetime.
constexpr float kParticleMinSpeed = 0.8f;  // world units a second
constexpr float kParticleMaxSpeed = 2.4f;
constexpr float kParticleSize = 0.12f;     // world units at birth

// Clamping comes before the cast, so a component above 1 saturates at 255 where a bare cast would
// wrap. Halves round up: 0.5 gives 127.5 and so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The sign doubles as a factor: DrawUiLabel multiplies it by half the box's width to reach the
// edge the text starts from. Whatever is neither left nor right counts as centred.
int AlignOf(host::TextLabel::Alignment a) {
    return a == host::TextLabel::Alignment::Left ? -1 : a == host::TextLabel::Alignment::Right ? 1 : 0;
}

// A scale of one in x and y stands for "no size authored", within a tolerance because the value
// comes from float arithmetic. An image meant to be exactly 1 by 1 therefore takes its art's size.
bool IsUnitScale(host::Vec3 s) { return std::fabs(s.x - 1.f) < 1e-4f && std::fabs(s.y - 1.f) < 1e-4f; }

// A fixed scatter per particle: the same burst looks the same every frame.
uint32_t Mix(uint64_t a, uint32_t b) {
    // Unsigned 64-bit arithmetic wraps by definition, so the result is the same everywhere. The
    // alternating multiplies and shifts spread a change of one in either input over the result,
    // which keeps neighbouring indices from giving similar values.
    uint64_t x = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<uint32_t>(x);
}
// Takes the low 24 bits, as many as a float holds exactly. Both ends can occur: 0 gives 0 and
// 0xffffff gives 1.
float Unit(uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const host::WindowContent& content, const std::string& contentDir)
    : renderer_(renderer),
      content_(content),
      textures_(renderer, contentDir + "/" + content.artFolder),
      text_(renderer, content.FontPath(contentDir)) {
    // Looked up once and shared by world text and particles. If no layer has that name they go to
    // layer index 0.
    effectLayer_ = host::SortingLayers::IndexOf("Effect").value_or(0);
    SDL_RendererInfo info;
    // The name is read only when the query succeeded, since info is uninitialised otherwise. A
    // failed query counts as not being the software renderer, which turns off the pixel copies and
    // the hiding.
    pixelRenderer_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

bool SceneRenderer::Open(std::string& error) { return text_.Open(error); }

// SDL keeps these factors on the texture until they are set again, and cached textures are shared
// between draws. A draw that uses a cached texture must therefore tint it first, or it shows the
// previous user's colour.
void SceneRenderer::Tint(SDL_Texture* texture, host::Colour c) {
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

// Goes in two steps: the camera turns world units into logical screen pixels, and the letterbox
// turns those into output pixels. Needs camera_ and box_ from Draw.
host::Vec2 SceneRenderer::WorldToOutput(host::Vec3 world) const {
    return box_.ToOutput(camera_->WorldToScreen(world));
}

// Works depth first, an object's own components before its children, so a parent's panel lies
// beneath what it contains. The clip is passed by value: narrowing it reaches this object and its
// descendants but not its siblings.
void SceneRenderer::Collect(const host::GameObject& object, const host::UISlider* slider,
                            std::optional<host::ScreenRect> clip) {
    // Returning here drops the whole subtree, so children of an inactive object are not drawn even
    // if they are active themselves.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    // Read before the component loop, so the anchor's view also bounds widgets on this same
    // object. Nested views intersect, so a child cannot paint outside its parent's view.
    if (const auto* anchor = object.GetComponent<host::UIAnchor>(); anchor && anchor->Enabled())
        if (auto view = anchor->Clip()) clip = clip ? clip->Intersect(*view) : *view;
    const host::UISlider* ownSlider = nullptr;
    for (auto& c : object.Components()) {
        if (c->IsRemoved() || !c->Enabled()) continue;
        const std::string_view type = c->TypeName();
        // Matching the type name is what makes the static_cast in each branch valid, so a name and
        // its cast must be changed together.
        if (type == host::SpriteRenderer::kTypeName) {
            auto& s = static_cast<const host::SpriteRenderer&>(*c);
            if (s.Visible())
                world_.push_back({s.SortingLayerIndex(), s.SortingOrder(), static_cast<uint32_t>(world_.size()),
                                  Kind::Sprite, c.get()});
        } else if (type == host::TextLabel::kTypeName) {
            auto& t = static_cast<const host::TextLabel&>(*c);
            // Text in screen space joins the widgets and keeps the clip. Other text goes to the
            // world list, which carries no clip of its own because Draw clips the whole pass to
            // the field.
            if (t.ScreenSpace()) ui_.push_back({c.get(), Widget::ScreenText, 1.f, clip});
            else
                world_.push_back({effectLayer_, t.SortingOrder(), static_cast<uint32_t>(world_.size()), Kind::Text,
                                  c.get()});
        } else if (type == host::LineRenderer::kTypeName) {
            auto& l = static_cast<const host::LineRenderer&>(*c);
            if (!l.Segments().empty())
                world_.push_back({l.SortingLayerIndex(), l.SortingOrder(), static_cast<uint32_t>(world_.size()),
                                  Kind::Lines, c.get()});
        } else if (type == host::ParticleEmitter::kTypeName) {
            auto& p = static_cast<const host::ParticleEmitter&>(*c);
            // Particles share their layer with world text and have a fixed order in it: text with
            // order 10 is drawn before them, text with order 60 over them.
            if (p.IsPlaying())
                world_.push_back({effectLayer_, 50, static_cast<uint32_t>(world_.size()), Kind::Particles, c.get()});
        } else if (type == host::UIImage::kTypeName) {
            float fill = 1.f;
            // The slider's value is applied later as a factor on the image's own fill. With the
            // slider at 0.25 and a fill amount of 1, the left quarter of the image is painted.
            if (slider && object.Name() == "Fill") fill = slider->Value();
            ui_.push_back({c.get(), Widget::Image, fill, clip});
        } else if (type == host::UILabel::kTypeName) {
            ui_.push_back({c.get(), Widget::Label, 1.f, clip});
        } else if (type == host::ChartRenderer::kTypeName) {
            ui_.push_back({c.get(), Widget::Chart, 1.f, clip});
        } else if (type == host::UISlider::kTypeName) {
            // Kept until the loop has ended, so the slider's place among the components does not
            // matter to the children.
            ownSlider = static_cast<const host::UISlider*>(c.get());
        } else if (type == host::UIClip::kTypeName) {
            // Takes effect from here on: components later in this object's list and all its
            // children get the field as a bound, while components already listed keep the clip
            // they were given.
            const host::ScreenRect field = scene_->Service<host::ScreenLayout>().Field();
            clip = clip ? clip->Intersect(field) : field;
        }
    }
    // The slider passed in is deliberately not handed on, so a slider reaches its direct children
    // and no deeper. A "Fill" image two levels down is drawn with its own fill amount alone.
    const host::UISlider* forChildren = ownSlider ? ownSlider : nullptr;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i)) Collect(*child, forChildren, clip);
}

void SceneRenderer::Draw(host::Scene& scene, const Letterbox& box) {
    // The helpers reach the scene and camera through these pointers, so they have to be set before
    // Collect or any drawing runs.
    scene_ = &scene;
    camera_ = &scene.Service<host::Camera>();
    box_ = box;
    // The items hold bare component pointers, so the lists are rebuilt for every frame. An entry
    // is good only as long as its component lives.
    world_.clear();
    ui_.clear();
    labels_.clear();
    counts_ = {};

    const host::Colour& sc = content_.stageColour;
    // Clearing covers the whole output, so the stage colour shows wherever the field does not
    // reach.
    SDL_SetRenderDrawColor(renderer_, Byte(sc.r), Byte(sc.g), Byte(sc.b), 255);
    SDL_RenderClear(renderer_);
    // The battlefield fills the field: the column, and in a wider window the
    // ground left and right of it, where the camera's view goes on.
    const SDL_Rect screen = OutputRect(scene.Service<host::ScreenLayout>().Field());
    SDL_RenderSetClipRect(renderer_, &screen);
    DrawBackground(screen);

    // Roots start without a slider and without a clip; both are picked up on the way down.
    scene.ForEachRoot([&](host::GameObject& root) { Collect(root, nullptr, std::nullopt); });

    // Layer decides first, then order, then the place in the tree walk. Two sprites on the same
    // layer with the same order thus keep their order from frame to frame and do not flicker.
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    // Hiding applies to the world pass alone. HideCovered has to run after Collect, since it reads
    // the widget list, and before the first world item, since Bare asks the cover it builds.
    hideWorld_ = pixelRenderer_ && hiding_;
    if (hideWorld_) HideCovered();
    // The same rectangle as SDL's clip for this pass, so Bare can drop what lies outside the field
    // before anything is sent to SDL.
    worldClip_ = screen;
    for (const WorldItem& item : world_) {
        switch (item.kind) {
            case Kind::Sprite: DrawSprite(item); break;
            case Kind::Text: DrawWorldText(item); break;
            case Kind::Particles: DrawParticles(item); break;
            case Kind::Lines: DrawLines(item); break;
        }
    }
    // DrawText serves the interface too. With the flag left on, labels would be tested against the
    // cover and vanish behind the very panels they are drawn on.
    hideWorld_ = false;
    // The interface may use the whole window; the battlefield's own widgets
    // stay on the battlefield.
    std::optional<host::ScreenRect> clipped;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const UiItem& item : ui_) {
        // SDL's clip is changed only when it differs from the previous widget's. The comparison
        // starts from no clip, matching the reset just before the loop.
        if (item.clip != clipped) {
            clipped = item.clip;
            SDL_Rect rect{};
            if (clipped) rect = OutputRect(*clipped);
            SDL_RenderSetClipRect(renderer_, clipped ? &rect : nullptr);
        }
        ++counts_.widgets;
        // HideCovered sets this on an image that opaque images above it cover completely. It still
        // counts as a widget, so the hidden count overlaps the widget count.
        if (item.hidden) {
            ++counts_.hidden;
            continue;
        }
        switch (item.widget) {
            case Widget::Image: DrawImage(item); break;
            case Widget::Label: DrawUiLabel(static_cast<const host::UILabel&>(*item.component)); break;
            case Widget::Chart: DrawChart(static_cast<const host::ChartRenderer&>(*item.component)); break;
            case Widget::ScreenText: DrawScreenText(static_cast<const host::TextLabel&>(*item.component)); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Tested once a frame, after the last label, so the list may pass the limit within a frame.
    // Dropping all of it costs a new fit for each boxed label next time, nothing more.
    if (fitted_.size() > kMaxFitted) fitted_.clear();
    // The draw helpers hold references into both caches while they work, so the caches are told of
    // the frame's end after the last draw.
    text_.EndFrame();
    textures_.EndFrame();
}

// Tiles the picture sideways from the column until the field is filled. Without a picture the
// whole field gets the clear colour.
void SceneRenderer::DrawBackground(const SDL_Rect& field) {
    const host::Colour& cc = content_.clearColour;
    // The ground's picture covers the column; beside it the same picture
    // again, mirrored every other time so that its edges meet seamlessly.
    const int columnW = std::max(1, static_cast<int>(std::lround(box_.logicalWidth * box_.scale)));
    const int columnH = static_cast<int>(std::lround(box_.logicalHeight * box_.scale));
    const int columnX = static_cast<int>(std::lround(box_.offsetX));
    const int columnY = static_cast<int>(std::lround(box_.offsetY));
    const bool have = !content_.background.empty() && textures_.Get(content_.background).texture;
    if (!have) {
        SDL_SetRenderDrawColor(renderer_, Byte(cc.r), Byte(cc.g), Byte(cc.b), 255);
        SDL_RenderFillRect(renderer_, &field);
        return;
    }
    // Both divisions round up, and a column width of at least 1 keeps them from dividing by zero.
    // A 400 pixel column at x 300 in a field from 0 to 1000 gives (300 + 399) / 400 = 1 tile
    // before and 1 after. A field no wider than its column gives none.
    const int before = (columnX - field.x + columnW - 1) / columnW;
    const int after = (field.x + field.w - (columnX + columnW) + columnW - 1) / columnW;
    for (int i = -before; i <= after; ++i) {
        // Compared with 0 and not with 1, because -1 % 2 is -1 in C++ and tiles left of the column
        // would otherwise never be mirrored.
        const bool flip = i % 2 != 0;
        const SDL_Rect dst{columnX + i * columnW, columnY, columnW, columnH};
        // The scaled copy is requested already mirrored, so the software path can use a plain
        // copy, while other renderers mirror during the draw.
        SDL_Texture* bg = pixelRenderer_
                              ? textures_.Scaled(content_.background, columnW, columnH, flip, true).texture
                              : textures_.Get(content_.background).texture;
        if (!bg) continue;
        // The default colour, so that a tint left on this shared texture by another draw does not
        // carry over.
        Tint(bg, {});
        // Opaque: nothing behind it to blend with.
        SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_NONE);
        if (pixelRenderer_)
            SDL_RenderCopy(renderer_, bg, nullptr, &dst);
        else
            SDL_RenderCopyEx(renderer_, bg, nullptr, &dst, 0.0, nullptr,
                             flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// Upright sprites on the software renderer are copied pixel for pixel from a ready-scaled texture
// and cut to their bare part. Turned sprites, and all sprites on other renderers, go through SDL's
// scaling and rotating copy.
void SceneRenderer::DrawSprite(const WorldItem& item) {
    auto& s = static_cast<const host::SpriteRenderer&>(*item.component);
    const host::GameObject& o = s.Object();
    const TextureCache::Entry& tex = textures_.Get(s.Sprite());
    // Missing art becomes a white square tinted with the sprite's colour. Its side is half the
    // art's pixels per unit, which comes to half a world unit before scaling.
    SDL_Texture* texture = tex.texture ? tex.texture : textures_.White();
    const float artW = tex.texture ? static_cast<float>(tex.width) : content_.artPixelsPerUnit * 0.5f;
    const float artH = tex.texture ? static_cast<float>(tex.height) : content_.artPixelsPerUnit * 0.5f;

    host::Quat rot = o.Rotation();
    host::Vec3 scale = o.LossyScale();
    host::Vec3 right = rot.Rotate({1.f, 0.f, 0.f});
    host::Vec3 up = rot.Rotate({0.f, 1.f, 0.f});
    // Facing left is a half turn about y: the image's axes come out mirrored.
    bool mirrored = right.x * up.y - right.y * up.x < 0.f;
    // For a half turn about y, right is (-1, 0) and up is (0, 1): the cross product is -1, so the
    // sprite is mirrored, and negating right brings the angle back to 0. Without the negation it
    // would be drawn upside down.
    float angle = mirrored ? std::atan2(-right.y, -right.x) : std::atan2(right.y, right.x);
    // The inequality works as an exclusive or: a mirrored sprite that also asks for a flip comes
    // out unflipped.
    bool flip = mirrored != s.FlipX();
    if (scale.x * scale.y < 0.f) flip = !flip;

    const float pixelsPerUnit = camera_->PixelsPerUnit() * box_.scale;
    // Art of 128 pixels at 64 per unit is 2 units wide; scaled by 1.5 and shown at 100 output
    // pixels per unit it becomes 300. The sign of the scale is dropped here because a size cannot
    // be negative.
    const float w = artW / content_.artPixelsPerUnit * std::fabs(scale.x) * pixelsPerUnit;
    const float h = artH / content_.artPixelsPerUnit * std::fabs(scale.y) * pixelsPerUnit;
    host::Vec2 c = WorldToOutput(o.Position());
    ++counts_.sprites;
    // Less than half a degree of turn is treated as none, so tiny rotation errors do not force the
    // slower turned path.
    if (pixelRenderer_ && tex.texture && std::fabs(angle) < 0.5f * host::kDegToRad) {
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        const TextureCache::ScaledCopy copy = textures_.Scaled(s.Sprite(), iw, ih, flip);
        if (copy.texture) {
            // The copy may hold just a part of the sprite's rectangle. Its offset is added to the
            // rounded corner of the full sprite, so the picture stays where the whole would be.
            SDL_Rect dst{static_cast<int>(std::lround(c.x - w / 2)) + copy.part.x,
                         static_cast<int>(std::lround(c.y - h / 2)) + copy.part.y, copy.part.w, copy.part.h};
            // The copy is pixel for pixel: only its part left bare is drawn.
            SDL_Rect part;
            if (!Bare(dst, part)) return;
            // Moves the bare part into the copy's own coordinates. For a copy at x 100 that is 50
            // wide and bare from 120 on, the source starts at 20 and is 30 wide.
            const SDL_Rect src{part.x - dst.x, part.y - dst.y, part.w, part.h};
            Tint(copy.texture, s.GetColour());
            SDL_RenderCopy(renderer_, copy.texture, &src, &part);
        }
        return;
    }
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    if (hideWorld_) {
        // Turned, it stays within the circle through its corners.
        const float r = 0.5f * std::sqrt(w * w + h * h);
        // The margins absorb rounding. A 30 by 40 sprite has a radius of 25; centred at 100 the
        // test spans 74 to 127, around the 75 to 125 it can reach. The result only decides whether
        // to draw: a turned sprite is then drawn whole.
        const SDL_Rect around{static_cast<int>(std::floor(c.x - r)) - 1, static_cast<int>(std::floor(c.y - r)) - 1,
                              static_cast<int>(std::ceil(2 * r)) + 3, static_cast<int>(std::ceil(2 * r)) + 3};
        if (SDL_Rect part; !Bare(around, part)) return;
    }
    Tint(texture, s.GetColour());
    // World angles grow anticlockwise with y up, SDL's grow clockwise with y down and are in
    // degrees, hence the sign and the factor.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -angle * host::kRadToDeg, nullptr,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SceneRenderer::DrawWorldText(const WorldItem& item) {
    auto& t = static_cast<const host::TextLabel&>(*item.component);
    // The minimum is applied in logical pixels, before the letterbox scale, so the smallest text
    // grows and shrinks with the window. The camera's zoom cannot push it below that.
    const float px =
        std::max(t.FontSize() * content_.worldTextUnits * camera_->PixelsPerUnit(), kMinTextPixels) * box_.scale;
    int outline = 0;
    // A visible outline gets at least one pixel, since a small window could otherwise round it
    // away.
    if (t.Outline().a > 0.f) outline = std::max(1, static_cast<int>(std::lround(t.OutlineWidth() * box_.scale)));
    DrawText(t.Text(), px, t.GetColour(), WorldToOutput(t.Object().Position()), AlignOf(t.GetAlignment()), outline,
             t.Outline());
}

// The position is already in logical screen pixels, so the camera is left out. The object's scale
// is applied after the minimum size, so a scaled-down label may become smaller than the minimum.
void SceneRenderer::DrawScreenText(const host::TextLabel& t) {
    const host::Vec3 p = t.Object().Position();
    const float k = std::fabs(t.Object().LossyScale().y);
    const float px = std::max(t.FontSize(), kMinTextPixels) * k * box_.scale;
    int outline = 0;
    if (t.Outline().a > 0.f) outline = std::max(1, static_cast<int>(std::lround(t.OutlineWidth() * k * box_.scale)));
    DrawText(t.Text(), px, t.GetColour(), box_.ToOutput({p.x, p.y}), AlignOf(t.GetAlignment()), outline,
             t.Outline());
}

void SceneRenderer::DrawUiLabel(const host::UILabel& l) {
    if (l.Text().empty() || l.GetColour().a <= 0.f) return;
    const host::GameObject& o = l.Object();
    const host::Vec3 p = o.Position();
    const host::Vec3 scale = o.LossyScale();
    const float k = std::fabs(scale.y);
    const int align = AlignOf(l.GetAlignment());
    int px = static_cast<int>(std::lround(std::max(l.FontSize(), kMinTextPixels) * k * box_.scale));
    host::Vec2 at = box_.ToOutput({p.x, p.y});
    SDL_FRect boxRect{};
    // A box width of 0 means no box: the text keeps its size and is aligned on the object's
    // position itself.
    if (l.Box().x > 0.f) {
        const float boxW = l.Box().x * std::fabs(scale.x) * box_.scale;
        const float boxH = l.Box().y * k * box_.scale;
        boxRect = {at.x - boxW / 2, at.y - boxH / 2, boxW, boxH};
        // Fitting may shrink the text down to the scaled minimum but never enlarges it, as the
        // starting size is the upper bound.
        const int least = static_cast<int>(std::lround(kMinTextPixels * k * box_.scale));
        px = FitPixels(l.Text(), px, std::min(least, px), l.GetColour(), boxW, boxH);
        // The position is the box's centre, while DrawText wants the point the text is aligned on.
        // For left-aligned text in a box 200 wide this moves it 100 to the left; centred text
        // stays.
        at.x += static_cast<float>(align) * boxW / 2;
    }
    DrawText(l.Text(), static_cast<float>(px), l.GetColour(), at, align);
    // Asks for the size and colour just drawn, so the recorded rectangle matches the text on
    // screen. A label without a box is recorded with an empty box rectangle.
    const TextCache::Layout& drawn = text_.Get(l.Text(), px, l.GetColour());
    const float w = static_cast<float>(drawn.width), h = static_cast<float>(drawn.height);
    const float left = align < 0 ? at.x : align > 0 ? at.x - w : at.x - w / 2;
    labels_.push_back({&l, {left, at.y - h / 2, w, h}, boxRect, px, drawn.capHeight});
}

// Shrinks the text step by step until its layout fits the box, and remembers the answer. The
// result can still overflow, because the search stops at minPixels or after six tries.
int SceneRenderer::FitPixels(const std::string& text, int pixels, int minPixels, host::Colour colour, float boxW,
                             float boxH) {
    // The separator keeps a text ending in digits from running into the size that follows. Box
    // sides are rounded, so boxes that round to the same pixels share one entry.
    std::string key = text;
    key += '\x1f' + std::to_string(pixels) + ' ' + std::to_string(std::lround(boxW)) + ' ' +
           std::to_string(std::lround(boxH));
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    int px = pixels;
    // Glyph widths do not shrink quite in proportion: a step or two more.
    for (int tries = 0; tries < 6 && px > minPixels; ++tries) {
        const TextCache::Layout& layout = text_.Get(text, px, colour);
        if (static_cast<float>(layout.width) <= boxW && static_cast<float>(layout.height) <= boxH) break;
        // The tighter side decides. A layout 300 wide in a box of 150 halves the size, 30 to 15,
        // if the height allows it. The lower bound of 1 avoids dividing by zero.
        const float share = std::min(boxW / std::max(1, layout.width), boxH / std::max(1, layout.height));
        const int next = static_cast<int>(std::floor(static_cast<float>(px) * share));
        // Taking at least one pixel off guarantees progress when the share rounds back to the same
        // size.
        px = std::max(minPixels, std::min(next, px - 1));
    }
    fitted_.emplace(std::move(key), px);
    return px;
}

// The given point is the vertical centre of the whole block and the alignment point across. Lines
// are aligned one by one, so a short centred line sits in the middle under a long one.
void SceneRenderer::DrawText(const std::string& text, float pixelSize, host::Colour colour, host::Vec2 at, int align,
                             int outlinePixels, host::Colour outline) {
    if (text.empty() || colour.a <= 0.f) return;
    const TextCache::Layout& layout =
        text_.Get(text, static_cast<int>(std::lround(pixelSize)), colour, outlinePixels, outline);
    float y = at.y - static_cast<float>(layout.height) / 2;
    for (const TextCache::Line& line : layout.lines) {
        float x = align < 0 ? at.x : align > 0 ? at.x - static_cast<float>(line.width)
                                               : at.x - static_cast<float>(line.width) / 2;
        for (const TextCache::Piece& p : line.pieces) {
            // A piece without a texture draws nothing but still takes up its width, so the pieces
            // after it keep their places.
            if (!p.texture) {
                x += static_cast<float>(p.width);
                continue;
            }
            // Only the alpha is set here, as the colour already went into the layout request.
            // Setting it for each piece matters because the value stays on the cached texture.
            SDL_SetTextureAlphaMod(p.texture, Byte(p.alpha * colour.a));
            // A piece lower than its line is centred in the line's height, so mixed sizes share a
            // middle line.
            const float top = y + static_cast<float>(line.height - p.height) / 2;
            SDL_FRect dst{x + static_cast<float>(p.ink.x), top + static_cast<float>(p.ink.y),
                          static_cast<float>(p.ink.w), static_cast<float>(p.ink.h)};
            if (hideWorld_) {
                // Where the renderer puts the copy, at whole pixels; only its
                // part left bare is drawn.
                const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), p.ink.w, p.ink.h};
                SDL_Rect part;
                if (Bare(whole, part)) {
                    const SDL_Rect src{part.x - whole.x, part.y - whole.y, part.w, part.h};
                    SDL_RenderCopy(renderer_, p.texture, &src, &part);
                }
            } else {
                SDL_RenderCopyF(renderer_, p.texture, nullptr, &dst);
            }
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(line.height);
    }
    ++counts_.texts;
}

// No particle state is kept: each position is computed from the time since the burst began and a
// hash of the particle's index, so skipped frames do no harm.
void SceneRenderer::DrawParticles(const WorldItem& item) {
    auto& p = static_cast<const host::ParticleEmitter&>(*item.component);
    // The lower bound keeps the division below from failing for a lifetime of zero. The clamp on
    // the next step holds a finished burst at its end, where it is fully transparent.
    const float life = std::max(p.Lifetime(), 1e-3f);
    const float t = static_cast<float>(scene_->Time() - p.StartTime());
    const float f = std::clamp(t / life, 0.f, 1.f);
    const host::Vec3 origin = p.Object().Position();
    const float pixelsPerUnit = camera_->PixelsPerUnit() * box_.scale;
    const TextureCache::Entry& dot = textures_.Get("fx/particle");
    SDL_Texture* texture = dot.texture ? dot.texture : textures_.White();
    host::Colour c = p.GetColour();
    c.a *= 1.f - f;
    Tint(texture, c);
    // Shrinks to 40 percent of the birth size, from 0.12 to 0.048 units, but stays at least one
    // pixel wide so that it does not drop out.
    const float size = std::max(kParticleSize * (1.f - 0.6f * f) * pixelsPerUnit, 1.f);
    // The play count is part of the seed, so replaying the same emitter scatters differently,
    // while the serial sets emitters apart.
    const uint64_t seed = p.Serial() * 131u + static_cast<uint64_t>(p.PlayCount());
    for (int i = 0; i < p.ShownCount(); ++i) {
        const uint32_t h = Mix(seed, static_cast<uint32_t>(i));
        const float angle = Unit(h) * 6.2831853f;
        // The speed takes its bits from a reshuffled hash, so it does not simply follow the angle.
        // Shift and multiplication bind tighter than the exclusive or. The result lies between 0.8
        // and 2.4.
        const float speed = kParticleMinSpeed + (kParticleMaxSpeed - kParticleMinSpeed) * Unit(h >> 8 ^ h * 31u);
        // Slowing as they go: distance grows like t - t^2/2 of the lifetime.
        const float d = speed * life * (f - 0.5f * f * f);
        host::Vec2 at = WorldToOutput({origin.x + std::cos(angle) * d, origin.y + std::sin(angle) * d, 0.f});
        SDL_FRect dst{at.x - size / 2, at.y - size / 2, size, size};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
    ++counts_.particles;
}

void SceneRenderer::DrawLines(const WorldItem& item) {
    auto& l = static_cast<const host::LineRenderer&>(*item.component);
    const float pixelsPerUnit = camera_->PixelsPerUnit() * box_.scale;
    // A new kink pattern every other frame: the line crackles as it fades.
    const uint64_t seed = l.Serial() * 977u + scene_->FrameCount() / 2;
    // Builds the whole line as one batch of triangles in one colour. Both passes use the same seed
    // and restart the kink counter, so the narrow core follows exactly the kinks of the wide line
    // below it.
    auto pass = [&](host::Colour colour, float width) {
        if (colour.a <= 0.f) return;
        const float half = std::max(width * pixelsPerUnit, 1.5f) / 2.f;
        const SDL_Color c{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)};
        lineVertices_.clear();
        lineIndices_.clear();
        uint32_t n = 0;
        for (const host::LineRenderer::Segment& segment : l.Segments()) {
            const host::Vec3 a = segment.from, b = segment.to;
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // A segment this short has no usable direction, and the normal below divides by its
            // length.
            if (length < 1e-5f) continue;
            // Without jitter one straight piece is enough. With it, a segment of length 3 and a
            // kink spacing of 0.5 is cut into 6 pieces.
            const int pieces = l.Jitter() > 0.f ? std::max(1, static_cast<int>(std::lround(length / l.KinkSpacing()))) : 1;
            const float nx = -dy / length, ny = dx / length;  // across the segment, world units
            host::Vec2 prev = WorldToOutput(a);
            for (int i = 1; i <= pieces; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(pieces);
                // The ends stay on the enemies; the kinks between stray.
                const float off = i == pieces ? 0.f : (Unit(Mix(seed, n++)) * 2.f - 1.f) * l.Jitter();
                const host::Vec2 next = WorldToOutput({a.x + dx * t + nx * off, a.y + dy * t + ny * off, 0.f});
                const float px = next.x - prev.x, py = next.y - prev.y;
                const float len = std::sqrt(px * px + py * py);
                // Pieces too short on screen for a direction are left out, yet prev still moves
                // on, so the next piece starts at the right place.
                if (len > 1e-3f) {
                    const float ox = -py / len * half, oy = px / len * half;
                    const int base = static_cast<int>(lineVertices_.size());
                    for (const auto& [x, y] : {std::pair{prev.x + ox, prev.y + oy}, std::pair{prev.x - ox, prev.y - oy},
                                              std::pair{next.x + ox, next.y + oy}, std::pair{next.x - ox, next.y - oy}})
                        lineVertices_.push_back({{x, y}, c, {0.f, 0.f}});
                    // Two triangles, 0 1 2 and 2 1 3, share the edge across the piece. The base
                    // offset points them at the four corners just added.
                    for (int k : {0, 1, 2, 2, 1, 3}) lineIndices_.push_back(base + k);
                }
                prev = next;
            }
        }
        if (lineIndices_.empty()) return;
        // Geometry without a texture uses the renderer's draw blend mode, so it must be set here
        // for the line to fade through its alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, lineVertices_.data(), static_cast<int>(lineVertices_.size()),
                           lineIndices_.data(), static_cast<int>(lineIndices_.size()));
    };
    // The wide line goes first so that the core, at 35 percent of its width, lies on top.
    pass(l.GetColour(), l.Width());
    pass(l.CoreColour(), l.Width() * 0.35f);
    ++counts_.sprites;
}

// Paints from back to front: guides, bars, the area under the line and the line itself. Corners
// are converted to output pixels first, and widths are applied after that, so they do not depend
// on the chart's horizontal scale.
void SceneRenderer::DrawChart(const host::ChartRenderer& chart) {
    const host::GameObject& o = chart.Object();
    const host::Vec3 p = o.Position();
    const host::Vec3 s = o.LossyScale();
    const float kx = std::fabs(s.x), ky = std::fabs(s.y);
    // The chart's own pixels (from the box's centre, y up) to the output's.
    auto out = [&](host::Vec2 local) { return box_.ToOutput({p.x + local.x * kx, p.y + local.y * ky}); };
    auto colourOf = [](host::Colour c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; };
    auto fill = [&](host::Vec2 a, host::Vec2 b, host::Colour c) {  // output corners, any order
        if (c.a <= 0.f) return;
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        const SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_RenderFillRectF(renderer_, &r);
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const float half = chart.Size().x / 2;
    // Rounded to whole pixels and at least one, so guides keep an even thickness at any window
    // size.
    const float hairline = std::max(1.f, std::round(box_.scale * ky));
    for (float y : chart.Guides()) {
        const host::Vec2 a = out({-half, y}), b = out({half, y});
        fill({a.x, a.y - hairline / 2}, {b.x, b.y + hairline / 2}, chart.GuideColour());
    }
    for (const host::ScreenRect& bar : chart.Bars()) fill(out({bar.left, bar.top}), out({bar.right, bar.bottom}), chart.GetColour());
    const auto& line = chart.Polyline();
    // A chart with bars alone ends here, before the vertex buffers it shares with DrawLines are
    // touched.
    if (line.empty()) return;
    lineVertices_.clear();
    lineIndices_.clear();
    // The corners go in as two opposite edges, a to b and c to d. Passing them around the outline
    // instead would cross the triangles.
    auto quad = [&](host::Vec2 a, host::Vec2 b, host::Vec2 c, host::Vec2 d, SDL_Color colour) {
        const int base = static_cast<int>(lineVertices_.size());
        for (host::Vec2 v : {a, b, c, d}) lineVertices_.push_back({{v.x, v.y}, colour, {0.f, 0.f}});
        for (int k : {0, 1, 2, 2, 1, 3}) lineIndices_.push_back(base + k);
    };
    // The area under the line, down to the baseline, as one strip per segment.
    const float baseline = -chart.Size().y / 2;
    if (chart.FillColour().a > 0.f)
        for (size_t i = 1; i < line.size(); ++i)
            quad(out(line[i - 1]), out(line[i]), out({line[i - 1].x, baseline}), out({line[i].x, baseline}),
                 colourOf(chart.FillColour()));
    const float halfWidth = std::max(chart.LineWidth() * box_.scale * ky, 1.5f) / 2;
    const SDL_Color c = colourOf(chart.GetColour());
    for (size_t i = 0; i < line.size(); ++i) {
        const host::Vec2 b = out(line[i]);
        // A square at every point closes the corners of steps.
        quad({b.x - halfWidth, b.y - halfWidth}, {b.x + halfWidth, b.y - halfWidth}, {b.x - halfWidth, b.y + halfWidth},
             {b.x + halfWidth, b.y + halfWidth}, c);
        if (i == 0) continue;
        const host::Vec2 a = out(line[i - 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Points that coincide on screen have no direction to widen along; the square already
        // drawn at the point covers them.
        if (length < 1e-3f) continue;
        const float ox = -dy / length * halfWidth, oy = dx / length * halfWidth;
        quad({a.x + ox, a.y + oy}, {a.x - ox, a.y - oy}, {b.x + ox, b.y + oy}, {b.x - ox, b.y - oy}, c);
    }
    // The area and the line go out in one call, in the order they were added, so the line lies
    // over its fill.
    SDL_RenderGeometry(renderer_, nullptr, lineVertices_.data(), static_cast<int>(lineVertices_.size()),
                       lineIndices_.data(), static_cast<int>(lineIndices_.size()));
}

// Gives the size in logical pixels. An authored scale is the size itself, not a factor on the art:
// a scale of 200 by 30 means 200 by 30 pixels whatever the texture measures.
void SceneRenderer::ImageSize(const host::GameObject& object, const std::string& sprite, float& w, float& h) {
    host::Vec3 s = object.LossyScale();
    if (!IsUnitScale(s)) {
        w = std::fabs(s.x);
        h = std::fabs(s.y);
        return;
    }
    const TextureCache::Entry& tex = textures_.Get(sprite);
    w = tex.texture ? static_cast<float>(tex.width) : kPlaceholderSize;
    h = tex.texture ? static_cast<float>(tex.height) : kPlaceholderSize;
}

SDL_Rect SceneRenderer::OutputRect(const host::ScreenRect& r) const {
    const host::Vec2 tl = box_.ToOutput({r.left, r.top});
    const host::Vec2 br = box_.ToOutput({r.right, r.bottom});
    return {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
            static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
}

// Tells whether an image will paint one opaque rectangle of a single colour, and which.
// HideCovered and DrawImage both ask here, so the area counted as cover is the area painted.
bool SceneRenderer::SolidOf(const UiItem& item, SolidImage& out) {
    if (!pixelRenderer_ || item.widget != Widget::Image) return false;
    auto& img = static_cast<const host::UIImage&>(*item.component);
    const host::Colour colour = img.GetColour();
    if (colour.a < 1.f) return false;
    const float fill = std::clamp(item.fill * img.FillAmount(), 0.f, 1.f);
    if (fill <= 0.f) return false;
    const TextureCache::Entry& tex = textures_.Get(img.Sprite());
    // An image without a texture is drawn as a plain fill, so it qualifies as well; a texture that
    // is not solid may let the world show through.
    if (tex.texture && !tex.solid) return false;
    float w = 0, h = 0;
    ImageSize(img.Object(), img.Sprite(), w, h);
    const host::Vec3 p = img.Object().Position();
    // Filled from the left, as bars grow.
    const host::Vec2 topLeft = box_.ToOutput({p.x - w / 2, p.y + h / 2});
    out.rect = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                static_cast<int>(std::lround(w * fill * box_.scale)), static_cast<int>(std::lround(h * box_.scale))};
    // Packs the colour as 0xRRGGBB: components 255, 128 and 0 give 0xFF8000.
    out.rgb = Uint32{Byte(colour.r)} << 16 | Uint32{Byte(colour.g)} << 8 | Byte(colour.b);
    return out.rect.w > 0 && out.rect.h > 0;
}

// Builds the cover for the world pass and marks images that need no drawing. Widgets are all
// painted after the world, so an opaque one hides any world item beneath it.
void SceneRenderer::HideCovered() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The cover belongs to one frame and takes the current output size, which changes with the
    // window.
    cover_.Reset(w, h);
    // From the top down: an image is hidden by what is drawn after it, and
    // paints only within its clip (the field, or a scrolled panel's view).
    for (auto it = ui_.rbegin(); it != ui_.rend(); ++it) {
        SolidImage solid;
        if (!SolidOf(*it, solid)) continue;
        SDL_Rect painted = solid.rect;
        if (it->clip) {
            const SDL_Rect clip = OutputRect(*it->clip);
            if (!SDL_IntersectRect(&solid.rect, &clip, &painted)) painted = {0, 0, 0, 0};
        }
        // A covered image would add no new area, so it is marked and not added. Going top down
        // matters: in the other order an image would be hidden by what lies beneath it.
        if (cover_.Covers(painted))
            it->hidden = true;
        else
            cover_.Add(painted);
    }
}

// Tells whether any of r needs drawing and puts that portion in part. With hiding off, part is the
// whole of r. A false answer is counted as hidden, and the caller must then skip its draw.
bool SceneRenderer::Bare(const SDL_Rect& r, SDL_Rect& part) {
    part = r;
    if (!hideWorld_) return true;
    SDL_Rect within;
    if (SDL_IntersectRect(&r, &worldClip_, &within) && cover_.Uncovered(within, part)) return true;
    ++counts_.hidden;
    return false;
}

// Tries the cheapest way first: a ready texture for opaque single colours, a plain fill, a
// ready-scaled copy, and at last a scaling copy by SDL.
void SceneRenderer::DrawImage(const UiItem& item) {
    auto& img = static_cast<const host::UIImage&>(*item.component);
    host::Colour colour = img.GetColour();
    if (colour.a <= 0.f) return;
    const float fill = std::clamp(item.fill * img.FillAmount(), 0.f, 1.f);
    if (fill <= 0.f) return;
    if (SolidImage solid; SolidOf(item, solid)) {
        // If no such texture is to be had, the code goes on to the plain fill below, which paints
        // the same colour.
        if (SDL_Texture* texture = textures_.Solid(solid.rect.w, solid.rect.h, solid.rgb)) {
            SDL_RenderCopy(renderer_, texture, nullptr, &solid.rect);
            return;
        }
    }
    float w = 0, h = 0;
    ImageSize(img.Object(), img.Sprite(), w, h);
    host::Vec3 p = img.Object().Position();
    // Filled from the left, as bars grow.
    host::Vec2 topLeft = box_.ToOutput({p.x - w / 2, p.y + h / 2});
    const TextureCache::Entry& tex = textures_.Get(img.Sprite());
    SDL_FRect dst{topLeft.x, topLeft.y, w * fill * box_.scale, h * box_.scale};
    if (!tex.texture || tex.solid) {
        // Bars and panels: a filled rectangle, no texture lookups per pixel.
        SDL_SetRenderDrawColor(renderer_, Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a));
        // An opaque fill needs no blending, which a pixel renderer does far faster.
        if (colour.a >= 1.f) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        // Translucent fills do not set a blend mode themselves, so it has to be put back after an
        // opaque one or the next of them would be drawn opaque.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Texture* texture = tex.texture;
    // The scaled copy shows the whole image, so it serves only a full fill; a partly filled one
    // needs its source cropped.
    if (pixelRenderer_ && fill >= 1.f) {
        const int iw = static_cast<int>(std::lround(dst.w)), ih = static_cast<int>(std::lround(dst.h));
        const TextureCache::ScaledCopy copy = textures_.Scaled(img.Sprite(), iw, ih, false);
        if (copy.texture) {
            SDL_Rect r{static_cast<int>(std::lround(dst.x)) + copy.part.x, static_cast<int>(std::lround(dst.y)) + copy.part.y,
                       copy.part.w, copy.part.h};
            Tint(copy.texture, colour);
            SDL_RenderCopy(renderer_, copy.texture, nullptr, &r);
            return;
        }
    }
    Tint(texture, colour);
    if (tex.texture && fill < 1.f) {
        // The source is cropped by the same share as the destination, so the art is cut off and
        // not squeezed: at a fill of 0.25, 50 of 200 columns are shown. At least one column is
        // kept, as a tiny fill could round to none.
        SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tex.width * fill))), tex.height};
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
}

}  // namespace platform
