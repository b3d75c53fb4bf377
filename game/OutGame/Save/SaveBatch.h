#pragma once
// Holds back the saves of the game while it lives and makes one save when it
// ends, so that the steps of one change reach the disk together: a purchase
// spends its price (which saves) and then raises the level, and a save of the
// price alone, the level not yet given, must never land. Batches nest; the
// outermost one saves.
namespace Game::OutGame::Save {

class SaveManager;

class SaveBatch {
public:
    // The game's own save manager; nothing is held back when there is none.
    SaveBatch();
    explicit SaveBatch(SaveManager* saves);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    SaveManager* saves_;
};

}  // namespace Game::OutGame::Save
