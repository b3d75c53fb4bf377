#!/usr/bin/env python3
"""Synthesises every sound of the game into content/sfx/ as 16-bit mono WAV.

Each clip is a few oscillators and noise under an envelope; the music is a
short chord loop that ends where it starts. Only the standard library is
used. Run: tools/make_sounds.py [CONTENT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note(n):
    """Frequency of a note counted in semitones from A4."""
    return 440.0 * 2 ** (n / 12.0)


def env(t, length, attack=0.005, release=None):
    if t < attack:
        return t / attack
    release = length - attack if release is None else release
    left = length - t
    if left < release:
        return max(0.0, left / release)
    return 1.0


def square(phase):
    return 1.0 if (phase % 1.0) < 0.5 else -1.0


def tri(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def saw(phase):
    return 2 * (phase % 1.0) - 1


def render(length, fn):
    n = int(length * RATE)
    return [fn(i / RATE) for i in range(n)]


def add(into, clip, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(clip)
    if len(into) < need:
        into.extend([0.0] * (need - len(into)))
    for i, v in enumerate(clip):
        into[start + i] += v * gain


class Noise:
    def __init__(self, seed, smooth=0.0):
        self.r = random.Random(seed)
        self.smooth = smooth
        self.last = 0.0

    def __call__(self):
        v = self.r.uniform(-1, 1)
        self.last = self.last * self.smooth + v * (1 - self.smooth)
        return self.last


def tone(freq_at, length, shape=math.sin, vol=0.5, attack=0.005, release=None):
    phase = [0.0]

    def f(t):
        phase[0] += freq_at(t) / RATE
        s = shape(phase[0] * 2 * math.pi) if shape is math.sin else shape(phase[0])
        return s * vol * env(t, length, attack, release)
    return render(length, f)


def noise(length, vol, seed, smooth=0.0, attack=0.002, release=None):
    n = Noise(seed, smooth)
    return render(length, lambda t: n() * vol * env(t, length, attack, release))


def decay(clip, rate):
    return [v * math.exp(-rate * i / RATE) for i, v in enumerate(clip)]


# ---------------------------------------------------------------- clips

def click():
    return decay(tone(lambda t: 1400, 0.05, square, 0.25), 60)


def upgrade_stat():
    out = []
    add(out, decay(tone(lambda t: note(3), 0.18, tri, 0.45), 12))
    add(out, decay(tone(lambda t: note(10), 0.3, tri, 0.45), 9), 0.08)
    return out


def upgrade_perk():
    out = []
    for k, n in enumerate((3, 7, 10, 15)):
        add(out, decay(tone(lambda t, n=n: note(n), 0.35, tri, 0.35), 8), k * 0.07)
    add(out, decay(tone(lambda t: note(22), 0.4, math.sin, 0.2), 6), 0.28)
    return out


def shot():
    out = decay(noise(0.22, 0.8, 1), 22)
    add(out, decay(tone(lambda t: 140 - 300 * t, 0.15, math.sin, 0.8), 25))
    return out


def reload():
    out = []
    for at, f in ((0.0, 2200), (0.16, 1600)):
        add(out, decay(noise(0.05, 0.5, int(f), 0.3), 80), at)
        add(out, decay(tone(lambda t, f=f: f, 0.06, square, 0.15), 70), at)
    return out


def shell():
    out = []
    for at, f, g in ((0.0, 5200, 0.35), (0.09, 4700, 0.2), (0.15, 5000, 0.1)):
        add(out, decay(tone(lambda t, f=f: f, 0.05, math.sin, g), 90), at)
    return out


def hit():
    out = decay(noise(0.07, 0.5, 5, 0.5), 60)
    add(out, decay(tone(lambda t: 320 - 1500 * t, 0.06, math.sin, 0.5), 50))
    return out


def hit_critical():
    out = decay(noise(0.1, 0.7, 6, 0.2), 40)
    add(out, decay(tone(lambda t: 880, 0.25, tri, 0.3), 14))
    add(out, decay(tone(lambda t: 1320, 0.25, math.sin, 0.2), 14))
    return out


def electric():
    rnd = random.Random(9)
    jitter = [rnd.uniform(-1, 1) for _ in range(200)]
    return tone(lambda t: 90 + 60 * jitter[int(t * 400) % 200], 0.4, saw, 0.3, 0.01, 0.15)


def instant_kill():
    out = tone(lambda t: 1200 * math.exp(-6 * t), 0.5, square, 0.25, 0.005, 0.3)
    add(out, decay(noise(0.4, 0.35, 11, 0.6), 8))
    return out


def stage_clear():
    out = []
    for k, n in enumerate((0, 4, 7, 12)):
        add(out, tone(lambda t, n=n: note(n), 0.22, square, 0.16, 0.005, 0.1), k * 0.12)
    add(out, tone(lambda t: note(16), 0.6, tri, 0.35, 0.01, 0.45), 0.5)
    add(out, tone(lambda t: note(12), 0.6, tri, 0.25, 0.01, 0.45), 0.5)
    return out


def wave_lost():
    """A falling minor phrase over a low drone: the line did not hold."""
    out = []
    for k, n in enumerate((7, 3, 0, -5)):
        add(out, tone(lambda t, n=n: note(n), 0.3, square, 0.14, 0.005, 0.15), k * 0.2)
    add(out, tone(lambda t: note(-17) * (1 - 0.04 * t), 1.2, saw, 0.22, 0.02, 0.8), 0.0)
    add(out, tone(lambda t: note(-12), 0.7, tri, 0.3, 0.01, 0.5), 0.8)
    return out


def smoke():
    return noise(0.7, 0.45, 13, 0.92, 0.15, 0.5)


def enemy_attack():
    out = []
    for at in (0.0, 0.16):
        add(out, decay(tone(lambda t: 95 + 30 * math.sin(t * 60), 0.14, saw, 0.45), 18), at)
    return out


def enemy_dead(kind):
    if kind == 1:   # a wet squish, falling
        out = tone(lambda t: 300 * math.exp(-5 * t), 0.3, math.sin, 0.6, 0.005, 0.2)
        add(out, decay(noise(0.2, 0.3, 21, 0.8), 15))
    elif kind == 2:  # a sharp crack
        out = decay(noise(0.15, 0.8, 22, 0.1), 30)
        add(out, decay(tone(lambda t: 700 - 2000 * t, 0.12, square, 0.2), 25))
    elif kind == 3:  # a squeak, rising
        out = tone(lambda t: 900 + 2500 * t, 0.2, tri, 0.4, 0.005, 0.1)
    elif kind == 4:  # a heavy thud and rubble
        out = decay(tone(lambda t: 70 - 60 * t, 0.45, math.sin, 0.9), 8)
        add(out, decay(noise(0.35, 0.35, 24, 0.7), 10), 0.03)
    else:            # a ghostly wail, fading
        out = tone(lambda t: 500 + 80 * math.sin(t * 30) - 300 * t, 0.6, math.sin, 0.4, 0.05, 0.4)
    return out


def music():
    """Four bars of a calm four-chord loop at 100 beats a minute."""
    beat = 60.0 / 100
    chords = [(-12, -5, 0, 3), (-16, -9, -4, 0), (-19, -12, -7, -3), (-14, -7, -2, 2)]  # Am F C G
    out = []
    for bar in range(4):
        root = chords[bar % 4]
        start = bar * 4 * beat
        # Pad
        for n in root[1:]:
            add(out, tone(lambda t, n=n: note(n), 4 * beat, tri, 0.06, 0.2, 0.6), start)
        # Bass on every beat
        for b in range(4):
            add(out, decay(tone(lambda t, r=root[0]: note(r - 12), beat, math.sin, 0.3), 3), start + b * beat)
        # An arpeggio of eighths
        for k in range(8):
            n = root[1 + (k % 3)] + (12 if k >= 4 else 0)
            add(out, decay(tone(lambda t, n=n: note(n), beat / 2, square, 0.05), 10), start + k * beat / 2)
    total = int(4 * 4 * beat * RATE)
    # Whatever rings past the end wraps to the start, so the loop is seamless.
    tail = out[total:]
    out = out[:total] + [0.0] * max(0, total - len(out))
    for i, v in enumerate(tail):
        out[i % total] += v
    return out


def save(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in samples)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    jobs = [("bg", music), ("click", click), ("upgrade_stat", upgrade_stat), ("upgrade_perk", upgrade_perk),
            ("shot", shot), ("reload", reload), ("shell", shell), ("hit", hit), ("hit_critical", hit_critical),
            ("electric", electric), ("instant_kill", instant_kill), ("stage_clear", stage_clear), ("smoke", smoke),
            ("enemy_attack", enemy_attack), ("wave_lost", wave_lost)]
    jobs += [("enemy%d_dead" % k, (lambda k=k: enemy_dead(k))) for k in range(1, 6)]
    for i, (name, make) in enumerate(jobs, 1):
        save(os.path.join(content, "sfx", name + ".wav"), make())
        print("[%2d/%d] sfx/%s.wav" % (i, len(jobs), name), flush=True)


if __name__ == "__main__":
    main()
