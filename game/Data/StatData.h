#pragma once

namespace Game::Data {

// One level of a stat: the value at the level and the coins asked there.
struct StatData {
    int level = 0;
    float Stat = 0.f;
    float NeedGold = 0.f;

    friend bool operator==(const StatData&, const StatData&) = default;
};

}  // namespace Game::Data
