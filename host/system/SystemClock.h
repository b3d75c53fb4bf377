#pragma once
// The operating system's clock and time zone.
#include "host/system/Clock.h"

namespace host {

class SystemClock : public Clock {
public:
    DateTime Now() const override;
    // Zero when the zone rules cannot say (a time far outside the C library's range).
    std::chrono::seconds LocalOffset(DateTime at) const override;
};

}  // namespace host
