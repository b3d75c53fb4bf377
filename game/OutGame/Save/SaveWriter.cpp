#include "game/OutGame/Save/SaveWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/system/Files.h"

namespace Game::OutGame::Save {

namespace {

// The file about to be replaced becomes the backup. A hard link under a
// temporary name renamed over the old backup swaps it in one step and copies
// nothing; where links are not supported the bytes are copied instead.
bool KeepBackup(const std::string& dataPath, const std::string& backupPath, std::string& error) {
    if (!host::Files::Exists(dataPath)) return true;  // nothing to keep yet
    const std::string link = backupPath + ".link";
    ::unlink(link.c_str());
    if (::link(dataPath.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), backupPath.c_str()) == 0) return true;
        ::unlink(link.c_str());
    }
    std::string text;
    if (!host::Files::ReadAll(dataPath, text, error)) return false;
    return host::Files::WriteAtomic(backupPath, text, error);
}

}  // namespace

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return !waiting_ && !busy_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool SaveWriter::WriteNow(const SaveTexts& texts, std::string& error, std::string& warning) {
    // A backup that cannot be kept must not stop the save itself: the new file matters most.
    if (!texts.backupPath.empty() && !KeepBackup(texts.dataPath, texts.backupPath, warning))
        warning = "the backup " + texts.backupPath + " could not be kept: " + warning;
    if (!host::Files::WriteAtomic(texts.dataPath, texts.dataText, error)) return false;
    // Only stamped once the data is down: a stamp newer than the data would shorten the next reward.
    return host::Files::WriteAtomic(texts.timePath, texts.timeText, error);
}

void SaveWriter::Submit(SaveTexts texts) {
#ifdef __EMSCRIPTEN__
    // A browser page runs threads only when served with cross-origin
    // isolation, which the game does not ask of its host: the page writes
    // its saves at once, into memory the page then keeps in IndexedDB.
    {
        std::lock_guard lock(mutex_);
        ++submitted_;
        busy_ = true;
    }
    std::string error, warning;
    const bool ok = WriteNow(texts, error, warning);
    Settle(ok, std::move(error), std::move(warning));
#else
    {
        std::lock_guard lock(mutex_);
        if (waiting_) ++settledCount_;  // replaced before its turn
        waiting_ = std::move(texts);
        ++submitted_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#endif
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return !waiting_ && !busy_; });
}

SaveWriter::Failures SaveWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, Failures{});
}

uint64_t SaveWriter::Submitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

uint64_t SaveWriter::Settled() const {
    std::lock_guard lock(mutex_);
    return settledCount_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, and nothing left to write
        SaveTexts texts = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        std::string error, warning;
        const bool ok = WriteNow(texts, error, warning);
        Settle(ok, std::move(error), std::move(warning));
        lock.lock();
    }
}

void SaveWriter::Settle(bool ok, std::string error, std::string warning) {
    {
        std::lock_guard lock(mutex_);
        busy_ = false;
        ++settledCount_;
        if (!ok) {
            ++failures_.count;
            failures_.lastError = std::move(error);
        }
        if (!warning.empty()) failures_.lastWarning = std::move(warning);
    }
    settled_.notify_all();
}

}  // namespace Game::OutGame::Save
