// Kills a game that saves and buys in a loop at random moments and checks
// that every restart finds a save it can load, holding a state that was
// really saved, never a purchase half done, with no temporary file left
// behind.
//
// The parent starts this program again as a child (--child). The child takes
// the data folder's lock and loads the save through the game's own start-up,
// reports what it loaded, then plays in bursts: it earns coins and gems and
// buys stat and perk levels through the shop's own purchase, each step of
// which saves. What it checks is the worth of a state: the coins held plus
// every coin the stat levels held have cost, and the same for gems and perk
// levels. Earning raises the worth; a whole purchase leaves it as it was; a
// purchase half on disk (the price paid, the level not given) lowers it by
// the price. Before a burst the child reports the highest worth the burst may
// hand to the writer ("b C G"); after it, having waited for the writer, the
// worth on disk ("w C G"). Killed at any moment, the next start must load a
// worth between the last "w" (surely on disk) and the last "b" (the newest
// that may have landed). The statistics loaded with it must agree with it:
// every stat and perk level held counted as bought, and every gem the perk
// levels cost counted as spent.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/common/ContentFolder.h"
#include "app/common/GameSession.h"
#include "game/Core/DataManager.h"
#include "game/Data/StatRegistry.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "game/Util/Amount.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/system/Files.h"
#include "host/system/FolderLock.h"
#include "host/system/Log.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string content;  // empty: the game's own
    std::string dataDir;
    int kills = 40;
    uint64_t seed = 1;
    bool child = false;
};

const char* kUsage =
    "usage: idle-save-soak [--kills N] [--seed N] [--content DIR] [--data-dir DIR]\n"
    "  Kills a saving game N times (default 40) at random moments and checks each restart.\n"
    "  Without --data-dir a scratch folder is used and removed at the end.\n";

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = a + " needs a non-empty value";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--child") {
            o.child = true;
        } else if (a == "--content") {
            if (!value(o.content)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--kills" || a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (errno != 0 || *end != '\0' || v[0] == '-' || (a == "--kills" && (n < 1 || n > 1'000'000))) {
                error = a + " takes a whole number" + (a == "--kills" ? " from 1 to 1000000" : "") + ", not '" + v + "'";
                return false;
            }
            if (a == "--kills") o.kills = static_cast<int>(n);
            else o.seed = n;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // One write per line, unbuffered: a kill must never leave a half-told state behind.
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

int CountTemporaries(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.ends_with(".link")) ++n;
    }
    return n;
}

using Game::Data::PerkType;
using Game::Data::StatType;

// Every stat the shop sells, in the save's order.
std::vector<StatType> Stats() {
    std::vector<StatType> types;
    for (const auto& kind : Game::Data::StatRegistry::All()) types.push_back(kind.type);
    return types;
}
constexpr double kCoinsEarned = 1000.0;  // per earning step: enough to keep buying

// The coins the stat levels held have cost, or (with a level of its own) what
// the next level of `type` costs.
double StatPrice(const Game::DataManager& data, StatType type, int level) {
    return std::trunc(Game::Util::Amount::Saturate(data.GetCoinOfStat(type, level)));
}

struct Worth {
    double coin = 0.0;
    double gem = 0.0;
};

Worth WorthOf(const Game::OutGame::OutGameVariables& v, const Game::DataManager& data) {
    Worth w{v.Coin, static_cast<double>(v.Gem)};
    for (StatType t : Stats())
        for (int l = 1; l < Game::Util::GetReference::GetPlayerLevelOf(t); ++l) w.coin += StatPrice(data, t, l);
    for (const auto& [type, level] : v.CurrentPerks)
        for (int l = 0; l < level; ++l) w.gem += data.FindPerkCostAtLevel(type, l);
    return w;
}

