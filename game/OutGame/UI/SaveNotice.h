#pragma once
// The banner that tells the player their progress is not being saved: shown
// while saves fail, with the reason and the folder, gone once a save lands
// again. It also carries the message of a game that cannot start because
// another game holds its data folder (Show), over a backdrop that hides the
// game behind it.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace host {
class Scene;
}

namespace Game::OutGame::UI {

class SaveNotice : public host::ComponentOf<SaveNotice> {
public:
    static constexpr std::string_view kTypeName = "SaveNotice";
    // The longest line a label of the notice is given; a longer text loses its middle.
    static constexpr size_t kMaxLine = 64;

    SaveNotice() { WantsStep(); }

    // Shows the notice over its backdrop with these lines, whatever the saves
    // do, until the game ends: for a message that stops the game.
    void Show(const std::string& headline, const std::string& reason, const std::string& where);
    bool Shown() const;
    // The headline authored for a folder in use, for Show.
    const std::string& InUseTitle() const { return inUseTitle; }

    // The reason in a failure message ("Read-only file system"), for the banner.
    static std::string ShortReason(const std::string& message);
    // At most `max` characters, the middle left out.
    static std::string Fit(const std::string& text, size_t max = kMaxLine);
    // The notice of a scene, or null when it has none.
    static SaveNotice* Of(const host::Scene& scene);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    // Follows the saves: the banner is up exactly while they fail.
    void Update(float dt) override;

private:
    void Set(bool on, bool blocking, const std::string& headline, const std::string& reason,
             const std::string& where);

    host::ObjectRef banner;    // shown with the notice
    host::ObjectRef backdrop;  // shown with a message that stops the game
    host::Ref<host::UILabel> title;
    host::Ref<host::UILabel> detail;
    host::Ref<host::UILabel> place;
    std::string failingTitle;
    std::string inUseTitle;
    bool held = false;  // Show was called: the saves no longer decide
    std::string shownFailure;
};

}  // namespace Game::OutGame::UI
