#pragma once
// The folder the platform gives this app for its own files.
#include <string>

namespace platform {

// SDL's per-user data folder for `app` (made when missing); empty when the
// platform has none (no XDG_DATA_HOME and no HOME).
std::string PrefPath(const std::string& app);

}  // namespace platform
