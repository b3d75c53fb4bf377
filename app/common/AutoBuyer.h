#pragma once
// A player who spends every coin at once: whenever a stat upgrade is
// affordable it buys the cheapest one, through the stat shop's purchase;
// asked to, it spends its gems on the cheapest perk level the same way.
// Balance runs use it to measure how fast the game goes.
namespace app {

class AutoBuyer {
public:
    // Buys the cheapest affordable stat level, if there is one (ties go to
    // the stat shown first). True when it bought. Asked every frame, it
    // compares the coins with the cheapest price seen last and looks at the
    // shop again only when they reach it.
    bool Step();
    // The same for gems: the cheapest level of an unlocked perk that the
    // gems pay for (ties go to the perk shown first). True when it bought.
    bool StepPerks();

private:
    // The cheapest price of the last look; prices only rise as levels do,
    // so until the coins reach it nothing can be affordable.
    double cheapest_ = 0.0;
};

}  // namespace app
