#pragma once
// The save-time file's record: one moment as a UTC file time (100 ns ticks
// since 1601-01-01), so it reads back exactly whatever the time zone.
#include <cstdint>
#include <string>

#include "host/system/DateTime.h"

namespace Game::OutGame::Save {

struct JsonDateTime {
    int64_t value = 0;

    JsonDateTime() = default;
    explicit JsonDateTime(host::DateTime time) : value(time.ToFileTime()) {}
    host::DateTime ToDateTime() const { return host::DateTime::FromFileTime(value); }

    // {"value":<integer>}
    std::string ToJson() const;
    // False with `error` saying what is wrong; `out` is only replaced on success.
    static bool FromJson(const std::string& text, JsonDateTime& out, std::string& error);
};

}  // namespace Game::OutGame::Save
