#pragma once
// The loaded content of one scene: the balance tables, with their template
// names resolved. The game's components read it when content builds them.
#include <string>
#include <vector>

#include "game/Data/GameTables.h"

namespace host {
class Scene;
class ContentLoader;
}  // namespace host

namespace Game {

class GameContent {
public:
    explicit GameContent(host::Scene&) {}
    const Data::GameTables& Tables() const { return tables_; }
    void SetTables(Data::GameTables tables) { tables_ = std::move(tables); }
    // Points every template name of the tables at the loaded template and
    // checks that it carries the component the table expects.
    void ResolveTemplates(const host::ContentLoader& loader, std::vector<std::string>& errors);

private:
    Data::GameTables tables_;
};

}  // namespace Game
