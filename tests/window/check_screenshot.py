#!/usr/bin/env python3
"""Checks a screenshot of the game by its pixels.

check_screenshot.py FILE CHECK...   with CHECK one of
  drawn        many colours: not blank, not one flat fill
  hud          the wave caption (white text at the top) and the fast button (blue, bottom centre)
  enemies      colourful sprites in the field around the gunner
  boss         a boss's gold crown in the field
  boss-bar     the boss's health bar (red) under the wave caption
  strips       the HUD strips hold their own pixels: their blank bands are the strip's colour
               exactly and the wave caption shows nothing colourful, whatever walks under them
  locked-icons the perk shop's locked rows (the last five of a new game) each show an icon of
               their own, unlike each other and unlike the first row's
  strip-heights:TOP,BOTTOM  the strips are TOP and BOTTOM units tall, at the window's left edge
  beside       a landscape window: the stat shop left of the battlefield, the settings right of
               it, the battlefield between them uncovered
  stat-beside  a landscape window: the stat shop left of the battlefield, the battlefield uncovered
  fill:X,Y,W,H the fast button's blue fills this rectangle of the image's own pixels (from the
               top-left, as the page's buttonRect reports it)
  settings     the settings panel: its back, the green sound switch, the effects slider's blue fill, the red close
  statistics   the statistics panel: its back, the coins chart's gold bars, the wave chart's blue steps, the
               title, the red close
  music-at:P   the music slider filled to P % of its track
  toggle-on:N  the settings' switch N (ColourBlind, ReducedEffects, ShowFps) shows on (green)
  chosen:N     the number notation N (Suffix, Scientific, Engineering) shows chosen
  fps          the frame rate's readout under the top strip, at the left
  confirm      the reset's question, its red edge, over the settings
  save-banner  the red banner that says the progress is not being saved, across the top of the field
  no-banner    no such banner
  in-use       the banner over a dark backdrop that hides the game: another game holds the folder
  same:OTHER   the same file as OTHER (one encoder: the same pixels give the same bytes)
  like:OTHER   the same picture as OTHER up to what another renderer's filtering and blending
               explain: the same size, and at most 4 % of its 8 x 8 blocks differ from OTHER's in
               mean colour by more than 12 in a channel
Positions are in the game's logical screen (540 x 960 for the battlefield,
and whatever the window shows beside or above it), mapped into the image as
the window letterboxes it; HUD positions count from the edges of what the
window shows, as the strips do (at a UI scale of 100 %). Exit status 1 names
every check that failed.
"""
import struct
import sys
import zlib

LOGICAL_W, LOGICAL_H = 540, 960


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    w, h, depth, ctype, _, _, interlace = head
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB/RGBA, not interlaced (got depth %d type %d)" % (path, depth, ctype))
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


class Shot:
    def __init__(self, path):
        self.w, self.h, self.bpp, self.rows = read_png(path)
        self.scale = min(self.w / LOGICAL_W, self.h / LOGICAL_H)
        self.ox = (self.w - LOGICAL_W * self.scale) / 2
        self.oy = (self.h - LOGICAL_H * self.scale) / 2
        # What the window shows, in logical units.
        self.top = LOGICAL_H + self.oy / self.scale
        self.bottom = -self.oy / self.scale
        self.left = -self.ox / self.scale
        self.right = LOGICAL_W + self.ox / self.scale

    def pixel(self, x, y):
        r = self.rows[y]
        i = x * self.bpp
        return r[i], r[i + 1], r[i + 2]

    def count(self, left, bottom, right, top, test):
        """Pixels passing `test` in a logical rectangle (y up from the bottom)."""
        x0 = int(self.ox + left * self.scale)
        x1 = int(self.ox + right * self.scale)
        y0 = int(self.oy + (LOGICAL_H - top) * self.scale)
        y1 = int(self.oy + (LOGICAL_H - bottom) * self.scale)
        n = 0
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                if test(self.pixel(x, y)):
                    n += 1
        return n

    def area(self, left, bottom, right, top):
        return (right - left) * (top - bottom) * self.scale * self.scale

    def region(self, left, bottom, right, top):
        """The pixels of a logical rectangle, as a tuple (to compare regions)."""
        x0, x1 = int(self.ox + left * self.scale), int(self.ox + right * self.scale)
        y0, y1 = int(self.oy + (LOGICAL_H - top) * self.scale), int(self.oy + (LOGICAL_H - bottom) * self.scale)
        return tuple(self.pixel(x, y) for y in range(max(0, y0), min(self.h, y1)) for x in range(max(0, x0), min(self.w, x1)))


