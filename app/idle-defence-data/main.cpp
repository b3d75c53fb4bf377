// idle-defence-data: the designers' tool for the balance tables. It runs the
// authoring operations of the stat, wave and boss tables on a content file in
// place, and validates a whole content folder.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Data/BossTable.h"
#include "game/Data/GameTables.h"
#include "game/Data/StatTable.h"
#include "game/Data/TableJson.h"
#include "app/common/ContentFolder.h"
#include "app/common/GameSession.h"
#include "game/Data/WaveTable.h"
#include "host/content/WindowContent.h"
#include "host/system/Files.h"

#ifndef IDLE_VERSION
// Stands in when the build doesn't define IDLE_VERSION, so --version still prints a line.
#define IDLE_VERSION "unknown"
#endif

namespace {

using namespace Game::Data;

constexpr int kOk = 0;
// The usage text promises status 2 for any error, so the two must change together.
constexpr int kError = 2;
constexpr const char* kProgram = "idle-defence-data";

const char* const kUsage =
    "usage: idle-defence-data COMMAND [ARGS]\n"
    "\n"
    "Authoring (FILE is a stat, wave or boss table; its kind is told from its keys;\n"
    "the file is rewritten in place):\n"
    "  make-datas FILE          append makeDataNumber generated rows\n"
    "  delete-datas FILE        remove the last makeDataNumber rows\n"
    "  make-copy-of-last FILE   append a copy of the last record (wave and boss tables)\n"
    "\n"
    "Checking:\n"
    "  validate [--content DIR] load every table of a content folder (and, when it\n"
    "                           has them, its templates and scene, window.json and\n"
    "                           mix.json, as every run does) and report each\n"
    "                           problem (default: the game's own content, found\n"
    "                           from where this program lies)\n"
    "\n"
    "  --help                   this text\n"
    "  --version                the program's version\n"
    "\n"
    "Exit status: 0 on success, 2 on any error.\n";

enum class Operation { MakeDatas, DeleteDatas, MakeCopyOfLast };

// Returns the error status after printing, so a caller can report and leave in one `return
// Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return kError;
}

int FailAll(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", kProgram, e.c_str());
    return kError;
}

// These overloads give Apply one way to count rows whatever the table type. A boss table keeps its
// records in `waveDatas` too.
std::size_t RowCount(const StatTable& t) {
    return t.statDatas.size();
}
std::size_t RowCount(const WaveTable& t) {
    return t.waveDatas.size();
}
std::size_t RowCount(const BossTable& t) {
    return t.waveDatas.size();
}

bool CopyLast(WaveTable& t) {
    return t.MakeCopyOfLast();
}
bool CopyLast(BossTable& t) {
    return t.MakeCopyOfLast();
}
// Only here so that Apply compiles for StatTable: its switch names CopyLast for each table type.
// RunAuthoring passes canCopy as false for stat tables, so Apply refuses the operation before it
// gets this far.
bool CopyLast(StatTable&) {
    return false;
}

