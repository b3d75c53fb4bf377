/*
 * Grows and trims a stat's rows from the makeData settings. Each new row is computed from the last
 * one, so rounding carries forward from row to row.
 */
#include "game/Data/StatTable.h"

#include "game/Data/Rounding.h"
#include "game/Data/StatRegistry.h"

namespace Game::Data {

int StatTable::DecimalsFor(StatType type) {
    const StatKind* kind = StatRegistry::Find(type);
    return kind ? kind->tableDecimals : 0;
}

bool StatTable::MakeDatas() {
    if (statDatas.empty()) return false;
    const int decimals = DecimalsFor(type);
    for (int i = 0; i < makeDataNumber; ++i) {
        // Copied, not referenced: the append below may move the rows.
        const StatData prev = statDatas.back();
        StatData next;
        // The label is the row position, whatever the previous label says.
        next.level = static_cast<int>(statDatas.size());
        // A fire rate keeps 2 decimals: 1.5 times 1.25 is 1.875, scaled to the tie 187.5, which
        // goes to the even 188 and gives 1.88. An added step is not rounded.
        next.Stat = useAddStat ? prev.Stat + makeDataStatAdd
                               : Rounding::ToDecimals(prev.Stat * makeDataStatMultiple, decimals);
        next.NeedGold = useAddGold ? prev.NeedGold + makeDataGoldAdd
                                   : Rounding::ToInteger(prev.NeedGold * makeDataGoldMultiple);
        statDatas.push_back(next);
    }
    return true;
}

bool StatTable::DeleteDatas() {
    if (makeDataNumber <= 0) return true;
    const auto count = static_cast<std::size_t>(makeDataNumber);
    // Checked before the resize, since the unsigned subtraction would wrap.
    if (statDatas.size() < count) return false;
    statDatas.resize(statDatas.size() - count);
    return true;
}

}  // namespace Game::Data
