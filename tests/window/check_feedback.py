#!/usr/bin/env python3
"""Checks the display's feedback in a screenshot of the game by its pixels.

check_feedback.py FILE CHECK...   with CHECK one of
  lost-banner      the "WAVE LOST" banner across the field: a dark band with white capitals
                   and, under them, the pale red line that says why
  no-lost-banner   no such band
Positions are in the game's 540 x 960 logical screen, as check_screenshot.py maps them.
"""
import sys

from check_screenshot import Shot

# The banner's band, authored in content/scene.json (UI/Feedback/LostBanner).
BAND = (0, 556, 540, 724)
TITLE = (60, 648, 480, 712)
# The line under the title that says why the wave was lost, in pale red.
REASON = (60, 610, 480, 638)


def pale_red(p):
    return p[0] > 200 and 110 < p[1] < 190 and 110 < p[2] < 190


def dark_red(p):
    return p[0] < 90 and p[1] < 30 and p[2] < 30 and p[0] > p[1]


def check(shot, name):
    band = shot.count(*BAND, dark_red)
    white = shot.count(*TITLE, lambda p: min(p) > 215)
    reason = shot.count(*REASON, pale_red)
    has = band > 0.5 * shot.area(*BAND) and white > 0.04 * shot.area(*TITLE)
    what = "%d dark band pixels, %d white title pixels, %d pale red reason pixels" % (band, white, reason)
    if name == "lost-banner":
        return has and reason > 0.03 * shot.area(*REASON), what
    if name == "no-lost-banner":
        return not has, what
    raise ValueError("unknown check " + name)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    shot = Shot(sys.argv[1])
    failed = 0
    for name in sys.argv[2:]:
        ok, what = check(shot, name)
        print("%s %s: %s (%s)" % ("ok  " if ok else "FAIL", name, sys.argv[1], what))
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
