#pragma once
#include <vector>

#include "game/Data/WaveData.h"

namespace Game::Data {

// The regular waves, the growth beyond the list and the generation settings.
//
// The authoring operations report whether they ran: MakeDatas and
// MakeCopyOfLast refuse an empty list (there is no record to derive from), and
// DeleteDatas refuses to remove more records than the list holds. A refused
// call changes nothing. With makeDataNumber 0 or less MakeDatas and
// DeleteDatas succeed without changing anything.
class WaveTable {
public:
    std::vector<WaveData> waveDatas;
    float endHPMultiplier = 1.f;
    float endGoldMultiplier = 1.f;
    int makeDataNumber = 0;
    bool useAddStat = false;
    float makeDataHpAdd = 0.f;
    float makeDataHpMultiple = 1.f;
    bool useAddGold = false;
    float makeDataGoldAdd = 0.f;
    float makeDataGoldMultiple = 1.f;

    const std::vector<WaveData>& WaveDatas() const { return waveDatas; }
    float EndHPMultiplier() const { return endHPMultiplier; }
    float EndGoldMultiplier() const { return endGoldMultiplier; }

    bool MakeDatas();
    bool DeleteDatas();
    bool MakeCopyOfLast();

    friend bool operator==(const WaveTable&, const WaveTable&) = default;
};

}  // namespace Game::Data
