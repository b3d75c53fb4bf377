// Every input is read as each kind of balance table. Reading never throws or
// crashes; a table it accepts writes out as text that reads back as an equal
// table and writes out the same again, in both checking modes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzContent.h"
#include "game/Data/BossTable.h"
#include "game/Data/BulletTable.h"
#include "game/Data/EnemyTable.h"
#include "game/Data/ExpTable.h"
#include "game/Data/GunTable.h"
#include "game/Data/PerkTable.h"
#include "game/Data/SoundTable.h"
#include "game/Data/StatTable.h"
#include "game/Data/TableJson.h"
#include "game/Data/WaveTable.h"

namespace {

using namespace Game::Data;

// Table cannot be deduced from the arguments, so callers name it explicitly. A refused input is a
// normal outcome and ends the check early; the round trip applies to accepted input.
template <class Table>
void Check(const std::string& input, const char* kind, TableCheck check) {
    Table table;
    std::vector<std::string> errors;
    const bool accepted = TableJson::Parse(input, "fuzz.json", table, errors, check);
    // Acceptance and an empty message list must go together: accepted with one message compares
    // true with false and fails, as does a refusal without a message.
    if (accepted != errors.empty())
        Fuzz::Fail(std::string(kind) + ": the result disagrees with the messages", input);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const std::string& e : errors)
        if (e.rfind("fuzz.json: ", 0) != 0) Fuzz::Fail(std::string(kind) + ": a message without the file: " + e, input);
    if (!accepted) return;
    const std::string written = TableJson::Dump(table);
    Table back;
    std::vector<std::string> backErrors;
    // The written text is read under the same checking mode that accepted the input.
    if (!TableJson::Parse(written, "fuzz.json", back, backErrors, check))
        Fuzz::Fail(std::string(kind) + ": the written table is refused: " + backErrors.front() + "\n" + written, input);
    if (!(back == table)) Fuzz::Fail(std::string(kind) + ": reads back different:\n" + written, input);
    if (TableJson::Dump(back) != written) Fuzz::Fail(std::string(kind) + ": writing again changes the text", input);
}

template <class Table>
void CheckBoth(const std::string& input, const char* kind) {
    // Each mode parses the input afresh, so a refusal in one does not skip the other.
    Check<Table>(input, kind, TableCheck::Structure);
    Check<Table>(input, kind, TableCheck::Content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The explicit length keeps zero bytes inside the input.
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckBoth<GunTable>(input, "guns");
    CheckBoth<BulletTable>(input, "bullets");
    CheckBoth<EnemyTable>(input, "enemies");
    CheckBoth<WaveTable>(input, "waves");
    CheckBoth<BossTable>(input, "bosses");
    CheckBoth<PerkTable>(input, "perks");
    CheckBoth<StatTable>(input, "stats");
    CheckBoth<SoundTable>(input, "sounds");
    CheckBoth<ExpTable>(input, "exp");
    std::string error;
    // The answer is discarded; the call only has to return for arbitrary text.
    static_cast<void>(TableJson::DetectAuthoringKind(input, "fuzz.json", error));
    return 0;
}
