#pragma once
// Reading and writing the balance tables as JSON content files. Keys are the
// record field names in field order; enumerations are written by member name;
// templates and sprites by their names. Floats are written in the shortest
// form that reads back as the same float.
//
// Reading never throws: every problem becomes one line in `errors`, naming the
// file and the field path, e.g.
//   content/tables/waves.json: waveDatas[3].enemyWave[0].cycle: must be greater than 0
#include <string>
#include <string_view>
#include <vector>

namespace Game::Data {

class GunTable;
class BulletTable;
class EnemyTable;
class WaveTable;
class BossTable;
class PerkTable;
class StatTable;
class SoundTable;
class ExpTable;

// How much a read checks. Structure: keys, types and the value rules of single
// fields (a positive cycle, Number at least 1, ...), enough to run the
// authoring operations on a table that is still being written. Content adds
// what the running game relies on: non-empty lists, at least ten waves, unique
// keys, perk levels numbered from 1.
enum class TableCheck { Structure, Content };

// The tables that carry authoring operations, told apart by their keys.
enum class AuthoringKind { Unknown, Stat, Wave, Boss };

class TableJson {
public:
    // `fileName` only names the file in messages. Returns true when no error
    // was added; `out` then holds the table. On failure `out` holds whatever
    // could be read.
    template <class Table>
    static bool Parse(std::string_view text, const std::string& fileName, Table& out,
                      std::vector<std::string>& errors, TableCheck check = TableCheck::Content);

    // The table as JSON text, ending with a newline. Reading it back gives an
    // equal table.
    template <class Table>
    static std::string Dump(const Table& table);

    // Parse of a whole file; a file that cannot be read is one error.
    template <class Table>
    static bool Load(const std::string& path, Table& out, std::vector<std::string>& errors,
                     TableCheck check = TableCheck::Content);

    static bool ReadText(const std::string& path, std::string& text, std::string& error);

    // Stat tables have "statDatas"; wave and boss tables both have "waveDatas",
    // and only the wave table has its growth and generation settings. Unknown
    // comes with a message naming the file in `error`.
    static AuthoringKind DetectAuthoringKind(std::string_view text, const std::string& fileName,
                                             std::string& error);
};

}  // namespace Game::Data
