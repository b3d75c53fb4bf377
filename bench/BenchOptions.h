#pragma once
// What every benchmark may ask of the run it is part of.
#include <string>

namespace bench {

// Whether the bench main was started with --smoke: a very short run of
// everything, too short to judge a goal. Read from the process's own command
// line, so that benchmarks registered before main sees its arguments can
// already size themselves for it.
bool SmokeRun();

// The machine's load averages over 1, 5 and 15 minutes, as the kernel gives
// them ("" where it does not): timings are only as good as the load they ran at.
std::string LoadAverages();

}  // namespace bench
