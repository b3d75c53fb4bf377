#pragma once
// Every perk effect, registered once. The component registry, the perk
// manager's scene fields and its lookups all walk this list, so a new perk is
// its effect class, its row here (with its name in Data::PerkNames) and its
// content: the perk table's row, the effect's texts and the manager's field
// in the scene.
#include <cstddef>
#include <span>
#include <string_view>

#include "game/Data/Enums.h"
#include "game/Data/PerkNames.h"
#include "host/content/FieldReader.h"
#include "host/scene/ComponentRegistry.h"
#include "host/scene/Ref.h"

namespace Game::Ingame::Perk {

class PerkBase;

struct PerkKind {
    Data::PerkType type{};
    // The effect's component type; also the perk manager's field that names
    // the object carrying it.
    std::string_view name;
    void (*registerEffect)(host::ComponentRegistry&) = nullptr;
    bool (*readEffect)(host::FieldReader&, std::string_view key, host::Ref<PerkBase>& out) = nullptr;
};

template <class Effect>
constexpr PerkKind PerkKindOf(Data::PerkType type) {
    return {type, Effect::kTypeName, [](host::ComponentRegistry& r) { r.Register<Effect>(); },
            [](host::FieldReader& in, std::string_view key, host::Ref<PerkBase>& out) {
                return in.ComponentAs<Effect>(key, out, host::Need::Required);
            }};
}

class PerkRegistry {
public:
    // In registration order, which is the order of the perk manager's fields.
    static std::span<const PerkKind> All();
    // The position of the perk in All(), or All().size().
    static std::size_t IndexOf(Data::PerkType type);

    // Adds a perk, with its name, for as long as the guard lives; tests
    // register one through it to show that the registration is all a perk
    // needs. Not for the game: the list is otherwise fixed before anything reads it.
    class ScopedAddition {
    public:
        explicit ScopedAddition(PerkKind kind);
        ~ScopedAddition();
        ScopedAddition(const ScopedAddition&) = delete;
        ScopedAddition& operator=(const ScopedAddition&) = delete;

    private:
        Data::PerkType type;
        Data::PerkNames::ScopedAddition name;
    };
};

}  // namespace Game::Ingame::Perk
