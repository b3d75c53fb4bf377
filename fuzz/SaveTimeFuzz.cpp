// The save-time file as it may arrive from disk: reading reports or accepts,
// and an accepted moment writes back to a file that reads as the same moment.
#include <chrono>
#include <cstdint>
#include <string>

#include "fuzz/FuzzContent.h"
#include "game/OutGame/Save/JsonDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Game::OutGame::Save::JsonDateTime;
    const std::string input(reinterpret_cast<const char*>(data), size);
    JsonDateTime stamp;
    std::string error;
    if (!JsonDateTime::FromJson(input, stamp, error)) {
        if (error.empty()) Fuzz::Fail("refused without saying why", input);
        return 0;
    }
    const std::string written = stamp.ToJson();
    JsonDateTime back;
    if (!JsonDateTime::FromJson(written, back, error))
        Fuzz::Fail("the written moment is refused (" + error + "): " + written, input);
    if (back.value != stamp.value) Fuzz::Fail("reads back different: " + written, input);
    if (back.ToJson() != written) Fuzz::Fail("writing again changes the file: " + written, input);
    // The loaded moment is logged and measured against now for the offline
    // reward, however far from now it lies.
    const host::DateTime moment = stamp.ToDateTime();
    static_cast<void>(moment.ToIso8601(std::chrono::hours{9}));
    static_cast<void>(moment.ToIso8601(-std::chrono::hours{11}));
    static_cast<void>(host::DateTime::WholeMinutesBetween(moment, host::DateTime::FromFileTime(133'541'082'000'000'000)));
    return 0;
}
