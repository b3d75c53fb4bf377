#pragma once
// The gem counter.
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class GemIndicator : public host::ComponentOf<GemIndicator> {
public:
    static constexpr std::string_view kTypeName = "GemIndicator";

    void Init();
    // Named like the coin counter's: both answer the same kind of event.
    void UpdateCoinText();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    host::Ref<host::UILabel> gemText;
};

}  // namespace Game::OutGame::UI
