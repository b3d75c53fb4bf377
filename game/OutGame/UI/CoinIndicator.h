/*
 * Shows the coin balance through a label it refers to. Nothing is polled: the text is rewritten
 * when Init or UpdateCoinText runs.
 */
#pragma once
// The coin counter.
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class CoinIndicator : public host::ComponentOf<CoinIndicator> {
public:
    static constexpr std::string_view kTypeName = "CoinIndicator";

    void Init();
    void UpdateCoinText();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    host::Ref<host::UILabel> coinText;
};

}  // namespace Game::OutGame::UI
