#pragma once
// Writes the save files off the frame thread. The game turns its state into
// text at once and hands it over; one writer thread puts it on disk (in the
// browser, which has no threads for it, the hand-over writes at once). At most
// one write is under way; a newer hand-over replaces one still waiting, since
// only the newest state matters. Flush waits until the newest text is on disk.
//
// Each write replaces the companion files first, keeping each one's old file
// as its backup, then keeps the save-data file it replaces as the backup
// ("<file>.bak") and replaces the save-data file, then the save-time file,
// each atomically. A companion of a
// hand-over replaced before its turn is carried into the newer one, unless
// that one brings its own.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Game::OutGame::Save {

// A file written beside the save files in the same hand-over ("stats.json"),
// before them, with the same atomic replace and backup.
// Its text is made when the write comes, on the writer's side: a companion
// can be many times the save's size, and most hand-overs of a busy frame are
// replaced before their turn, so making each one's text on the frame thread
// would be work thrown away.
using TextMaker = std::function<std::string()>;
struct CompanionText {
    std::string path;
    TextMaker text;  // owns what it writes: it runs after the frame has moved on
    std::string backupPath;  // empty: keep no backup
};

struct SaveTexts {
    std::string dataPath;
    std::string dataText;
    std::string backupPath;  // empty: keep no backup
    std::string timePath;
    std::string timeText;
    // Written before the two save files; one that fails is a warning, never
    // a failed save.
    std::vector<CompanionText> companions;
};

class SaveWriter {
public:
    SaveWriter() = default;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    // Waits for the newest text, then stops the thread.
    ~SaveWriter();

    // Returns at once with the hand-over's number (1, 2, ...); the thread
    // starts on the first hand-over.
    uint64_t Submit(SaveTexts texts);
    // Blocks until everything handed over so far is written (or failed).
    void Flush();

    // What became of one write: it put hand-over `upTo` on disk, and with it
    // every earlier one (a newer state holds all the progress of the older),
    // or it failed.
    struct Outcome {
        uint64_t upTo = 0;
        bool ok = false;
        std::string error;    // why it failed
        std::string warning;  // the save landed, but without its backup
    };
    // The writes finished since the last call, in the order they finished.
    std::vector<Outcome> TakeOutcomes();

    // Shown every text handed over, on the thread that hands it over, before
    // it is queued: for checks of what each save holds.
    void SetObserver(std::function<void(const SaveTexts&)> observer) { observer_ = std::move(observer); }

    // Hand-overs so far, and how many of them are settled (written, failed or
    // replaced by a newer one before their turn).
    uint64_t Submitted() const;
    uint64_t Settled() const;

    // The whole write of one hand-over, on the calling thread. False with
    // `error` when a save file could not be written; `warning` is set when only
    // a backup or a companion file could not be kept.
    static bool WriteNow(const SaveTexts& texts, std::string& error, std::string& warning);
    // One file with its backup, as the save-data file is written.
    static bool WriteWithBackup(const std::string& path, const std::string& text, const std::string& backupPath,
                                std::string& error, std::string& warning);

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::optional<SaveTexts> waiting_;
    uint64_t waitingNumber_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    uint64_t submitted_ = 0;
    uint64_t settledCount_ = 0;
    std::vector<Outcome> outcomes_;
    std::function<void(const SaveTexts&)> observer_;
    std::thread thread_;
};

}  // namespace Game::OutGame::Save
