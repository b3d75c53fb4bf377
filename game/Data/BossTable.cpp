/*
 * Adds and removes boss-wave records at the end of the list. Each operation checks first and
 * returns false without a change when it cannot be done.
 */
#include "game/Data/BossTable.h"

namespace Game::Data {

bool BossTable::MakeDatas() {
    if (waveDatas.empty()) return false;
    for (int i = 0; i < makeDataNumber; ++i) {
        // Copied into a local first, because push_back may move the list's storage.
        WaveData next = waveDatas.back().Copy();
        // A boss record's factors are never read; zero marks them as unused.
        next.hpMultiplier = 0.f;
        next.goldMultiplier = 0.f;
        waveDatas.push_back(std::move(next));
    }
    return true;
}

bool BossTable::DeleteDatas() {
    if (makeDataNumber <= 0) return true;
    const auto count = static_cast<std::size_t>(makeDataNumber);
    // With 5 records and a number of 2, 3 remain; a number of 6 is refused.
    if (waveDatas.size() < count) return false;
    waveDatas.resize(waveDatas.size() - count);
    return true;
}

bool BossTable::MakeCopyOfLast() {
    if (waveDatas.empty()) return false;
    WaveData copy = waveDatas.back().Copy();
    waveDatas.push_back(std::move(copy));
    return true;
}

}  // namespace Game::Data
