#pragma once
#include <vector>

#include "game/Data/WaveData.h"

namespace Game::Data {

// The boss-wave records; only their spawn lines are read by the game.
// The authoring operations refuse and change nothing as WaveTable's do.
class BossTable {
public:
    std::vector<WaveData> waveDatas;
    int makeDataNumber = 0;

    const std::vector<WaveData>& WaveDatas() const { return waveDatas; }

    bool MakeDatas();
    bool DeleteDatas();
    bool MakeCopyOfLast();

    friend bool operator==(const BossTable&, const BossTable&) = default;
};

}  // namespace Game::Data
