#pragma once
// What stands at a path once links are followed, for the checks that look
// before they read or write: whether content names a file, whether an
// output is a stream to write into rather than a file to replace.
#include <string>

namespace host {

class FileKind {
public:
    enum Kind {
        None,             // nothing can be looked at there; the reason says why (missing, no permission)
        Regular,
        Folder,
        Pipe,
        CharacterDevice,  // a terminal, /dev/null, /dev/full
        Other,            // a block device, a socket
    };

    // `reason`, when given, gets the operating system's message for None.
    static Kind Of(const std::string& path, std::string* reason = nullptr);
    // Written into as it is, never replaced: a pipe or a character device.
    static bool IsStream(Kind kind) { return kind == Pipe || kind == CharacterDevice; }
};

}  // namespace host
