#pragma once
// Where the game reads the wall-clock time from (offline earnings, daily
// resets, save stamps). An interface, so tests can stand the time still.
#include <chrono>

#include "host/system/DateTime.h"

namespace host {

class Clock {
public:
    virtual ~Clock();
    virtual DateTime Now() const = 0;
    // Local time minus UTC at `at`; it moves with daylight saving, hence the argument.
    virtual std::chrono::seconds LocalOffset(DateTime at) const = 0;

    // The calendar fields of the present moment on the player's own clock.
    DateTime::Civil LocalNow() const;
};

}  // namespace host
