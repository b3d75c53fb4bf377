/*
 * Turns the names of sprites and clips into paths and reports the ones with no regular file behind
 * them. Check gets each path from PathOf and keeps the result by path, so references that share a
 * file share its result but still get an error each.
 */
#include "host/content/ContentFiles.h"

#include <map>

#include "host/system/FileKind.h"

namespace host {

std::string ContentFiles::PathOf(ContentFileKind kind, const std::string& name, const std::string& contentDir,
                                 const std::string& artFolder) {
    if (kind == ContentFileKind::Clip) return contentDir + "/" + name;
    std::string path = contentDir + "/" + artFolder + "/" + name;
    // The size test comes first, since size() - 4 would wrap around for a shorter string.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    return path;
}

void ContentFiles::Check(const std::vector<ContentFileRef>& refs, const std::string& contentDir,
                         const std::string& artFolder, std::vector<std::string>& errors) {
    // Many fields name one file: it is looked at once.
    std::map<std::string, std::string> problemOf;
    for (const ContentFileRef& ref : refs) {
        const std::string path = PathOf(ref.kind, ref.name, contentDir, artFolder);
        // `fresh` is true only for the first reference to a path; an empty text stands for a file
        // with no problem.
        auto [it, fresh] = problemOf.try_emplace(path);
        if (fresh) {
            std::string reason;
            const FileKind::Kind kind = FileKind::Of(path, &reason);
            if (kind == FileKind::None)
                it->second = reason;
            else if (kind != FileKind::Regular)
                it->second = "not a regular file";
        }
        if (it->second.empty()) continue;
        const char* what = ref.kind == ContentFileKind::Sprite ? "the sprite" : "the clip";
        errors.push_back(ref.where + ": " + what + " '" + ref.name + "' has no file '" + path + "' (" + it->second +
                         ")");
    }
}

}  // namespace host
