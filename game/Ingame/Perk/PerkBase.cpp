/*
 * Shared ground for the perk classes: it loads the level texts, looks up the perk's variable and
 * level through the global managers, and fills the texts in. Values are not cached here, so a
 * level change shows at the next call. Subclasses supply Type(), which keys every lookup.
 */
#include "game/Ingame/Perk/PerkBase.h"

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

namespace {

void ReplaceAll(std::string& text, std::string_view mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contained the mark could not
    // loop forever. With "15" put in at index 0, it goes on from index 2.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

bool Has(const std::string& text, std::string_view mark) { return text.find(mark) != std::string::npos; }

}  // namespace

void PerkBase::LoadFields(host::FieldReader& in) {
    using host::Need;
    if (in.String("upgradeText", upgradeText, Need::Required)) {
        if (!Has(upgradeText, kCurrentMark) || !Has(upgradeText, kNextMark))
            in.Error("upgradeText", "must show the current value {0} and the next value {1}");
    }
    if (in.String("maxText", maxText, Need::Required)) {
        if (!Has(maxText, kCurrentMark)) in.Error("maxText", "must show the current value {0}");
        if (Has(maxText, kNextMark)) in.Error("maxText", "has no next value {1} to show at the last level");
    }
}

int PerkBase::CurrentVariable() const {
    const DataManager* data = GetReference::DataManager();
    // Without a data manager the variable reads as 0.
    return data ? data->FindCurrentPerkVariableOf(Type()) : 0;
}

bool PerkBase::IsHeld() const {
    const auto* vars = GetReference::OutGameVariables();
    return vars && vars->FindLevelOfPerk(Type()) > 0;
}

std::string PerkBase::DescribeLevel(int level, std::string (*show)(int variable)) const {
    const DataManager* data = GetReference::DataManager();
    if (!data) return {};
    const int a = data->FindCurrentPerkVariableOf(Type(), level);
    const int b = data->FindCurrentPerkVariableOf(Type(), level + 1);
    // A next value of -1 means there is no further level, so the text without a next mark is used
    // and show() never sees the -1.
    std::string text = b == -1 ? maxText : upgradeText;
    ReplaceAll(text, kCurrentMark, show(a));
    if (b != -1) ReplaceAll(text, kNextMark, show(b));
    return text;
}

std::string PerkBase::ShowPlain(int variable) { return std::to_string(variable); }

bool PerkBase::FirstListenOn(const void* eventHub) {
    // A null hub is refused without being stored, so a real hub arriving later still gets its
    // true.
    if (!eventHub || eventHub == listenedHub) return false;
    listenedHub = eventHub;
    return true;
}

}  // namespace Game::Ingame::Perk
