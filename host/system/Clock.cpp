/*
 * Takes one Now() reading, so offset and fields describe the same instant.
 */
#include "host/system/Clock.h"

namespace host {

Clock::~Clock() = default;

DateTime::Civil Clock::LocalNow() const {
    DateTime now = Now();
    return now.ToCivil(LocalOffset(now));
}

}  // namespace host
