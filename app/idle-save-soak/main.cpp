// Kills a game that saves in a loop at random moments and checks that every
// restart finds a save it can load, holding a state that was really saved,
// with no temporary file left behind.
//
// The parent starts this program again as a child (--child). The child loads
// the save through the game's own start-up, reports what it loaded, then
// saves in bursts: before a burst it reports the highest coin amount the burst
// may hand to the writer ("b N"); after the burst it waits for the writer and
// reports the amount now on disk ("w N"). Each burst adds one coin per save.
// Killed at any moment, the next start must load an amount between the last
// "w" (surely on disk) and the last "b" (the newest that may have landed).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "app/common/GameSession.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/Util/Coin.h"
#include "host/system/Files.h"
#include "host/system/Log.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string content = IDLE_DEFAULT_CONTENT;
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

// The child: load, report, then save in bursts until killed.
int RunChild(const Options& o) {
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
    if (!root || !root->SaveManager()->IsLoaded()) return 2;
    int unusable = 0;
    for (const std::string& line : so.log->Lines())
        if (line.find("cannot be used") != std::string::npos || line.find("Made New Save") != std::string::npos) ++unusable;
    const std::string folder = root->SaveManager()->SavePath();
    Say("loaded " + std::to_string(root->OutGameVariables()->Coin) + " leftovers " +
        std::to_string(CountTemporaries(folder)) + " unusable " + std::to_string(unusable));

    std::mt19937 random(static_cast<unsigned>(o.seed));
    for (;;) {
        const int burst = 1 + static_cast<int>(random() % 20);
        const double coin = root->OutGameVariables()->Coin;
        Say("b " + std::to_string(coin + burst));
        for (int i = 0; i < burst; ++i) Game::Util::Coin::AddCoin(1.0);
        root->SaveManager()->Flush();
        Say("w " + std::to_string(root->OutGameVariables()->Coin));
    }
}

struct ChildReport {
    bool loaded = false;
    double loadedCoin = 0.0;
    int leftovers = 0;
    int unusable = 0;
    double written = NAN;  // last amount surely on disk
    double mayHave = NAN;  // newest amount that may have landed
    bool midBurst = false;  // killed between a "b" and its "w"
};

void ReadReport(const std::string& text, ChildReport& r) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line cut by the kill tells nothing
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("loaded ", 0) == 0) {
            r.loaded = std::sscanf(line.c_str(), "loaded %lf leftovers %d unusable %d", &r.loadedCoin, &r.leftovers,
                                   &r.unusable) == 3;
            r.written = r.mayHave = r.loadedCoin;
        } else if (line.rfind("b ", 0) == 0) {
            r.mayHave = std::atof(line.c_str() + 2);
            r.midBurst = true;
        } else if (line.rfind("w ", 0) == 0) {
            r.written = std::atof(line.c_str() + 2);
            r.midBurst = false;
        }
    }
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
        if (text.find('\n') != std::string::npos) break;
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
    int failures = 0, wrote = 0;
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
        if (havePrevious && (r.loadedCoin < previous.written || r.loadedCoin > previous.mayHave))
            fail(k, "loaded " + std::to_string(r.loadedCoin) + " coins; the save on disk must hold between " +
                        std::to_string(previous.written) + " and " + std::to_string(previous.mayHave));
        if (!last && r.midBurst) ++wrote;
        previous = r;
        havePrevious = true;
        if (o.kills >= 20 && k % (o.kills / 10) == 0 && k > 0 && !last)
            std::cerr << "  " << k << " / " << o.kills << " kills\n";
        if (failures > 10) break;
    }
    if (scratch) fs::remove_all(o.dataDir);
    std::cout << o.kills << " kills at random moments, " << wrote << " of them during a burst of saves: " << failures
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
    if (o.child) return RunChild(o);
    return RunParent(argv[0], o);
}
