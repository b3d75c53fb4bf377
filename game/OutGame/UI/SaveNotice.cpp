/*
 * Shows a banner while saving fails, or a blocking one that other code asks for through Show.
 * Update compares the save manager's state with what is displayed and touches the widgets only on
 * a change, while Show sets held, which stops that polling. Both end in Set, which shortens the
 * texts to fit and switches banner and backdrop. Of finds the notice in a scene.
 */
#include "game/OutGame/UI/SaveNotice.h"

#include <functional>

#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

namespace {

// Searches depth first, the object itself before its children, and returns the first notice met.
SaveNotice* FindIn(host::GameObject& o) {
    if (auto* notice = o.GetComponent<SaveNotice>()) return notice;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (host::GameObject* c = o.Child(i))
            if (SaveNotice* found = FindIn(*c)) return found;
    return nullptr;
}

void SetText(host::Ref<host::UILabel>& label, const std::string& text) {
    if (host::UILabel* l = label.Get()) l->SetText(text);
}

}  // namespace

SaveNotice* SaveNotice::Of(const host::Scene& scene) {
    SaveNotice* found = nullptr;
    scene.ForEachRoot([&](host::GameObject& root) {
        // The walk over the roots goes on after a hit, so this check keeps the first one found.
        if (!found) found = FindIn(root);
    });
    return found;
}

std::string SaveNotice::ShortReason(const std::string& message) {
    // The messages of the file system read "... '<path>': <reason> (<step>)"
    // or "...: <reason>; <more>"; the reason is what the player can act on.
    std::string reason = message;
    // The last "': " is taken, so a path that itself contains these characters does not cut the
    // reason short. "cannot write 'a.sav': disk full (rename)" becomes "disk full (rename)" here
    // and "disk full" after the loop.
    if (size_t at = reason.rfind("': "); at != std::string::npos) reason = reason.substr(at + 3);
    for (const char* end : {" (", "; "})
        if (size_t at = reason.find(end); at != std::string::npos) reason.resize(at);
    // If the cuts leave nothing, the player gets the whole message rather than a blank line.
    return reason.empty() ? message : reason;
}

// Cuts the middle out and keeps about twice as much of the end as of the start, since a path's end
// names the file. With max 20, the head is 17 / 3 = 5 and the tail 12, which with the gap makes 20
// again. A max below 8 leaves the text whole.
std::string SaveNotice::Fit(const std::string& text, size_t max) {
    if (text.size() <= max || max < 8) return text;
    const std::string gap = "...";
    const size_t head = (max - gap.size()) / 3, tail = max - gap.size() - head;
    return text.substr(0, head) + gap + text.substr(text.size() - tail);
}

bool SaveNotice::Shown() const {
    const host::GameObject* b = banner.Get();
    return b && b->ActiveSelf();
}

void SaveNotice::Set(bool on, bool blocking, const std::string& headline, const std::string& reason,
                     const std::string& where) {
    // When switched off, the labels keep their old texts, hidden with the banner.
    if (on) {
        SetText(title, Fit(headline));
        SetText(detail, Fit(reason));
        SetText(place, Fit(where));
    }
    if (host::GameObject* b = banner.Get()) b->SetActive(on);
    if (host::GameObject* d = backdrop.Get()) d->SetActive(on && blocking);
}

void SaveNotice::Show(const std::string& headline, const std::string& reason, const std::string& where) {
    // Without this, the next Update would find no matching save failure and hide or overwrite the
    // message.
    held = true;
    Set(true, true, headline, reason, where);
}

void SaveNotice::Update(float) {
    if (held) return;
    auto* root = Util::GetReference::OutGameManager();
    const Save::SaveManager* saves = root ? root->SaveManager() : nullptr;
    const bool failing = saves && saves->SavesFailing();
    const std::string failure = failing ? saves->SaveFailure() : std::string();
    // The text is compared as well, so a failure whose cause changes while the banner is up is
    // shown anew.
    if (failing == Shown() && failure == shownFailure) return;
    shownFailure = failure;
    Set(failing, false, failingTitle, ShortReason(failure), failing ? saves->SavePath() : std::string());
}

void SaveNotice::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Object("banner", banner, Need::Required);
    // The backdrop and the place label may be absent from the content; Set skips whichever is
    // missing.
    in.Object("backdrop", backdrop);
    in.Component("title", title, Need::Required);
    in.Component("detail", detail, Need::Required);
    in.Component("place", place);
    in.String("failingTitle", failingTitle, Need::Required);
    in.String("inUseTitle", inUseTitle, Need::Required);
    if (failingTitle.empty()) in.Error("failingTitle", "must not be empty");
    if (inUseTitle.empty()) in.Error("inUseTitle", "must not be empty");
}

void SaveNotice::VisitRefs(host::RefVisitor& v) {
    v(banner);
    v(backdrop);
    v(title);
    v(detail);
    v(place);
}

}  // namespace Game::OutGame::UI