// Whether the statistics count the levels the state holds, all of them bought
// in this soak's folder; empty when they do, else what differs.
std::string StatisticsDisagreement(const Game::OutGame::OutGameVariables& v, const Game::DataManager& data) {
    auto* keeper = Game::Util::GetReference::Statistics();
    if (!keeper || !keeper->IsLoaded()) return "no statistics loaded";
    const Game::OutGame::GameStatistics& s = keeper->Current();
    auto count = [](const auto& counts, auto key) {
        const auto it = counts.find(key);
        return it == counts.end() ? int64_t{0} : it->second;
    };
    for (StatType t : Stats()) {
        const int64_t held = Game::Util::GetReference::GetPlayerLevelOf(t) - 1;
        if (count(s.statLevelsBought, t) != held)
            return "stat " + std::to_string(static_cast<int>(t)) + ": " + std::to_string(held) + " levels held, " +
                   std::to_string(count(s.statLevelsBought, t)) + " counted as bought";
    }
    int64_t gems = 0;
    for (const auto& [type, level] : v.CurrentPerks) {
        if (type == PerkType::None) continue;
        if (count(s.perkLevelsBought, type) != level)
            return "perk " + std::to_string(static_cast<int>(type)) + ": " + std::to_string(level) + " levels held, " +
                   std::to_string(count(s.perkLevelsBought, type)) + " counted as bought";
        for (int l = 0; l < level; ++l) gems += data.FindPerkCostAtLevel(type, l);
    }
    if (s.gemsSpent != gems)
        return std::to_string(gems) + " gems paid for the perks held, " + std::to_string(s.gemsSpent) +
               " counted as spent";
    return {};
}

std::string Text(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// The child: lock, load, report, then play in bursts until killed.
int RunChild(const Options& o) {
    std::string error;
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    auto lock = host::FolderLock::ForThisPlatform();
    if (lock->Acquire(o.dataDir, error) == host::FolderLock::Result::InUse) {
        Say("locked out: " + error);
        return 2;
    }
    app::SessionOptions so;
    so.contentDir = o.content;
    so.dataDir = o.dataDir;
    so.log = std::make_shared<host::Log>();
    app::GameSession session;
    std::vector<std::string> errors;
    if (!session.Load(so, errors)) {
        for (auto& e : errors) std::cerr << e << "\n";
        return 2;
    }
    session.Step(1.f / 60.f);  // the first frame loads the save
    auto* root = Game::OutGame::OutGameManager::Instance();
    auto* data = Game::Util::GetReference::DataManager();
    if (!root || !root->SaveManager()->IsLoaded() || !data) return 2;
    int unusable = 0;
    for (const std::string& line : so.log->Lines())
        if (line.find("cannot be used") != std::string::npos || line.find("Made New Save") != std::string::npos) ++unusable;
    const std::string folder = root->SaveManager()->SavePath();
    auto& vars = *root->OutGameVariables();
    // What a purchase half on disk would have paid: the price of each item's next level as loaded.
    std::string stats, perks;
    for (StatType t : Stats())
        stats += (stats.empty() ? "" : ",") + Text(StatPrice(*data, t, Game::Util::GetReference::GetPlayerLevelOf(t)));
    for (const auto& [type, level] : vars.CurrentPerks)
        if (type != PerkType::None) perks += (perks.empty() ? "" : ",") + std::to_string(data->FindPerkCostAtLevel(type, level));
    const Worth loaded = WorthOf(vars, *data);
    // The disagreement goes last, on a line of its own: it holds spaces.
    Say("loaded " + Text(loaded.coin) + " " + Text(loaded.gem) + " leftovers " + std::to_string(CountTemporaries(folder)) +
        " unusable " + std::to_string(unusable) + " stat " + stats + " perk " + perks);
    Say("statistics " + StatisticsDisagreement(vars, *data));

    std::mt19937 random(static_cast<unsigned>(o.seed));
    const std::vector<StatType> statTypes = Stats();
    std::vector<PerkType> perkTypes;
    for (const auto& [type, level] : vars.CurrentPerks)
        if (type != PerkType::None) perkTypes.push_back(type);
    long purchases = 0;
    for (;;) {
        // 0: earn coins, 1: earn a gem, 2: buy a stat level, 3: buy a perk level.
        std::vector<int> steps(1 + random() % 20);
        Worth most = WorthOf(vars, *data);
        for (int& step : steps) {
            step = static_cast<int>(random() % 8);  // mostly purchases, which is what may tear
            if (step == 0) most.coin += kCoinsEarned;
            if (step == 1) most.gem += 1;
        }
        Say("b " + Text(most.coin) + " " + Text(most.gem));
        for (int step : steps) {
            if (step == 0) Game::Util::Coin::AddCoin(kCoinsEarned);
            if (step == 1) Game::Util::Gem::AddGem(1);
            using Game::OutGame::PurchaseResult;
            using Game::OutGame::ShopPurchase;
            if (step >= 2 && step < 5 &&
                ShopPurchase::BuyStat(statTypes[random() % statTypes.size()], nullptr) == PurchaseResult::Bought)
                ++purchases;
            if (step >= 5 && ShopPurchase::BuyPerk(perkTypes[random() % perkTypes.size()], nullptr) ==
                                 PurchaseResult::Bought)
                ++purchases;
        }
        root->SaveManager()->Flush();
        const Worth now = WorthOf(vars, *data);
        Say("w " + Text(now.coin) + " " + Text(now.gem) + " " + std::to_string(purchases));
    }
}

struct ChildReport {
    bool loaded = false;
    Worth loadedWorth;
    std::vector<double> statPrices, perkPrices;  // of the next level of each item, as loaded
    int leftovers = 0;
    int unusable = 0;
    bool statisticsTold = false;
    std::string statisticsDisagree;  // empty when the statistics agree with the save
    Worth written{NAN, NAN};  // last worth surely on disk
    Worth mayHave{NAN, NAN};  // newest worth that may have landed
    bool midBurst = false;  // killed between a "b" and its "w"
    long purchases = 0;
};

std::vector<double> Numbers(const std::string& list) {
    std::vector<double> out;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        out.push_back(std::atof(list.substr(at, end - at).c_str()));
        at = end + 1;
    }
    return out;
}

