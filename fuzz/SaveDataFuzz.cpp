// The save-data file as it may arrive from disk: whatever it holds, reading
// reports or accepts, and what it accepts writes back to a file that reads as
// the same record.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzContent.h"
#include "game/Data/StatRegistry.h"
#include "game/OutGame/Save/SaveData.h"

namespace {

using Fuzz::Fail;
using Game::OutGame::Save::SaveData;

bool SameNumber(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// Field by field: the record has no comparison of its own, and SaveTime is
// never written.
bool SameRecord(const SaveData& a, const SaveData& b) {
    for (const Game::Data::StatKind& kind : Game::Data::StatRegistry::All())
        if (a.Stat.LevelOf(kind.type) != b.Stat.LevelOf(kind.type)) return false;
    return a.SoundOn == b.SoundOn && SameNumber(a.Coin, b.Coin) && a.Gem == b.Gem && a.WaveNum == b.WaveNum &&
           a.ClearedWave == b.ClearedWave && a.Stat.MaxHealthLevel == b.Stat.MaxHealthLevel &&
           a.Stat.PerkTypes == b.Stat.PerkTypes && a.Types == b.Types && a.Levels == b.Levels;
}

void CheckRoundTrip(const SaveData& record, const std::string& input, const char* stage) {
    const std::string written = record.ToJson();
    SaveData back;
    std::string error;
    if (!SaveData::FromJson(written, back, error))
        Fail(std::string(stage) + ": the written record is refused (" + error + "): " + written, input);
    if (!SameRecord(record, back)) Fail(std::string(stage) + ": reads back different: " + written, input);
    if (back.ToJson() != written) Fail(std::string(stage) + ": writing again changes the file: " + written, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    SaveData record;
    std::string error;
    if (!SaveData::FromJson(input, record, error)) {
        if (error.empty()) Fail("refused without saying why", input);
        return 0;
    }
    CheckRoundTrip(record, input, "as read");
    // The loader repairs out-of-range values before use; the repaired record
    // is the one saved next.
    record.RepairValues();
    CheckRoundTrip(record, input, "repaired");
    return 0;
}
