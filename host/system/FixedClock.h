#pragma once
// A clock that shows whatever time it is told, for tests and replays.
#include "host/system/Clock.h"

namespace host {

class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime now = {}, std::chrono::seconds localOffset = std::chrono::seconds{0});

    DateTime Now() const override { return now_; }
    std::chrono::seconds LocalOffset(DateTime) const override { return localOffset_; }

    void Set(DateTime now) { now_ = now; }
    void Advance(DateTime::Ticks by) { now_ = now_.Plus(by); }
    void SetLocalOffset(std::chrono::seconds offset) { localOffset_ = offset; }

private:
    DateTime now_;
    std::chrono::seconds localOffset_;
};

}  // namespace host
