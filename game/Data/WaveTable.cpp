#include "game/Data/WaveTable.h"

#include "game/Data/Rounding.h"

namespace Game::Data {

bool WaveTable::MakeDatas() {
    if (waveDatas.empty()) return false;
    for (int i = 0; i < makeDataNumber; ++i) {
        // Each record derives from the one appended just before, so growth compounds.
        WaveData next = waveDatas.back().Copy();
        // The products are taken in single precision before rounding widens them;
        // only the multiplicative rules round.
        next.hpMultiplier = useAddStat ? next.hpMultiplier + makeDataHpAdd
                                       : Rounding::ToDecimals(next.hpMultiplier * makeDataHpMultiple, 2);
        next.goldMultiplier = useAddGold ? next.goldMultiplier + makeDataGoldAdd
                                         : Rounding::ToInteger(next.goldMultiplier * makeDataGoldMultiple);
        waveDatas.push_back(std::move(next));
    }
    return true;
}

bool WaveTable::DeleteDatas() {
    if (makeDataNumber <= 0) return true;
    const auto count = static_cast<std::size_t>(makeDataNumber);
    if (waveDatas.size() < count) return false;
    waveDatas.resize(waveDatas.size() - count);
    return true;
}

bool WaveTable::MakeCopyOfLast() {
    if (waveDatas.empty()) return false;
    WaveData copy = waveDatas.back().Copy();
    waveDatas.push_back(std::move(copy));
    return true;
}

}  // namespace Game::Data
