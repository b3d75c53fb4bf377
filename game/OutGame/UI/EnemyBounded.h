#pragma once
// The count of enemies at the defence line, out of the limit that loses the wave.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class EnemyBounded : public host::ComponentOf<EnemyBounded> {
public:
    static constexpr std::string_view kTypeName = "EnemyBounded";

    void Init();
    void UpdateText();
    // The defence line's count; 0 before the in-game side exists.
    int count() const;
    // The label text for `n` enemies at the line.
    // The count's crimson.
    static constexpr std::string_view kCountColour = "#C41E3A";
    static std::string CountText(int n);
    // The same in another colour (the colour-blind palette's), "#rrggbb".
    static std::string CountText(int n, std::string_view colour);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    host::Ref<host::UILabel> text;
};

}  // namespace Game::OutGame::UI
