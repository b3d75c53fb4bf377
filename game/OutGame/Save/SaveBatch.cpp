/*
 * Ties the begin and end of a batch to an object's lifetime, and does neither when there is no
 * save manager to call.
 */
#include "game/OutGame/Save/SaveBatch.h"

#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/GetReference.h"

namespace Game::OutGame::Save {

namespace {

SaveManager* GameSaves() {
    auto* root = Util::GetReference::OutGameManager();
    return root ? root->SaveManager() : nullptr;
}

}  // namespace

SaveBatch::SaveBatch() : SaveBatch(GameSaves()) {}

SaveBatch::SaveBatch(SaveManager* saves) : saves_(saves) {
    if (saves_) saves_->BeginBatch();
}

SaveBatch::~SaveBatch() {
    if (saves_) saves_->EndBatch();
}

}  // namespace Game::OutGame::Save
