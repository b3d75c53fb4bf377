#pragma once
// Every upgradable stat, registered once. The shop rows, the save's "Stat"
// record, the state report, the authoring rules and the table files all walk
// this list, so a new stat is its row here, its table file and its live
// field (PlayerStat::kLiveFields).
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "game/Data/Enums.h"

namespace Game::Data {

struct StatKind {
    StatType type{};
    // The enumeration name; also the stat's key in the save and the state report.
    std::string_view name;
    // The table file, relative to the content folder.
    std::string_view tableFile;
    // Decimals kept when a generated table row is multiplied from the one before.
    int tableDecimals = 0;
    // Decimals of the value shown on the shop row; 0 shows the integer part.
    int textDecimals = 0;
    std::string_view textSuffix;
    // What the table's Stat column must hold. Only the fire rate is Positive,
    // and the load message for it says "a fire rate".
    enum class Range { Any, NotNegative, Positive } statRange = Range::Any;
    // A save written before the stat existed lacks its level; such a save
    // loads with the stat at its first level. The first five are always saved.
    bool optionalInSave = false;
};

class StatRegistry {
public:
    // In registration order, which is the order of the save's fields and the shop rows.
    static std::span<const StatKind> All();
    // Null for a value that names no registered stat.
    static const StatKind* Find(StatType type);
    // The position of the stat in All(), or All().size().
    static std::size_t IndexOf(StatType type);
    static std::span<const EnumEntry<StatType>> Entries();

    // Adds a stat for as long as the guard lives; tests register one through
    // it to show that the registration is all a stat needs. Not for the game:
    // the list is otherwise fixed before anything reads it.
    class ScopedAddition {
    public:
        explicit ScopedAddition(StatKind kind);
        ~ScopedAddition();
        ScopedAddition(const ScopedAddition&) = delete;
        ScopedAddition& operator=(const ScopedAddition&) = delete;

    private:
        StatType type;
    };
};

}  // namespace Game::Data
