#pragma once
// The file system as the game needs it: one private folder for saves and
// settings, whole-file reads, and writes that a crash cannot leave half done.
// Every failure comes back as false plus a message naming the path and the
// operating system's reason, ready to show or log.
#include <string>
#include <utility>

namespace host {

class Files {
public:
    // The data folder: the one set by SetDataDirectory, else
    // $XDG_DATA_HOME/idle-defence, else $HOME/.local/share/idle-defence.
    // False with `error` set when none of those is available.
    bool DataDirectory(std::string& out, std::string& error) const;
    // An empty `dir` goes back to the default.
    void SetDataDirectory(std::string dir) { dataDirectory_ = std::move(dir); }
    // The default from the two environment values (either may be null). Only an
    // absolute XDG_DATA_HOME counts, as the XDG rules say to ignore a relative one.
    static bool DefaultDataDirectory(const char* xdgDataHome, const char* home, std::string& out,
                                     std::string& error);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // True when the folder exists afterwards, whether or not it had to be made.
    static bool CreateDirectories(const std::string& path, std::string& error);
    // `out` is only replaced on success.
    static bool ReadAll(const std::string& path, std::string& out, std::string& error);
    // Replaces `path` with `contents` through a temporary file in the same folder
    // that is synced and renamed over it. A false return before the rename leaves
    // the old file untouched and no temporary behind. The one failure after the
    // rename is syncing the folder; the new contents are then in place but might
    // not survive a power cut, and the message says so.
    static bool WriteAtomic(const std::string& path, const std::string& contents, std::string& error);

private:
    std::string dataDirectory_;
};

}  // namespace host
