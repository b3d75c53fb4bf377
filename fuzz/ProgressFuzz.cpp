// The files beside the saves and the progress export, as they may arrive from
// disk or from another machine: reading reports or accepts, and what is
// accepted writes back to a text that reads as the same again.
#include <cstdint>
#include <string>

#include "fuzz/FuzzContent.h"
#include "game/OutGame/Save/ProgressTransfer.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Statistics/GameStatistics.h"

namespace {

template <class Record>
void RoundTrip(const std::string& input, const char* what) {
    Record r;
    std::string error;
    if (!Record::FromJson(input, r, error)) {
        if (error.empty()) Fuzz::Fail(std::string(what) + " refused without saying why", input);
        return;
    }
    const std::string written = r.ToJson();
    Record back;
    if (!Record::FromJson(written, back, error))
        Fuzz::Fail(std::string(what) + " as written is refused (" + error + "): " + written, input);
    if (!(back == r)) Fuzz::Fail(std::string(what) + " reads back different: " + written, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Game::OutGame::Save::ProgressBundle;
    using Game::OutGame::Save::ProgressTransfer;
    const std::string input(reinterpret_cast<const char*>(data), size);
    RoundTrip<Game::OutGame::GameStatistics>(input, "statistics");
    RoundTrip<Game::OutGame::GameSettings>(input, "settings");

    ProgressBundle bundle;
    std::string error;
    if (!ProgressTransfer::FromJson(input, bundle, error)) {
        if (error.empty()) Fuzz::Fail("an export refused without saying why", input);
        return 0;
    }
    const host::DateTime at = host::DateTime::FromFileTime(133'541'082'000'000'000);
    const std::string written = ProgressTransfer::ToJson(bundle, at);
    ProgressBundle back;
    if (!ProgressTransfer::FromJson(written, back, error))
        Fuzz::Fail("an accepted export as written is refused (" + error + ")", input);
    if (ProgressTransfer::ToJson(back, at) != written) Fuzz::Fail("an export reads back different", input);
    return 0;
}
