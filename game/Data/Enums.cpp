/*
 * Turns enumeration values into their member names and back by searching one name/value table per
 * enumeration. Two templates do the searching, and a macro wraps them in the same four overloads
 * for each enumeration. Perk and stat names come from PerkNames and StatRegistry, whose lists are
 * fetched again on each call, so an entry added there is seen by the next lookup. The other tables
 * are constants in this file.
 */
#include "game/Data/Enums.h"

#include <string>

#include "game/Data/PerkNames.h"
#include "game/Data/StatRegistry.h"

namespace Game::Data {
namespace {

template <class E>
using Entries = std::span<const EnumEntry<E>>;

constexpr EnumEntry<GunType> kGunTypes[] = {
    {"None", GunType::None}, {"Pistol", GunType::Pistol}, {"ShotGun", GunType::ShotGun}};

constexpr EnumEntry<BulletType> kBulletTypes[] = {{"None", BulletType::None}, {"Pistol", BulletType::Pistol}};

// Rows follow the ascending value order that EnumEntries promises. An enemy left out would still
// compile, but TryParse would refuse its name and NameOf would give its number.
constexpr EnumEntry<EnemyType> kEnemyTypes[] = {
    {"None", EnemyType::None},     {"Enemy1", EnemyType::Enemy1}, {"Enemy2", EnemyType::Enemy2},
    {"Enemy3", EnemyType::Enemy3}, {"Enemy4", EnemyType::Enemy4}, {"Enemy5", EnemyType::Enemy5},
    {"Boss1", EnemyType::Boss1},   {"Boss2", EnemyType::Boss2},   {"Boss3", EnemyType::Boss3},
    {"Boss4", EnemyType::Boss4},   {"Boss5", EnemyType::Boss5},   {"Boss6", EnemyType::Boss6},
    {"Boss7", EnemyType::Boss7},   {"Boss8", EnemyType::Boss8},   {"Boss9", EnemyType::Boss9},
    {"Boss10", EnemyType::Boss10},
};

constexpr EnumEntry<DamageType> kDamageTypes[] = {
    {"None", DamageType::None},         {"Critical", DamageType::Critical},         {"Dot", DamageType::Dot},
    {"Electric", DamageType::Electric}, {"InstantDeath", DamageType::InstantDeath},
};

constexpr EnumEntry<SoundType> kSoundTypes[] = {
    {"None", SoundType::None},
    {"Bg", SoundType::Bg},
    {"ButtonClick", SoundType::ButtonClick},
    {"UpgradeStat", SoundType::UpgradeStat},
    {"UpgadePerk", SoundType::UpgadePerk},
    {"ShotgunFire", SoundType::ShotgunFire},
    {"Reload", SoundType::Reload},
    {"ShellFall", SoundType::ShellFall},
    {"Damage", SoundType::Damage},
    {"CriticalDamage", SoundType::CriticalDamage},
    {"Electric", SoundType::Electric},
    {"InstantDeath", SoundType::InstantDeath},
    {"GameOver", SoundType::GameOver},
    {"StageClear", SoundType::StageClear},
    {"Smoke", SoundType::Smoke},
    {"WaveLost", SoundType::WaveLost},
    {"EnemyEat", SoundType::EnemyEat},
    {"Enemy1Dead", SoundType::Enemy1Dead},
    {"Enemy2Dead", SoundType::Enemy2Dead},
    {"Enemy3Dead", SoundType::Enemy3Dead},
    {"Enemy4Dead", SoundType::Enemy4Dead},
    {"Enemy5Dead", SoundType::Enemy5Dead},
};

// The first entry with the value wins. A miss falls through to the number, so BulletType 7 comes
// out as "7".
template <class E>
std::string NameIn(Entries<E> entries, E value) {
    for (const auto& e : entries)
        if (e.value == value) return std::string(e.name);
    return std::to_string(static_cast<std::int32_t>(value));
}

// Only names match, not the decimal text NameIn gives for a stray value: "7" is refused. `out` is
// written just on a match, which lets a caller keep its default.
template <class E>
bool ParseIn(Entries<E> entries, std::string_view name, E& out) {
    for (const auto& e : entries)
        if (e.name == name) {
            out = e.value;
            return true;
        }
    return false;
}

}  // namespace

// `table` is pasted into each body, so a call such as PerkNames::Entries() runs on each use. Enum
// is passed to the templates explicitly because an array would not deduce the span parameter.
#define IDLE_DATA_ENUM_HELPERS(Enum, table)              \
    std::span<const EnumEntry<Enum>> EnumEntries(Enum) { \
        return table;                                    \
    }                                                    \
    std::string_view EnumTypeName(Enum) {                \
        return #Enum;                                    \
    }                                                    \
    std::string NameOf(Enum value) {                     \
        return NameIn<Enum>(table, value);               \
    }                                                    \
    bool TryParse(std::string_view name, Enum& out) {    \
        return ParseIn<Enum>(table, name, out);          \
    }

IDLE_DATA_ENUM_HELPERS(GunType, kGunTypes)
IDLE_DATA_ENUM_HELPERS(BulletType, kBulletTypes)
IDLE_DATA_ENUM_HELPERS(EnemyType, kEnemyTypes)
IDLE_DATA_ENUM_HELPERS(PerkType, PerkNames::Entries())
// Stats are named by their registration.
IDLE_DATA_ENUM_HELPERS(StatType, StatRegistry::Entries())
IDLE_DATA_ENUM_HELPERS(DamageType, kDamageTypes)
IDLE_DATA_ENUM_HELPERS(SoundType, kSoundTypes)

#undef IDLE_DATA_ENUM_HELPERS

}  // namespace Game::Data
