#pragma once
// Which save a statistics file belongs to: a digest of the save-data text it
// was written with. The statistics of a save are written just before its save
// data, so a run killed between the two leaves them one save ahead, the
// statistics that agree with the save on disk being their backup; at load the
// mark tells which of the two that is.
#include <string>
#include <string_view>

namespace Game::OutGame::Save {

class SaveMark {
public:
    SaveMark() = delete;

    // The key of the mark in the statistics file.
    static constexpr std::string_view kKey = "SaveMark";

    // Sixteen lower-case hexadecimal digits (64-bit FNV-1a of the text).
    static std::string Of(std::string_view saveDataText);
};

}  // namespace Game::OutGame::Save