def near(rgb, target, tol):
    return all(abs(a - b) <= tol for a, b in zip(rgb, target))


def colourful(rgb):
    return max(rgb) > 120 and max(rgb) - min(rgb) > 80


STRIP = (0x0d, 0x12, 0x1c)
TOP_STRIP, BOTTOM_STRIP = 140, 110  # heights at 100 %


def panel_centre(shot):
    """Where the settings and statistics panels sit: the middle's centre, or
    the centre of the room right of the battlefield in a landscape window."""
    cy = (shot.bottom + BOTTOM_STRIP + shot.top - TOP_STRIP) / 2
    if shot.right - shot.left > shot.top - shot.bottom and shot.right - LOGICAL_W >= 520 * 0.75:
        return (LOGICAL_W + shot.right) / 2, cy
    return (shot.left + shot.right) / 2, cy


def check(shot, name, path):
    if name == "drawn":
        colours = set()
        for y in range(0, shot.h, 3):
            for x in range(0, shot.w, 3):
                colours.add(shot.pixel(x, y))
        return len(colours) > 300, "%d colours" % len(colours)
    if name == "hud":
        t, b = shot.top, shot.bottom
        white = shot.count(190, t - 56, 350, t - 12, lambda p: min(p) > 200)
        blue = shot.count(245, b + 30, 295, b + 80, lambda p: p[2] > 180 and p[0] < 120)
        ok = white > 0.03 * shot.area(190, t - 56, 350, t - 12) and blue > 0.3 * shot.area(245, b + 30, 295, b + 80)
        return ok, "%d white caption pixels, %d blue button pixels" % (white, blue)
    if name == "boss-bar":
        t = shot.top
        red = shot.count(120, t - 124, 480, t - 116, lambda p: p[0] > 180 and p[1] < 90 and p[2] < 90)
        return red > 0.3 * shot.area(120, t - 124, 480, t - 116), "%d red boss-bar pixels" % red
    if name == "strips":
        t, b, l, r = shot.top, shot.bottom, shot.left, shot.right
        bands = [(l, t - 8, r, t - 2), (l, t - TOP_STRIP + 1, r, t - TOP_STRIP + 7),
                 (l, b + 3, r, b + 12), (l, b + BOTTOM_STRIP - 9, r, b + BOTTOM_STRIP - 2)]
        off = sum(shot.count(*band, lambda p: not near(p, STRIP, 2)) for band in bands)
        loud = shot.count(190, t - 56, 350, t - 12, colourful)
        return off == 0 and loud == 0, "%d band pixels off the strip colour, %d colourful pixels in the caption" % (off, loud)
    if name.startswith("strip-heights:"):
        want_top, want_bottom = (float(v) for v in name.split(":")[1].split(","))
        x = shot.left + 4
        is_strip = lambda y: shot.count(x, y - 1, x + 3, y + 1, lambda p: near(p, STRIP, 2)) > 0
        t, b = shot.top, shot.bottom
        got = [is_strip(t - want_top + 3), is_strip(t - want_top - 3), is_strip(b + want_bottom - 3),
               is_strip(b + want_bottom + 3)]
        return got == [True, False, True, False], "strip colour just inside and outside each edge: %s" % got
    if name == "locked-icons":
        # A new game's perk shop over the battlefield: eight rows of 64 from
        # the top of the panel (568 tall, on the bottom strip).
        top = shot.bottom + BOTTOM_STRIP + 568
        icon = lambda row: shot.region(24, top - 80 - 64 * row - 18, 60, top - 80 - 64 * row + 18)
        icons = [icon(row) for row in (0, 3, 4, 5, 6, 7)]
        # Locked ones are dimmed, not hidden.
        bright = [sum(1 for p in i if max(p) > 90) for i in icons]
        distinct = len(set(icons)) == len(icons)
        return distinct and min(bright) > 20, "distinct: %s, bright pixels per icon %s" % (distinct, bright)
    if name == "stat-beside":
        dark = lambda p: max(p) < 70 and p[2] > p[1]
        left = shot.count(-540, 300, -40, 600, dark)
        field = shot.count(60, 300, 480, 600, dark)
        ok = left > 0.5 * shot.area(-540, 300, -40, 600) and field < 0.05 * shot.area(60, 300, 480, 600)
        return ok, "%d dark pixels left, %d over the battlefield" % (left, field)
    if name.startswith("fill:"):
        x, y, w, h = (float(v) for v in name[5:].split(","))
        blue = lambda p: p[2] > 180 and p[0] < 120

        def count(x0, y0, x1, y1):
            x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
            n = sum(1 for py in range(max(0, y0), min(shot.h, y1)) for px in range(max(0, x0), min(shot.w, x1))
                    if blue(shot.pixel(px, py)))
            return n, max(0, x1 - x0) * max(0, y1 - y0)

        inside, area = count(x, y, x + w, y + h)
        # The round button within its rectangle and none of it above or below
        # (STATS and PERKS, as blue, sit beside it): a rectangle off the
        # drawing, or at another size, fails one or the other.
        around = count(x, y - h / 2, x + w, y)[0] + count(x, y + h, x + w, y + h * 1.5)[0]
        ok = area > 0 and inside > 0.3 * area and around < 0.05 * inside
        return ok, "%d of %d pixels blue, %d around" % (inside, area, around)
    if name == "beside":
        # The panels are dark blue-grey, the battlefield dark green.
        dark = lambda p: max(p) < 70 and p[2] > p[1]
        left = shot.count(-540, 300, -40, 600, dark)
        right = shot.count(600, 350, 1000, 560, dark)
        field = shot.count(60, 300, 480, 600, dark)
        ok = (left > 0.5 * shot.area(-540, 300, -40, 600) and right > 0.5 * shot.area(600, 350, 1000, 560)
              and field < 0.05 * shot.area(60, 300, 480, 600))
        return ok, "%d dark pixels left, %d right, %d over the battlefield" % (left, right, field)
    if name == "enemies":
        # The field below the counters and above the fast button.
        n = shot.count(0, 200, 540, 830, colourful)
        return n > 0.02 * shot.area(0, 200, 540, 830), "%d colourful pixels in the field" % n
    if name == "boss":
        n = shot.count(0, 200, 540, 830, lambda p: near(p, (0xff, 0xd2, 0x3a), 40))
        return n > 80 * shot.scale * shot.scale, "%d crown-gold pixels in the field" % n
    if name in ("stat-panel", "perk-panel"):
        # The open shop covers the lower screen, from the bottom strip up to
        # some 600 units, with its dark back; its rows' buy buttons, green
        # where affordable, sit at the right.
        dark = shot.count(0, 120, 540, 400, lambda p: max(p) < 60)
        green = shot.count(400, 120, 530, 580, lambda p: p[1] > 140 and p[0] < 110 and p[2] < 110)
        ok = dark > 0.3 * shot.area(0, 120, 540, 400) and green > 0.05 * shot.area(400, 120, 530, 580)
        return ok, "%d dark panel pixels, %d green buy-button pixels" % (dark, green)
    if name in ("settings", "statistics") or name.startswith(("music-at:", "toggle-on:", "chosen:")):
        # The settings (520 x 700) and statistics panels fill the middle
        # between the strips, or the room right of the battlefield in a
        # landscape window; positions count from the panel's centre.
        cx, cy = panel_centre(shot)
        at = lambda dx0, dy0, dx1, dy1, test: shot.count(cx + dx0, cy + dy0, cx + dx1, cy + dy1, test)
        dark = at(-250, -340, 250, 340, lambda p: max(p) < 40)
        back = dark > 0.4 * shot.area(-250, -340, 250, 340)
        if name == "settings":
            green = at(-28, 232, 20, 280, lambda p: p[1] > 120 and p[0] < 90)
            blue = at(-28, 141, 160, 147, lambda p: near(p, (0x3f, 0x86, 0xee), 30))
            red = at(-90, -340, 90, -296, lambda p: p[0] > 170 and p[1] < 90)
            ok = back and green > 900 * shot.scale ** 2 and blue > 0.5 * shot.area(-28, 141, 160, 147) and \
                red > 3000 * shot.scale ** 2
            return ok, "back %s, %d green sound, %d blue effects-slider, %d red close pixels" % (back, green, blue, red)
        if name == "statistics":
            # Taller than the middle of a 540 x 960 screen (520 x 774): held
            # to the middle's height where it is shorter.
            k = min(1.0, (shot.top - TOP_STRIP - shot.bottom - BOTTOM_STRIP) / 774)
            sat = lambda dx0, dy0, dx1, dy1, test: at(dx0 * k, dy0 * k, dx1 * k, dy1 * k, test)
            gold = sat(-240, 201, -16, 285, lambda p: p[0] > 200 and 140 < p[1] < 215 and p[2] < 110)
            sky = sat(16, 201, 240, 285, lambda p: p[2] > 220 and p[1] > 180 and p[0] < 170)
            white = sat(-120, 339, 120, 375, lambda p: min(p) > 200)
            red = sat(-80, -379, 80, -341, lambda p: p[0] > 170 and p[1] < 90)
            ok = back and gold > 300 * shot.scale ** 2 and sky > 200 * shot.scale ** 2 and white > 300 * shot.scale ** 2 \
                and red > 2000 * shot.scale ** 2
            return ok, "back %s, %d gold bar, %d blue wave-line, %d white title, %d red close pixels" % (
                back, gold, sky, white, red)
        if name.startswith("music-at:"):
            # The music slider's fill (blue) reaches PERCENT of its 200-unit
            # track, the dark track shows beyond the knob.
            share = float(name.split(":")[1]) / 100
            end = -30 + 200 * share
            filled = at(-28, 198, end - 16, 202, lambda p: near(p, (0x3f, 0x86, 0xee), 30))
            rest = at(end + 16, 198, 168, 202, lambda p: near(p, (0x2a, 0x34, 0x46), 20))
            ok = filled > 0.8 * shot.area(-28, 198, end - 16, 202) and rest > 0.8 * shot.area(end + 16, 198, 168, 202)
            return ok, "%d fill pixels before, %d track pixels after %d %%" % (filled, rest, share * 100)
        if name.startswith("toggle-on:"):
            y = {"ColourBlind": -24, "ReducedEffects": -80, "ShowFps": -136}[name.split(":")[1]]
            green = at(-25, y - 16, 61, y + 16, lambda p: p[1] > 140 and p[0] < 110 and p[2] < 110)
            return green > 0.4 * shot.area(-25, y - 16, 61, y + 16), "%d green switch pixels" % green
        if name.startswith("chosen:"):
            x = {"Suffix": 13, "Scientific": 103, "Engineering": 193}[name.split(":")[1]]
            blue = at(x - 38, 72, x + 38, 104, lambda p: near(p, (0x2a, 0x6f, 0xd8), 30))
            return blue > 0.3 * shot.area(x - 38, 72, x + 38, 104), "%d chosen-blue pixels" % blue
    if name == "fps":
        # The frame rate's green figures under the top strip, at the left.
        t = shot.top - TOP_STRIP
        green = shot.count(shot.left + 8, t - 28, shot.left + 92, t - 4, lambda p: near(p, (0x9f, 0xe8, 0x70), 40))
        return green > 40 * shot.scale ** 2, "%d frame-rate green pixels" % green
    if name == "confirm":
        # The reset's question over the settings, its red edge around it.
        cx, cy = panel_centre(shot)
        edge = shot.count(cx - 230, cy + 146, cx + 230, cy + 150, lambda p: near(p, (0xc8, 0x35, 0x3a), 30))
        return edge > 0.6 * shot.area(-230, 146, 230, 150), "%d red edge pixels" % edge
    if name == "no-panel":
        # No shop: the battlefield (dark green) shows where the shop's dark
        # blue-grey back would be.
        panel = shot.count(0, 120, 540, 300, lambda p: max(p) < 70 and p[2] > p[1] + 4)
        return panel < 0.05 * shot.area(0, 120, 540, 300), "%d panel-coloured pixels where a shop would be" % panel
    if name in ("save-banner", "no-banner", "in-use"):
        red = shot.count(0, 725, 540, 815, lambda p: near(p, (0x8c, 0x1c, 0x2c), 24))
        banner = red > 0.5 * shot.area(0, 725, 540, 815)
        if name == "no-banner":
            return not banner, "%d banner-red pixels" % red
        if name == "save-banner":
            return banner, "%d banner-red pixels" % red
        dark = shot.count(0, 80, 540, 700, lambda p: near(p, (0x0e, 0x13, 0x20), 12))
        ok = banner and dark > 0.95 * shot.area(0, 80, 540, 700)
        return ok, "%d banner-red pixels, %d backdrop pixels" % (red, dark)
    if name.startswith("like:"):
        return like(shot, Shot(name[5:]))
    if name.startswith("same:"):
        with open(path, "rb") as a, open(name[5:], "rb") as b:
            return a.read() == b.read(), "compared with " + name[5:]
    raise ValueError("unknown check " + name)


