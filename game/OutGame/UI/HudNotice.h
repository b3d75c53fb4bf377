#pragma once
// A piece of the display shown for a moment: a banner, a pop-up, a price
// that floats off, a flash. Shown, it lasts its life in real time (fast mode
// does not shorten it), may pop in, rise, and fade over its last part; then
// it hides again, or goes for good when it was made for one showing.
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class HudNotice : public host::ComponentOf<HudNotice> {
public:
    static constexpr std::string_view kTypeName = "HudNotice";
    // How long a pop-in takes, from its authored size back to its own.
    static constexpr float kPopSeconds = 0.18f;

    HudNotice() { WantsStep(); }
    HudNotice(const HudNotice& o);

    // Shows the notice from the start of its life, where it was placed;
    // showing it again while it is shown starts it over.
    void Show();
    // Shows it from the start of its life at `localPosition`, shown or not.
    void ShowAt(host::Vec3 localPosition);
    bool Showing() const { return showing; }
    float LifeTime() const { return lifeTime; }
    float Rise() const { return rise; }
    float TimeLeft() const { return showing ? lifeTime - time : 0.f; }

    void LoadFields(host::FieldReader& in) override;

protected:
    void Update(float dt) override;

private:
    // The widgets under the notice and their authored colours, faded from.
    void TakeColours();
    void SetStrength(float share);
    void End();

    float lifeTime = 1.f;
    float fadeTime = 0.f;
    float rise = 0.f;      // screen units a second, upwards
    float pop = 1.f;       // the size it pops in at, times its own
    bool destroyAtEnd = false;

    bool showing = false;
    float time = 0.f;
    host::Vec3 placed{};
    host::Vec3 ownScale{1.f, 1.f, 1.f};
    bool haveColours = false;
    std::vector<std::pair<host::Ref<host::UIImage>, host::Colour>> images;
    std::vector<std::pair<host::Ref<host::UILabel>, host::Colour>> labels;
};

}  // namespace Game::OutGame::UI
