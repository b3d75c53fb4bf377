/*
 * Answers both questions from Linux's /proc files, falling back to false or an empty string when
 * one cannot be read.
 */
#include "bench/BenchOptions.h"

#include <fstream>
#include <sstream>

namespace bench {

bool SmokeRun() {
    static const bool smoke = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string arg;
        // Arguments there end in NUL bytes, not newlines.
        while (std::getline(in, arg, '\0'))
            if (arg == "--smoke") return true;
        return false;
    }();
    return smoke;
}

std::string LoadAverages() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(in >> one >> five >> fifteen)) return "";
    return one + " " + five + " " + fifteen;
}

}  // namespace bench
