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
    // Far more than any file of ours holds; a larger one is not one of them.
    static constexpr size_t kMaxReadBytes = 16u << 20;

    // A folder of the game's own inside its data folder (the saves, the
    // backups, the exports), made when missing. A symbolic link at its name
    // is refused, not followed, whatever it leads to: the game's files would
    // otherwise land wherever the link points. A file of that name is
    // refused too. False with `error` naming the path and what stands there.
    static bool MakeOwnFolder(const std::string& path, std::string& error);
    // Reads a regular file whole; `out` is only replaced on success. Anything
    // else at the path once links are followed (a pipe, a device, a folder,
    // a socket) is refused without waiting on it, and so is a file of more
    // than `maxBytes`, counted while reading: a file that grows as it is read,
    // or a device that never ends, cannot take more.
    static bool ReadAll(const std::string& path, std::string& out, std::string& error,
                        size_t maxBytes = kMaxReadBytes);
    // Replaces `path` with `contents`, according to what `path` is:
    //  - a regular file or a new name: through a temporary file in the same
    //    folder that is synced and renamed over it, keeping the permissions of
    //    the file it replaces (a new file is private, 0600). A false return
    //    before the rename leaves the old file untouched and no temporary
    //    behind. The one failure after the rename is syncing the folder; the
    //    new contents are then in place but might not survive a power cut, and
    //    the message says so.
    //  - a symbolic link: written through; the link stays and the file it
    //    leads to (made when missing) is replaced as above.
    //  - a character device or a pipe (/dev/null, a terminal, a FIFO): opened
    //    and written into, never renamed over; a pipe that no one reads is an
    //    error, never a wait, and a reader that goes away is an error, never a
    //    killed process.
    //  - a folder, a block device or a socket: refused.
    //
    // The temporary is ".NAME.tmp-XXXXXX" next to the file it replaces, where
    // NAME is that file's name and XXXXXX six letters and digits. A writer
    // holds an exclusive lock (flock) on it while it writes and syncs it; a run
    // that was killed leaves it behind unlocked, for RemoveStaleTemporaries. (A
    // clean-up in the moment between the close and the rename makes that write
    // fail with a message, the old file intact.)
    static bool WriteAtomic(const std::string& path, const std::string& contents, std::string& error);
    // Replaces a file of the game's own folder (the saves, the lock) with
    // `contents` through a temporary, as WriteAtomic does, but never writes
    // through what is found at the name: a link, a pipe or a device there is
    // replaced by the new file, not followed or written into (only a folder
    // is refused). The temporary is made new (O_EXCL), so no link planted in
    // the folder can lead the write elsewhere either.
    static bool WritePrivate(const std::string& path, const std::string& contents, std::string& error);
    // Whether anything at all has the name, a dangling link included.
    static bool NameTaken(const std::string& path);
    // Whether two paths name the same existing file (after links).
    static bool SameFile(const std::string& a, const std::string& b);
    // Whether `path` lies inside `folder` (at any depth) once the links of
    // both are followed as far as they exist.
    static bool IsInside(const std::string& path, const std::string& folder);
    // Asks an open descriptor to take a write of nothing: a device that
    // refuses every write (/dev/full) says so at once, as a pipe without a
    // reader does, while a terminal, /dev/null or a pipe someone reads takes
    // it and shows nothing.
    static bool ProbeWrite(int fd, const std::string& path, std::string& error);

    // Whether WriteAtomic could write `path` now, told before a long run rather
    // than after it: the target is not a folder or another kind it refuses,
    // and the folder a new file would go into exists and takes new files.
    static bool CheckWritable(const std::string& path, std::string& error);
    // Removes the temporaries that killed writes of `path` left behind: the
    // regular files of the name pattern above in its folder that no writer
    // holds. Returns how many went; -1 with `error` set when the folder cannot
    // be read or one of them cannot be removed (the others are still removed).
    // A folder that does not exist holds none.
    static int RemoveStaleTemporaries(const std::string& path, std::string& error);
    static int RemoveStaleTemporaries(const std::string& path);

    // A file to write a stream into, such as the log, of the same kinds
    // WriteAtomic accepts: a regular file is created or emptied, a link is
    // followed, a device or pipe is opened as it is. Returns the descriptor
    // (the caller closes it with Close), or -1 with `error` set.
    static int OpenForWriting(const std::string& path, std::string& error);
    // Writes every byte of `data` to `fd`, which was opened from `path` (named
    // in the message). A pipe whose reader went away gives false, not SIGPIPE.
    static bool WriteAll(int fd, const std::string& data, const std::string& path, std::string& error);
    // Closes a descriptor of OpenForWriting once; false when the close
    // reported a failure (some file systems only report a failed write there).
    static bool Close(int fd);

private:
    std::string dataDirectory_;
};

}  // namespace host
