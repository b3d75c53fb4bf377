#pragma once
// Where the sprites and clips that content names are found, and the check,
// at load, that each of them is there: a missing picture or sound would
// otherwise show only as a blank or a silence, in the middle of a game.
#include <string>
#include <vector>

#include "host/content/ContentLoader.h"

namespace host {

class ContentFiles {
public:
    ContentFiles() = delete;

    // A sprite "fx/shell" is the PNG "<content>/<artFolder>/fx/shell.png"
    // (".png" is added when missing), as the window draws it; a clip is
    // "<content>/<name>", as the mixer plays it.
    static std::string PathOf(ContentFileKind kind, const std::string& name, const std::string& contentDir,
                              const std::string& artFolder);
    // An error for each reference whose file is missing or is not a regular
    // file, naming where it is written and the path looked at.
    static void Check(const std::vector<ContentFileRef>& refs, const std::string& contentDir,
                      const std::string& artFolder, std::vector<std::string>& errors);
};

}  // namespace host
