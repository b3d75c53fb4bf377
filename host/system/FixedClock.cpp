/*
 * Starts the clock at a time that stands still until Set or Advance changes it.
 */
#include "host/system/FixedClock.h"

namespace host {

FixedClock::FixedClock(DateTime now, std::chrono::seconds localOffset) : now_(now), localOffset_(localOffset) {}

}  // namespace host
