#pragma once
// The game's own content when no --content names a folder: found from where
// the program lies, so that a built game runs from its build folder and an
// installed one from its prefix, and either can be moved as a whole.
#include <string>

namespace app {

class ContentFolder {
public:
    // A build folder's programs have the content beside them (the build
    // makes `content` there a link to the source tree's).
    static constexpr const char* kBesideProgram = "content";

    // The first of `programFolder`/content and `programFolder`/`installed`
    // (a path relative to the program's folder) that is a folder. False with
    // `error` naming both places when neither is.
    static bool Find(const std::string& programFolder, const std::string& installed, std::string& out,
                     std::string& error);
    // Find for the running program and the install layout it was built for.
    static bool OfThisProgram(std::string& out, std::string& error);
};

}  // namespace app
