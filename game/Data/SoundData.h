#pragma once
#include <string>

#include "game/Data/Enums.h"

namespace Game::Data {

// The clip played for a sound type; the clip is named by its content path.
struct SoundData {
    SoundType Type = SoundType::None;
    std::string Clip;

    friend bool operator==(const SoundData&, const SoundData&) = default;
};

}  // namespace Game::Data