// Adds a plain "s" for any count but one: 1 gives "1 row", 0 gives "0 rows". A noun with another
// plural would come out wrong.
std::string Counted(std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Parses the text into a table, changes that table in memory and writes it back only once the
// operation has succeeded. Each earlier return leaves the file as it was. `noun` is what the
// closing message calls a row, and `canCopy` says whether the table type supports
// make-copy-of-last.
template <class Table>
int Apply(Operation op, const std::string& path, const std::string& text, const char* noun, bool canCopy) {
    Table table;
    std::vector<std::string> errors;
    // Only the structure is checked: a table being written may still be short.
    if (!TableJson::Parse(text, path, table, errors, TableCheck::Structure)) return FailAll(errors);
    if (op == Operation::MakeCopyOfLast && !canCopy)
        return Fail(path + ": make-copy-of-last works on wave and boss tables only; this is a stat table");

    // Taken before the table changes: both the failure message and the closing line need the old
    // count.
    const std::size_t before = RowCount(table);
    bool done = false;
    switch (op) {
        case Operation::MakeDatas:
            done = table.MakeDatas();
            break;
        case Operation::DeleteDatas:
            done = table.DeleteDatas();
            break;
        case Operation::MakeCopyOfLast:
            done = CopyLast(table);
            break;
    }
    // Nothing has been written yet, so a refused operation costs the designer nothing. With
    // makeDataNumber 5 and 3 rows, a refused delete reads "cannot delete 5 rows: the table holds
    // only 3".
    if (!done) {
        if (op == Operation::DeleteDatas)
            return Fail(path + ": cannot delete " +
                        Counted(static_cast<std::size_t>(table.makeDataNumber), "row") +
                        ": the table holds only " + std::to_string(before));
        return Fail(path + ": cannot make rows: the table has no rows to copy");
    }

    std::string error;
    if (!host::Files::WriteAtomic(path, TableJson::Dump(table), error)) return Fail(error);

    const std::size_t after = RowCount(table);
    const std::string name = std::filesystem::path(path).filename().string();
    // The counts are unsigned, so each branch subtracts the smaller from the larger; the other way
    // round would wrap to a huge number. Going from 10 rows to 7 prints "3 rows removed (now 7)".
    // An unchanged count is reported as 0 appended.
    if (after >= before)
        std::printf("%s: %s appended (now %zu)\n", name.c_str(), Counted(after - before, noun).c_str(),
                    after);
    else
        std::printf("%s: %s removed (now %zu)\n", name.c_str(), Counted(before - after, noun).c_str(), after);
    return kOk;
}

// Reads the file once and hands the same text to the kind detection and to Apply, so both judge
// the same content. The kind found picks the table type that Apply is built for.
int RunAuthoring(Operation op, const std::string& path) {
    std::string text, error;
    if (!TableJson::ReadText(path, text, error)) return Fail(error);
    switch (TableJson::DetectAuthoringKind(text, path, error)) {
        case AuthoringKind::Stat:
            return Apply<StatTable>(op, path, text, "row", false);
        case AuthoringKind::Wave:
            return Apply<WaveTable>(op, path, text, "record", true);
        case AuthoringKind::Boss:
            return Apply<BossTable>(op, path, text, "record", true);
        // Leaves the switch for the Fail below, which reports the `error` passed to the detection.
        case AuthoringKind::Unknown:
            break;
    }
    return Fail(error);
}

// Checks in stages, and a stage with problems ends the run with status 2 before the next begins.
// When --content is given more than once, the last one counts.
int RunValidate(const std::vector<std::string>& args) {
    std::string content;
    // Tells a missing flag from an empty value, which `content` alone can't: `--content=` leaves
    // it empty too, but must be refused rather than fall back to the default folder.
    bool named = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--content") {
            if (i + 1 >= args.size()) return Fail("validate: --content needs a folder");
            content = args[++i];
            named = true;
        } else if (a.rfind("--content=", 0) == 0) {
            content = a.substr(std::string("--content=").size());
            named = true;
        } else {
            return Fail("validate: unknown argument '" + a + "'");
        }
    }
    std::string error;
    if (!named) {
        if (!app::ContentFolder::OfThisProgram(content, error)) return Fail("validate: " + error);
    } else if (content.empty()) {
        return Fail("validate: --content needs a folder, not an empty value");
    }
    std::vector<std::string> errors;
    const GameTables tables = LoadGameTables(content, errors);
    if (!errors.empty()) {
        // The returned status is dropped here because a line with the total still follows.
        FailAll(errors);
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, content.c_str(),
                     Counted(errors.size(), "problem").c_str());
        return kError;
    }
    // A folder with templates and a scene is built as the game would build
    // it (without starting it), so that every template, reference and field
    // is checked too.
    namespace fs = std::filesystem;
    // Both must be there. A folder with only one of them is checked as tables only.
    const bool whole = fs::is_directory(fs::path(content) / "templates") && fs::exists(fs::path(content) / "scene.json");
    if (whole) {
        app::GameSession session;
        app::SessionOptions options;
        options.contentDir = content;
        // `errors` is empty on arrival, so the total below counts only what this load reports.
        if (!session.Load(options, errors)) {
            FailAll(errors);
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, content.c_str(),
                         Counted(errors.size(), "problem").c_str());
            return kError;
        }
        // Warnings are printed but leave the exit status at 0.
        for (const std::string& w : session.Warnings()) std::fprintf(stderr, "%s: warning: %s\n", kProgram, w.c_str());
    } else if (host::Files::NameTaken(content + "/" + host::WindowContent::kFileName)) {
        // Without a scene the keys cannot be checked; the rest of the file can.
        host::WindowContent window;
        if (!host::WindowContent::Load(content, window, errors)) return FailAll(errors);
    }
    // There are several stat tables, so their rows are summed: tables of 10 and 12 rows show as
    // 22.
    std::size_t statRows = 0;
    for (const StatTable& s : tables.statTables) statRows += s.statDatas.size();
    std::printf(
        "%s: content OK (%zu waves, %zu boss records, %zu enemies, %zu perks, %zu stat rows, %zu sounds%s)\n",
        content.c_str(), tables.waveTable.waveDatas.size(), tables.bossTable.waveDatas.size(),
        tables.enemyTable.enemyDatas.size(), tables.perkTable.perkDatas.size(), statRows,
        tables.soundTable.soundDataList.size(), whole ? "; templates and scene too" : "; tables only");
    return kOk;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return kError;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return kOk;
    }
    if (command == "--version") {
        std::printf("%s %s\n", kProgram, IDLE_VERSION);
        return kOk;
    }
    if (command == "validate") return RunValidate({args.begin() + 1, args.end()});

    // Needs no starting value: each branch below either sets it or returns.
    Operation op;
    if (command == "make-datas")
        op = Operation::MakeDatas;
    else if (command == "delete-datas")
        op = Operation::DeleteDatas;
    else if (command == "make-copy-of-last")
        op = Operation::MakeCopyOfLast;
    else
        return Fail("unknown command '" + command + "' (see --help)");
    // The command itself is counted, so 2 means the command and one FILE.
    if (args.size() != 2) return Fail(command + " needs exactly one FILE");
    return RunAuthoring(op, args[1]);
}

}  // namespace

int main(int argc, char** argv) {
    // Turns an escaping standard exception into a message and status 2, where it would otherwise
    // terminate the program without the documented exit status.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    }
}