void ReadReport(const std::string& text, ChildReport& r) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line cut by the kill tells nothing
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("loaded ", 0) == 0) {
            char stats[512] = "", perks[512] = "";
            r.loaded = std::sscanf(line.c_str(), "loaded %lf %lf leftovers %d unusable %d stat %511s perk %511s",
                                   &r.loadedWorth.coin, &r.loadedWorth.gem, &r.leftovers, &r.unusable, stats,
                                   perks) == 6;
            r.statPrices = Numbers(stats);
            r.perkPrices = Numbers(perks);
            r.written = r.mayHave = r.loadedWorth;
        } else if (line.rfind("statistics", 0) == 0) {
            r.statisticsTold = true;
            r.statisticsDisagree = line.size() > 11 ? line.substr(11) : std::string();
        } else if (line.rfind("b ", 0) == 0) {
            std::sscanf(line.c_str(), "b %lf %lf", &r.mayHave.coin, &r.mayHave.gem);
            r.midBurst = true;
        } else if (line.rfind("w ", 0) == 0) {
            std::sscanf(line.c_str(), "w %lf %lf %ld", &r.written.coin, &r.written.gem, &r.purchases);
            r.midBurst = false;
        }
    }
}

bool Within(double x, double low, double high) { return x >= low && x <= high; }

// What a restart loaded, against what the run before it may have left.
enum class Loaded { AsSaved, HalfDone, Lost };

Loaded Judge(const ChildReport& r, const ChildReport& before) {
    const Worth& w = r.loadedWorth;
    const bool coins = Within(w.coin, before.written.coin, before.mayHave.coin);
    const bool gems = Within(w.gem, before.written.gem, before.mayHave.gem);
    if (coins && gems) return Loaded::AsSaved;
    // A price paid without its level lowers the worth by that price.
    if (gems)
        for (double price : r.statPrices)
            if (price > 0 && Within(w.coin + price, before.written.coin, before.mayHave.coin)) return Loaded::HalfDone;
    if (coins)
        for (double price : r.perkPrices)
            if (price > 0 && Within(w.gem + price, before.written.gem, before.mayHave.gem)) return Loaded::HalfDone;
    return Loaded::Lost;
}

