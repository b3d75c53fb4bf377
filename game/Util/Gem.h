#pragma once
#include <string>

namespace Game::Util {

// The one place gems are earned, spent and tested.
class Gem {
public:
    Gem() = delete;
    static void AddGem(int amount);
    static void RemoveGem(int amount);
    static bool CompareGem(int amount);
    static void ResetGem();
    static std::string DisplayGem(float gem);
};

}  // namespace Game::Util
