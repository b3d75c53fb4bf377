#pragma once
// --export and --import: the data folder's whole progress written to one
// file, or replaced by the progress in one, without playing.
#include <iosfwd>

namespace app {

struct RunnerOptions;

// Does what the options ask and returns the exit code: 0 done, 2 refused
// (with the reason on `err`, nothing changed).
int RunProgressCommand(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