// Starts a child, lets it save for `saveFor`, kills it (or not), and reads what it told.
bool RunOnce(const char* self, const Options& o, uint64_t childSeed, std::chrono::microseconds saveFor, bool kill,
             ChildReport& report, std::string& error) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "cannot fork";
        return false;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const std::string seed = std::to_string(childSeed);
        ::execl(self, self, "--child", "--content", o.content.c_str(), "--data-dir", o.dataDir.c_str(), "--seed",
                seed.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[4096];
    // Wait for the load to be reported, then give it its time to save.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (std::count(text.begin(), text.end(), '\n') >= 2) break;  // the load and its statistics
    }
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + saveFor;
    while (std::chrono::steady_clock::now() < until) {
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<size_t>(n));
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, kill ? SIGKILL : SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::fcntl(pipeFds[0], F_SETFL, 0);
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    ReadReport(text, report);
    if (!report.loaded) {
        error = "the game did not start: " + text.substr(0, 200);
        return false;
    }
    return true;
}

int RunParent(const char* self, Options o) {
    const bool scratch = o.dataDir.empty();
    if (scratch) o.dataDir = (fs::temp_directory_path() / ("idle-save-soak-" + std::to_string(::getpid()))).string();
    std::mt19937_64 random(o.seed);
    std::uniform_int_distribution<int> delayUs(0, 40'000);
    ChildReport previous;
    bool havePrevious = false;
    int failures = 0, wrote = 0, halfDone = 0, lost = 0;
    long purchases = 0;
    auto fail = [&](int k, const std::string& what) {
        ++failures;
        std::cerr << "restart " << k << ": " << what << "\n";
    };
    for (int k = 0; k <= o.kills; ++k) {
        ChildReport r;
        std::string error;
        // The last start is only checked, never killed mid-save.
        const bool last = k == o.kills;
        if (!RunOnce(self, o, random(), std::chrono::microseconds(last ? 0 : delayUs(random)), !last, r, error)) {
            fail(k, error);
            break;
        }
        if (r.leftovers != 0) fail(k, std::to_string(r.leftovers) + " temporary files left after loading");
        if (k > 0 && r.unusable != 0) fail(k, "the save could not be loaded as written");
        if (!r.statisticsTold) fail(k, "the statistics were not told");
        else if (!r.statisticsDisagree.empty()) fail(k, "the statistics disagree with the save: " + r.statisticsDisagree);
        if (havePrevious) {
            const Loaded judged = Judge(r, previous);
            const std::string loaded = "loaded a worth of " + Text(r.loadedWorth.coin) + " coins and " +
                                       Text(r.loadedWorth.gem) + " gems; the save on disk must hold " +
                                       Text(previous.written.coin) + " to " + Text(previous.mayHave.coin) +
                                       " coins and " + Text(previous.written.gem) + " to " +
                                       Text(previous.mayHave.gem) + " gems";
            if (judged == Loaded::HalfDone) {
                ++halfDone;
                fail(k, "a purchase half done: " + loaded);
            } else if (judged == Loaded::Lost) {
                ++lost;
                fail(k, loaded);
            }
        }
        if (!last && r.midBurst) ++wrote;
        purchases += r.purchases;
        previous = r;
        havePrevious = true;
        if (o.kills >= 20 && k % (o.kills / 10) == 0 && k > 0 && !last)
            std::cerr << "  " << k << " / " << o.kills << " kills\n";
        if (failures > 10) break;
    }
    if (scratch) fs::remove_all(o.dataDir);
    std::cout << o.kills << " kills at random moments, " << wrote << " of them during a burst of saves and "
              << purchases << " purchases: " << halfDone << " half-done, " << lost << " lost, " << failures
              << " bad restarts\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        std::cerr << "idle-save-soak: " << error << "\n" << kUsage;
        return 2;
    }
    if (o.content.empty() && !app::ContentFolder::OfThisProgram(o.content, error)) {
        std::cerr << "idle-save-soak: " << error << "\n";
        return 2;
    }
    if (o.child) return RunChild(o);
    return RunParent(argv[0], o);
}
