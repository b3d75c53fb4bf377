#pragma once
// The folder the running program's file lies in, after links: what lets a
// built or installed game find its content beside itself, wherever it was
// put, without a path fixed at build time.
#include <string>

namespace host {

class ProgramFolder {
public:
    // False with `error` set where the system does not say (in the browser,
    // or with /proc not mounted).
    static bool Get(std::string& out, std::string& error);
};

}  // namespace host
