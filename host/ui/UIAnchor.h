#pragma once
// Places its object in a region of the screen (see ScreenLayout) whatever
// the window's shape: at a point given as fractions of the region (0, 0 the
// bottom-left corner, 1, 1 the top-right), moved by an offset, and scaled by
// the region's scale (the UI scale, or its strip's). With a size, the scale
// is held to what the region has room for. A panel may name a region beside
// the column, which it takes when the stage is wider than tall and it fits
// there; otherwise it stays in its own region. A stretched object covers its
// region whole: its scale becomes the region's size (a backdrop's image).
//
// A scrolling object (a panel of rows), at an interface size above 100 %,
// is held only to its region's width, so its text grows as asked: when it
// is then taller than the region, it stands with its top at the
// region's top, is drawn and pressed only within the region (its clip), and
// moves up by its scroll offset, from 0 to how much it overflows. Asked
// larger than 100 %, any panel goes beside the column only when it keeps
// there the size it has in its own region.
#include <optional>

#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/ui/ScreenLayout.h"

namespace host {

class UIAnchor : public ComponentOf<UIAnchor> {
public:
    static constexpr std::string_view kTypeName = "UIAnchor";

    struct Placement {
        ScreenLayout::Region region = ScreenLayout::Region::Column;
        Vec2 anchor{0.5f, 0.5f};
        Vec2 offset{};  // logical pixels at scale 1
    };

    void SetPlacement(Placement own) { own_ = own; }
    void SetBeside(Placement beside) {
        beside_ = beside;
        hasBeside_ = true;
    }
    void SetSize(Vec2 size) { size_ = size; }
    void SetScaled(bool scaled) { scaled_ = scaled; }
    void SetStretch(bool stretch) { stretch_ = stretch; }
    void SetScrolling(bool scrolling) { scrolling_ = scrolling; }
    bool Scrolling() const { return scrolling_; }

    // Moves and scales the object for the layout as it is now.
    void Place(const ScreenLayout& layout);
    // Whether the last placement put the object beside the column.
    bool Beside() const { return placedBeside_; }
    // The scale the last placement gave.
    float PlacedScale() const { return placedScale_; }

    // Logical pixels the object stands moved up by, and the most it can be.
    float ScrollOffset() const { return scroll_; }
    float ScrollRange() const { return overflow_; }
    // Moves by `pixels` (up positive), held within the range, and places the
    // object again; false when it did not move.
    bool ScrollBy(float pixels);
    // A step of the wheel or an arrow key, and of a page key, at the placed scale.
    float RowStep() const { return kRowHeight * placedScale_; }
    float PageStep() const;
    // Where the object and what it holds can be seen and pressed; nothing
    // when it fits its region.
    std::optional<ScreenRect> Clip() const;

    static constexpr float kRowHeight = 48.f;

    void LoadFields(FieldReader& in) override;

protected:
    void Awake() override;
    void Start() override;

private:
    float ScaleIn(const ScreenLayout& layout, ScreenLayout::Region region) const;

    Placement own_;
    Placement beside_;
    bool hasBeside_ = false;
    Vec2 size_{};
    bool scaled_ = true;
    bool stretch_ = false;
    bool scrolling_ = false;
    float scroll_ = 0.f;
    float overflow_ = 0.f;
    ScreenRect clip_{};
    // The object's own scale before the first placement, which multiplies it.
    Vec3 authoredScale_{1.f, 1.f, 1.f};
    bool haveAuthoredScale_ = false;
    bool placedBeside_ = false;
    float placedScale_ = 1.f;
};

}  // namespace host
