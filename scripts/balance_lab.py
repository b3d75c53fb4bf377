#!/usr/bin/env python3
"""The balance lab: plays the headless game several ways on a content folder
and prints what it measured, with charts.

For each seed:
  - a player who buys the cheapest stat whenever one is affordable and never
    buys perks (--auto-buy cheapest), and one who also spends its gems on the
    cheapest perk level (--auto-buy cheapest+perks), 150 game minutes each:
    the game minute each wave is first reached, and the coins held;
  - a player who buys nothing, 30 minutes: the first wave lost;
  - for each wall W: the stats-only buyer's save as wave W first starts,
    restarted eight hours later on the --now clock, spending the offline
    reward at once: the coins it paid and the stat levels they bought.

Charts (PNG, drawn with matplotlib) go to CHART_DIR: waves.png (the wave
reached over game time) and coins.png (the coins earned in play over game
time), one line per buyer and seed.
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import subprocess
import sys
import tempfile

START = "2026-01-01T00:00:00Z"
BUYER_SECONDS = 9000
IDLE_SECONDS = 1800
FILETIME_UNIX_EPOCH = 116444736000000000
BUYERS = {"stats": "cheapest", "perks": "cheapest+perks"}
BUYER_NAMES = {"stats": "cheapest stat, never a perk", "perks": "cheapest stat and cheapest perk"}


def say(text):
    print("balance: " + text, file=sys.stderr, flush=True)


class Lab:
    def __init__(self, game, content, work):
        self.game, self.content, self.work = game, content, work

    def run(self, seed, *flags):
        cmd = [self.game, "--headless", "--content", self.content, "--seed", str(seed), *flags]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(" ".join(cmd) + " failed:\n" + done.stderr)

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def buyer(self, seed, kind):
        """A 150-minute run; returns (first minute of each shown wave, coins earned over time)."""
        trace = self.path(f"{kind}-{seed}.jsonl")
        self.run(seed, "--seconds", str(BUYER_SECONDS), "--auto-buy", BUYERS[kind], "--data-dir",
                 self.path(f"{kind}-{seed}"), "--now", START, "--trace", trace)
        # The coins held go up and down with every purchase, too fast to read;
        # the coins earned so far (kills and wave clears) tell the economy's pace.
        first, coins, earned = {}, [], 0.0
        with open(trace) as f:
            for line in f:
                # Most lines are hits and spawns: only these events move the waves and coins.
                if '"wave-started"' in line:
                    e = json.loads(line)
                    first.setdefault(e["shown"], e["time"] / 60)
                elif '"enemy-killed"' in line:
                    e = json.loads(line)
                    earned += e["reward"]
                    minute = e["time"] / 60
                    # One point a game second is plenty for a chart.
                    if not coins or minute - coins[-1][0] >= 1 / 60:
                        coins.append((minute, earned))
                    else:
                        coins[-1] = (coins[-1][0], earned)
        os.remove(trace)
        return first, coins

    def idle(self, seed):
        trace = self.path(f"idle-{seed}.jsonl")
        self.run(seed, "--seconds", str(IDLE_SECONDS), "--data-dir", self.path(f"idle-{seed}"), "--now", START,
                 "--trace", trace)
        lost = None
        with open(trace) as f:
            for line in f:
                if '"wave-lost"' in line:
                    lost = json.loads(line)
                    break
        os.remove(trace)
        return lost

    def away(self, seed, wall, first):
        """Eight hours away from the wall: the reward, and the levels it buys."""
        if wall not in first:
            return None
        folder = self.path(f"away-{seed}-{wall}")
        left = self.path(f"left-{seed}-{wall}.json")
        # Stopped just after wave WALL first starts: the save then holds the
        # last cleared wave WALL - 1.
        self.run(seed, "--seconds", str(first[wall] * 60 + 1), "--auto-buy", "cheapest", "--data-dir", folder,
                 "--now", START, "--state", left)
        ticks = json.load(open(os.path.join(folder, "saves", "saveTime.json")))["value"]
        ticks += 8 * 3600 * 10**7 - FILETIME_UNIX_EPOCH
        back = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=ticks // 10**7)
        back_text = back.strftime("%Y-%m-%dT%H:%M:%S") + ".%07dZ" % (ticks % 10**7)
        # One purchase a frame, and in one game second of the restarted wave no
        # enemy has reached the gun: what is bought is bought with the reward.
        trace = self.path(f"back-{seed}-{wall}.jsonl")
        self.run(seed, "--frames", "60", "--auto-buy", "cheapest", "--data-dir", folder, "--now", back_text,
                 "--trace", trace)
        events = [json.loads(l) for l in open(trace)]
        reward = next(e for e in events if e["event"] == "offline-reward")
        bought = sum(e["event"] == "purchase-made" for e in events)
        state = json.load(open(left))
        return {"perMinute": reward["perMinute"], "coins": reward["coins"], "minutes": reward["minutes"],
                "levels": bought, "cleared": state["ClearedWave"] + 1, "left": state["Coin"]}


def measure(lab, seed, walls):
    result = {"seed": seed}
    for kind in BUYERS:
        say(f"seed {seed}: {BUYER_NAMES[kind]}, {BUYER_SECONDS // 60} game minutes...")
        result[kind] = lab.buyer(seed, kind)
    say(f"seed {seed}: buying nothing, {IDLE_SECONDS // 60} game minutes...")
    result["idle"] = lab.idle(seed)
    result["away"] = {}
    for wall in walls:
        say(f"seed {seed}: eight hours away at the wave-{wall} wall...")
        result["away"][wall] = lab.away(seed, wall, result["stats"][0])
    return result


def minutes(first, wave):
    return f"{first[wave]:.1f}" if wave in first else "-"


def report(results, walls):
    seeds = [r["seed"] for r in results]
    rows = []
    for kind, name in (("stats", "stats only"), ("perks", "with perks")):
        for w in (10, 20, 30):
            rows.append((f"wave {w} reached (game minutes, cheapest buyer, {name})",
                         [minutes(r[kind][0], w) for r in results]))
        rows.append((f"wave 10 holds the buyer ({name}, minutes)",
                     [f"{r[kind][0][11] - r[kind][0][10]:.1f}" if 10 in r[kind][0] and 11 in r[kind][0] else "-"
                      for r in results]))
        rows.append((f"furthest wave in {BUYER_SECONDS // 60} minutes ({name})",
                     [str(max(r[kind][0])) for r in results]))
    rows.append(("first wave lost when buying nothing",
                 [f"{r['idle']['shown']} (at {r['idle']['time'] / 60:.1f} min)" if r["idle"] else "none in 30 min"
                  for r in results]))
    for w in walls:
        cells = []
        for r in results:
            a = r["away"].get(w)
            coins = f"{a['coins']:,.0f}".replace(",", " ") if a else ""
            cells.append(f"{coins} coins, {a['levels']} levels" if a else "not reached")
        cleared = next((r["away"][w]["cleared"] for r in results if r["away"].get(w)), w - 1)
        per = next((r["away"][w]["perMinute"] for r in results if r["away"].get(w)), 0)
        rows.append((f"eight hours away at the wave-{w} wall (last cleared wave {cleared}, {per:g} coins a minute)",
                     cells))
    print("| figure | " + " | ".join(f"seed {s}" for s in seeds) + " |")
    print("|---|" + "---|" * len(seeds))
    for name, cells in rows:
        print(f"| {name} | " + " | ".join(cells) + " |")


def charts(results, out_dir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    os.makedirs(out_dir, exist_ok=True)
    colours = {"stats": "tab:blue", "perks": "tab:orange"}
    styles = ["-", "--", ":"]

    def draw(name, title, ylabel, series, log=False):
        fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
        for i, r in enumerate(results):
            for kind in BUYERS:
                xs, ys = series(r[kind])
                ax.plot(xs, ys, styles[i % len(styles)], color=colours[kind], linewidth=1.3,
                        label=f"{BUYER_NAMES[kind]}, seed {r['seed']}", drawstyle="steps-post")
        ax.set_title(title)
        ax.set_xlabel("game minutes")
        ax.set_ylabel(ylabel)
        if log:
            ax.set_yscale("log")
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=8)
        fig.tight_layout()
        path = os.path.join(out_dir, name)
        fig.savefig(path)
        plt.close(fig)
        say(f"wrote {path}")

    def waves(run):
        first = run[0]
        ws = sorted(first, key=lambda w: first[w])
        return [first[w] for w in ws] + [BUYER_SECONDS / 60], [w for w in ws] + [ws[-1]]

    def coins(run):
        pts = run[1]
        return [p[0] for p in pts], [p[1] for p in pts]

    draw("waves.png", "The furthest wave reached", "wave (as shown)", waves)
    draw("coins.png", "Coins earned in play (kills and wave clears)", "coins earned so far (log scale)", coins,
         log=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("content", nargs="?", default="content")
    parser.add_argument("--seeds", default="1,2,3", help="comma-separated seeds (default 1,2,3)")
    parser.add_argument("--walls", default="10,20,30", help="comma-separated walls (default 10,20,30)")
    parser.add_argument("--charts", default="docs/balance", help="folder of the charts (default docs/balance)")
    parser.add_argument("--no-charts", action="store_true", help="figures only")
    parser.add_argument("--game", default="build/release/idle-defence")
    parser.add_argument("--jobs", type=int, default=3, help="seeds measured at once (default 3)")
    a = parser.parse_args()
    try:
        seeds = [int(s) for s in a.seeds.split(",")]
        walls = [int(w) for w in a.walls.split(",")]
    except ValueError:
        parser.error("--seeds and --walls take whole numbers separated by commas")
    if any(w < 2 for w in walls):
        parser.error("a wall is a wave number of 2 or more")
    if not os.access(a.game, os.X_OK):
        parser.error(f"build the release preset first ({a.game} is missing)")
    if not a.no_charts:
        try:
            import matplotlib  # noqa: F401
        except ImportError:
            parser.error("the charts need matplotlib: apt-get install python3-matplotlib (or pass --no-charts)")
    with tempfile.TemporaryDirectory() as work:
        lab = Lab(a.game, a.content, work)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            results = list(pool.map(lambda s: measure(lab, s, walls), seeds))
    report(results, walls)
    if not a.no_charts:
        charts(results, a.charts)


if __name__ == "__main__":
    main()
