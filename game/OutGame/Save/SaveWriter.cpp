#include "game/OutGame/Save/SaveWriter.h"

#include <utility>

#include "host/system/BackgroundThread.h"
#include "host/system/BackupFile.h"
#include "host/system/Files.h"

namespace Game::OutGame::Save {

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return !waiting_ && !busy_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool SaveWriter::WriteWithBackup(const std::string& path, const std::string& text, const std::string& backupPath,
                                 std::string& error, std::string& warning) {
    // A backup that cannot be kept must not stop the write itself: the new file matters most.
    std::string why;
    if (!backupPath.empty() && !host::BackupFile::Keep(path, backupPath, why))
        warning = "the backup " + backupPath + " could not be kept: " + why;
    // The saves folder is the game's own: whatever stands at a save's name is
    // replaced, never written through.
    return host::Files::WritePrivate(path, text, error);
}

bool SaveWriter::WriteNow(const SaveTexts& texts, std::string& error, std::string& warning) {
    // The companions first: a kill before the save data lands leaves them one
    // save ahead, with their backups still those of the save on disk, which
    // the load can tell by their save mark. The other way round nothing on
    // disk would hold the statistics of the save that landed.
    std::string companionError;
    for (const CompanionText& c : texts.companions) {
        std::string why;
        if (!WriteWithBackup(c.path, c.text ? c.text() : std::string(), c.backupPath, why, warning))
            companionError = why;
    }
    if (!WriteWithBackup(texts.dataPath, texts.dataText, texts.backupPath, error, warning)) return false;
    // Only stamped once the data is down: a stamp newer than the data would shorten the next reward.
    if (!host::Files::WritePrivate(texts.timePath, texts.timeText, error)) return false;
    if (!companionError.empty()) warning = companionError + " (the save itself was written)";
    return true;
}

uint64_t SaveWriter::Submit(SaveTexts texts) {
    if (observer_) observer_(texts);
    uint64_t number = 0;
    if (!host::BackgroundThreadsRun()) {
        // Where no thread runs beside the frames the hand-over is written at
        // once (in a browser, into memory the page keeps in IndexedDB).
        {
            std::lock_guard lock(mutex_);
            number = ++submitted_;
        }
        Outcome outcome;
        outcome.upTo = number;
        outcome.ok = WriteNow(texts, outcome.error, outcome.warning);
        std::lock_guard lock(mutex_);
        ++settledCount_;
        outcomes_.push_back(std::move(outcome));
        return number;
    }
    {
        std::lock_guard lock(mutex_);
        if (waiting_) {
            ++settledCount_;  // replaced before its turn
            // A companion only the older hand-over brought must still land.
            for (CompanionText& older : waiting_->companions) {
                bool brought = false;
                for (const CompanionText& newer : texts.companions) brought = brought || newer.path == older.path;
                if (!brought) texts.companions.push_back(std::move(older));
            }
        }
        waiting_ = std::move(texts);
        number = waitingNumber_ = ++submitted_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return number;
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return !waiting_ && !busy_; });
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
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
    // Saves come at every coin change; in a fast run that is thousands a
    // second, and the file system's work for each is this thread's. It yields
    // to the frames: every hand-over is still taken, a newer one replacing
    // one that waited, and Flush still waits for the newest.
    host::PutCurrentThreadBehind();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, and nothing left to write
        SaveTexts texts = std::move(*waiting_);
        const uint64_t number = waitingNumber_;
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        Outcome outcome;
        outcome.upTo = number;
        outcome.ok = WriteNow(texts, outcome.error, outcome.warning);
        lock.lock();
        busy_ = false;
        ++settledCount_;
        outcomes_.push_back(std::move(outcome));
        settled_.notify_all();
    }
}

}  // namespace Game::OutGame::Save
