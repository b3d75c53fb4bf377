#pragma once
// The sound switch of the settings panel: all audio on or paused.
#include <string>

#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"

namespace Game::OutGame::UI {

class SoundButton : public host::ComponentOf<SoundButton> {
public:
    static constexpr std::string_view kTypeName = "SoundButton";

    void Init();
    void SetSprite(bool soundOn);
    // The switch reaches the save files with the next save.
    void ToggleSound();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(button);
        v(buttonImage);
    }

private:
    host::Ref<host::UIButton> button;
    host::Ref<host::UIImage> buttonImage;
    std::string soundOnSprite;
    std::string soundOffSprite;
};

}  // namespace Game::OutGame::UI
