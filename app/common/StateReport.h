#pragma once
// What a headless run reports about the game: for tools, tests and balance runs.
#include <string>

namespace host {
class Scene;
}

namespace app {

// The game state as a JSON object: currencies, waves, stat and perk levels,
// the perk panel's unlocked and locked lists, the live stat values, the gun
// and its bullet options, the kills of the run, live enemies and the
// defence-line count.
std::string StateReportJson();
// One line for a terminal: wave, clock, coins, enemies.
std::string StatusLine();
// The one line a finished run prints: game seconds, the wave reached (as
// shown, from 1), coins, gems and kills.
std::string SummaryLine(double gameSeconds);
// Writes the report atomically; false with `error` set on failure.
bool WriteStateReport(const std::string& path, std::string& error);

}  // namespace app