# Another renderer filters scaled sprites and text its own way (linear where
# SDL's software renderer takes the nearest pixel) and blends edges its own
# way: edges move by up to a pixel, and most pixels differ a little. Over
# blocks of LIKE_BLOCK pixels that averages out; a picture drawn wrong
# (missing, shifted, flipped, mis-scaled or mis-coloured) changes the mean
# colour of far more blocks. Drawn a pixel off everywhere, a frame changes
# about 2.6 % of them, as OpenGL's scaled text at 360 x 740 does; two pixels
# off, 4.9 %; a panel's switches and slider moved, 6 %.
LIKE_BLOCK = 8
LIKE_CHANNEL = 12
LIKE_SHARE = 0.04


def block_means(shot):
    across = (shot.w + LIKE_BLOCK - 1) // LIKE_BLOCK
    down = (shot.h + LIKE_BLOCK - 1) // LIKE_BLOCK
    sums = [[0, 0, 0, 0] for _ in range(across * down)]
    for y, row in enumerate(shot.rows):
        base = (y // LIKE_BLOCK) * across
        for x in range(shot.w):
            t, i = sums[base + x // LIKE_BLOCK], x * shot.bpp
            t[0] += row[i]
            t[1] += row[i + 1]
            t[2] += row[i + 2]
            t[3] += 1
    return [(r / n, g / n, b / n) for r, g, b, n in sums]


def like(a, b):
    if (a.w, a.h) != (b.w, b.h):
        return False, "%dx%d against %dx%d" % (a.w, a.h, b.w, b.h)
    ma, mb = block_means(a), block_means(b)
    off = sum(1 for p, q in zip(ma, mb) if max(abs(p[k] - q[k]) for k in range(3)) > LIKE_CHANNEL)
    share = off / len(ma)
    return share <= LIKE_SHARE, "%.2f %% of its %dx%d blocks differ in mean colour by more than %d" % (
        100 * share, LIKE_BLOCK, LIKE_BLOCK, LIKE_CHANNEL)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    path = sys.argv[1]
    # Decoding is the slow part: only when a check looks at the pixels.
    shot = None if all(n.startswith("same:") for n in sys.argv[2:]) else Shot(path)
    failed = 0
    for name in sys.argv[2:]:
        ok, what = check(shot, name, path)
        print("%s %s: %s (%s)" % ("ok  " if ok else "FAIL", name, path, what))
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
