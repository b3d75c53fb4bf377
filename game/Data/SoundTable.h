#pragma once
#include <vector>

#include "game/Data/SoundData.h"

namespace Game::Data {

// The authored sound list that the sound manager searches in order.
class SoundTable {
public:
    std::vector<SoundData> soundDataList;

    const std::vector<SoundData>& SoundDataList() const { return soundDataList; }

    friend bool operator==(const SoundTable&, const SoundTable&) = default;
};

}  // namespace Game::Data
