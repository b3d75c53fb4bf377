#pragma once
// The shared enumerations of the balance data and the sound table, with the
// name <-> value helpers that content parsing and the debug log use. Every
// number is fixed: perk numbers are saved and sound numbers are computed from
// enemy numbers, so nothing here may be renumbered.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Game::Data {

enum class GunType : std::int32_t { None = 0, Pistol = 1, ShotGun = 2 };

enum class BulletType : std::int32_t { None = 0, Pistol = 1 };

enum class EnemyType : std::int32_t {
    None = 0,
    Enemy1 = 1,
    Enemy2 = 2,
    Enemy3 = 3,
    Enemy4 = 4,
    Enemy5 = 5,
    Boss1 = 6,
    Boss2 = 7,
    Boss3 = 8,
    Boss4 = 9,
    Boss5 = 10,
    Boss6 = 11,
    Boss7 = 12,
    Boss8 = 13,
    Boss9 = 14,
    Boss10 = 15,
};

enum class PerkType : std::int32_t {
    None = 0,
    MutipleBullet = 101,
    Penetrate = 102,
    KnockBack = 103,
    Dobitan = 104,
    Electric = 105,
    Stun = 106,
    DotDamage = 107,
    InstantDeath = 108,
};

// There is deliberately no member for 0, 1 or 4.
enum class StatType : std::int32_t {
    AttackLevel = 2,
    RangeLevel = 3,
    FireDelayLevel = 5,
    CriticalChanceLevel = 6,
    CriticalDamageLevel = 7,
};

enum class DamageType : std::int32_t { None = 0, Critical = 1, Dot = 2, Electric = 3, InstantDeath = 4 };

enum class SoundType : std::int32_t {
    None = 0,
    Bg = 1,
    ButtonClick = 2,
    UpgradeStat = 4,
    UpgadePerk = 5,
    ShotgunFire = 104,
    Reload = 106,
    ShellFall = 107,
    Damage = 108,
    CriticalDamage = 109,
    Electric = 110,
    InstantDeath = 111,
    GameOver = 200,
    StageClear = 201,
    Smoke = 202,
    // A wave lost at the defence line (the banner that says so).
    WaveLost = 203,
    EnemyEat = 501,
    Enemy1Dead = 502,
    Enemy2Dead = 503,
    Enemy3Dead = 504,
    Enemy4Dead = 505,
    Enemy5Dead = 506,
};

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// Every named value of the enumeration, in ascending value order. The argument
// only selects the enumeration.
std::span<const EnumEntry<GunType>> EnumEntries(GunType);
std::span<const EnumEntry<BulletType>> EnumEntries(BulletType);
std::span<const EnumEntry<EnemyType>> EnumEntries(EnemyType);
std::span<const EnumEntry<PerkType>> EnumEntries(PerkType);
std::span<const EnumEntry<StatType>> EnumEntries(StatType);
std::span<const EnumEntry<DamageType>> EnumEntries(DamageType);
std::span<const EnumEntry<SoundType>> EnumEntries(SoundType);

// The enumeration's own name ("PerkType"), for messages.
std::string_view EnumTypeName(GunType);
std::string_view EnumTypeName(BulletType);
std::string_view EnumTypeName(EnemyType);
std::string_view EnumTypeName(PerkType);
std::string_view EnumTypeName(StatType);
std::string_view EnumTypeName(DamageType);
std::string_view EnumTypeName(SoundType);

// The member's name exactly as written in the enumeration ("MutipleBullet").
// A value without a member is written as its decimal number, so a log line
// for a stray value still says which value it was.
std::string NameOf(GunType value);
std::string NameOf(BulletType value);
std::string NameOf(EnemyType value);
std::string NameOf(PerkType value);
std::string NameOf(StatType value);
std::string NameOf(DamageType value);
std::string NameOf(SoundType value);

// Exact, case-sensitive match of a member name; `out` is untouched on failure.
bool TryParse(std::string_view name, GunType& out);
bool TryParse(std::string_view name, BulletType& out);
bool TryParse(std::string_view name, EnemyType& out);
bool TryParse(std::string_view name, PerkType& out);
bool TryParse(std::string_view name, StatType& out);
bool TryParse(std::string_view name, DamageType& out);
bool TryParse(std::string_view name, SoundType& out);

}  // namespace Game::Data
