#!/usr/bin/env python3
"""Writes the page's copy of the game's sounds: each 16-bit PCM WAV in
FOLDER rewritten in place as 8-bit G.711 mu-law WAV, half its size, which
SDL's own WAV loader decodes (the web libraries' SDL2_mixer decodes WAV
only). Files in any other form are left as they are. Python's standard
library only.

Usage: pack-sounds.py FOLDER
"""
import glob
import os
import struct
import sys
import wave
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

WAVE_FORMAT_MULAW = 7


def mulaw_wav(channels, rate, samples):
    data = audioop.lin2ulaw(samples, 2)
    frames = len(data) // channels
    fmt = struct.pack("<HHIIHHH", WAVE_FORMAT_MULAW, channels, rate, rate * channels, channels, 8, 0)
    fact = struct.pack("<I", frames)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", len(fact)) + fact +
            b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b""))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    before = after = 0
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "**", "*.wav"), recursive=True)):
        try:
            with wave.open(path, "rb") as w:
                if w.getsampwidth() != 2 or w.getcomptype() != "NONE":
                    continue
                channels, rate, samples = w.getnchannels(), w.getframerate(), w.readframes(w.getnframes())
        except (wave.Error, EOFError) as e:
            sys.exit(f"pack-sounds.py: {path}: not a WAV file this script reads: {e}")
        packed = mulaw_wav(channels, rate, samples)
        before += os.path.getsize(path)
        with open(path, "wb") as f:
            f.write(packed)
        after += len(packed)
    print(f"pack-sounds.py: {before // 1024} KB of sounds in {after // 1024} KB")


if __name__ == "__main__":
    main()
