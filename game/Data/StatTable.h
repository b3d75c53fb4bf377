#pragma once
#include <string>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Data/StatData.h"

namespace Game::Data {

// One upgradable stat. The authoring operations refuse and change nothing as
// WaveTable's do: MakeDatas on an empty list, DeleteDatas on a list shorter
// than makeDataNumber.
class StatTable {
public:
    std::string statName;
    StatType type = StatType::AttackLevel;
    std::string statUI;  // sprite name
    std::vector<StatData> statDatas;
    float statAdd = 0.f;
    float goldMultiplier = 1.f;
    bool hasEnd = false;
    int makeDataNumber = 0;
    bool useAddStat = false;
    float makeDataStatAdd = 0.f;
    float makeDataStatMultiple = 1.f;
    bool useAddGold = false;
    float makeDataGoldAdd = 0.f;
    float makeDataGoldMultiple = 1.f;

    const std::string& StatName() const { return statName; }
    StatType Type() const { return type; }
    const std::string& StatUI() const { return statUI; }
    const std::vector<StatData>& StatDatas() const { return statDatas; }
    float StatAdd() const { return statAdd; }
    float GoldMultiplier() const { return goldMultiplier; }
    bool HasEnd() const { return hasEnd; }

    bool MakeDatas();
    bool DeleteDatas();

    // Decimals kept by generated values of a stat of this type.
    static int DecimalsFor(StatType type);

    friend bool operator==(const StatTable&, const StatTable&) = default;
};

}  // namespace Game::Data
