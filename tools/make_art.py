#!/usr/bin/env python3
"""Draws every sprite of the game into content/art/ as PNG files, and the
desktop icon at each of its sizes into app/idle-defence/desktop/.

Shapes are signed-distance functions filled with a half-pixel soft edge, so
the art is smooth at any size without a drawing library. Only the standard
library is used (zlib for PNG). Run: tools/make_art.py [CONTENT_DIR]
"""
import math
import os
import random
import struct
import sys
import zlib


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        if a <= 0.0:
            return
        p = self.px[y * self.w + x]
        # Straight-alpha "over".
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def shape(self, sdf, box, rgb, alpha=1.0):
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.w - 1, int(math.ceil(x1)) + 1)
        y1 = min(self.h - 1, int(math.ceil(y1)) + 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = sdf(x + 0.5, y + 0.5)
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover > 0.0:
                    self.blend(x, y, rgb, cover * alpha)

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)
        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# ---------------------------------------------------------------- shapes

def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(rgb, k):
    return tuple(max(0.0, min(1.0, c * k)) for c in rgb)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def circle(c, cx, cy, r, rgb, alpha=1.0, outline=None, width=1.5):
    if outline:
        c.shape(lambda x, y: math.hypot(x - cx, y - cy) - r - width,
                (cx - r - width, cy - r - width, cx + r + width, cy + r + width), outline, alpha)
    c.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), rgb, alpha)


def ring(c, cx, cy, r, width, rgb, alpha=1.0):
    c.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
            (cx - r - width, cy - r - width, cx + r + width, cy + r + width), rgb, alpha)


def ellipse(c, cx, cy, rx, ry, rgb, alpha=1.0, outline=None, width=1.5):
    def sdf(grow):
        def f(x, y):
            nx, ny = (x - cx) / (rx + grow), (y - cy) / (ry + grow)
            k = math.hypot(nx, ny)
            return (k - 1.0) * min(rx + grow, ry + grow)
        return f
    if outline:
        c.shape(sdf(width), (cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width), outline, alpha)
    c.shape(sdf(0), (cx - rx, cy - ry, cx + rx, cy + ry), rgb, alpha)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def line(c, ax, ay, bx, by, width, rgb, alpha=1.0):
    r = width / 2
    c.shape(lambda x, y: seg_dist(x, y, ax, ay, bx, by) - r,
            (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), rgb, alpha)


def polyline(c, pts, width, rgb, alpha=1.0):
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        line(c, ax, ay, bx, by, width, rgb, alpha)


def poly_sdf(pts):
    def f(x, y):
        d = min(seg_dist(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
        inside = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d
    return f


def polygon(c, pts, rgb, alpha=1.0, outline=None, width=1.5):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    box = (min(xs), min(ys), max(xs), max(ys))
    f = poly_sdf(pts)
    if outline:
        c.shape(lambda x, y: f(x, y) - width, (box[0] - width, box[1] - width, box[2] + width, box[3] + width),
                outline, alpha)
    c.shape(f, box, rgb, alpha)


def rrect(c, x0, y0, x1, y1, r, rgb, alpha=1.0, outline=None, width=1.5):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2, (y1 - y0) / 2

    def sdf(grow):
        def f(x, y):
            qx = abs(x - cx) - (hx + grow) + r
            qy = abs(y - cy) - (hy + grow) + r
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
        return f
    if outline:
        c.shape(sdf(width), (x0 - width, y0 - width, x1 + width, y1 + width), outline, alpha)
    c.shape(sdf(0), (x0, y0, x1, y1), rgb, alpha)


def star_points(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def eyes(c, cx, cy, spread, r, angry=False, pupil=(0.08, 0.05, 0.05)):
    for s in (-1, 1):
        ex = cx + s * spread
        circle(c, ex, cy, r, (1, 1, 1))
        circle(c, ex + s * r * 0.15, cy + r * 0.15, r * 0.5, pupil)
        if angry:
            line(c, ex - s * r * 1.1, cy - r * 1.5, ex + s * r * 0.9, cy - r * 0.8, max(1.5, r * 0.45), (0.1, 0.05, 0.05))


# 5x7 capitals for banners.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


def banner_text(c, text, cx, cy, cell, rgb, outline):
    width = len(text) * 6 * cell - cell
    x0 = cx - width / 2
    y0 = cy - 3.5 * cell
    # A drop shadow under solid letters.
    for offset, colour in ((cell * 0.35, outline), (0.0, rgb)):
        for k, ch in enumerate(text):
            for j, row in enumerate(FONT[ch]):
                for i, bit in enumerate(row):
                    if bit == "1":
                        x = x0 + (k * 6 + i) * cell + offset
                        y = y0 + j * cell + offset
                        rrect(c, x - 0.3, y - 0.3, x + cell + 0.3, y + cell + 0.3, 0.5, colour)


# ---------------------------------------------------------------- sprites

INK = (0.07, 0.07, 0.09)


def gunner():
    c = Canvas(64, 64)
    ellipse(c, 32, 58, 16, 4, (0, 0, 0), 0.35)
    rrect(c, 22, 34, 42, 54, 5, hexrgb("#3d6b3a"), outline=INK)          # body
    rrect(c, 25, 50, 31, 60, 2, hexrgb("#2c3a2a"), outline=INK)          # legs
    rrect(c, 33, 50, 39, 60, 2, hexrgb("#2c3a2a"), outline=INK)
    circle(c, 32, 24, 11, hexrgb("#f0c9a0"), outline=INK)                # head
    polygon(c, [(19, 22), (32, 10), (45, 22), (45, 18), (32, 8), (19, 18)], hexrgb("#4f7d44"), outline=INK)
    ellipse(c, 32, 17, 14, 6, hexrgb("#4f7d44"), outline=INK)            # helmet
    circle(c, 37, 25, 2, INK)                                            # eye, facing right
    rrect(c, 38, 38, 48, 43, 2, hexrgb("#f0c9a0"), outline=INK)          # arm forward
    return c


def pistol():
    c = Canvas(40, 24)
    rrect(c, 6, 7, 36, 13, 2, hexrgb("#50555e"), outline=INK)
    rrect(c, 8, 11, 16, 21, 2, hexrgb("#3a2f28"), outline=INK)
    rrect(c, 30, 8, 36, 12, 1, hexrgb("#8a9099"))
    return c


def shotgun():
    c = Canvas(56, 24)
    rrect(c, 4, 9, 20, 17, 3, hexrgb("#7a4a24"), outline=INK)      # stock
    rrect(c, 18, 8, 52, 13, 2, hexrgb("#3f444b"), outline=INK)     # barrel
    rrect(c, 22, 12, 40, 16, 2, hexrgb("#8a5a30"), outline=INK)    # pump
    rrect(c, 48, 7, 53, 10, 1, hexrgb("#aab0b8"))
    return c


def enemy(kind):
    c = Canvas(64, 64)
    ellipse(c, 32, 58, 18, 4, (0, 0, 0), 0.35)
    if kind == 1:      # green slime: a round blob
        col = hexrgb("#5cc443")
        polygon(c, [(10, 54), (12, 36), (20, 22), (32, 16), (44, 22), (52, 36), (54, 54)], col, outline=INK)
        ellipse(c, 24, 28, 6, 4, (1, 1, 1), 0.35)
        eyes(c, 32, 38, 8, 5)
    elif kind == 2:    # red spiked crawler
        col = hexrgb("#d8402f")
        polygon(c, star_points(32, 36, 24, 14, 9), col, outline=INK)
        circle(c, 32, 36, 13, shade(col, 1.15))
        eyes(c, 32, 34, 6, 4, angry=True)
    elif kind == 3:    # purple bat: wings spread
        col = hexrgb("#8a4fd6")
        polygon(c, [(4, 20), (18, 30), (24, 22), (32, 34), (40, 22), (46, 30), (60, 20), (54, 44), (32, 52), (10, 44)],
                col, outline=INK)
        polygon(c, [(24, 22), (27, 12), (30, 24)], col, outline=INK)
        polygon(c, [(34, 24), (37, 12), (40, 22)], col, outline=INK)
        eyes(c, 32, 34, 5, 3.5, pupil=(0.9, 0.1, 0.1))
    elif kind == 4:    # orange stone golem: square and heavy
        col = hexrgb("#e08a2a")
        rrect(c, 12, 18, 52, 56, 6, col, outline=INK)
        rrect(c, 6, 28, 14, 48, 3, shade(col, 0.8), outline=INK)
        rrect(c, 50, 28, 58, 48, 3, shade(col, 0.8), outline=INK)
        line(c, 18, 46, 30, 40, 2, shade(col, 0.6))
        eyes(c, 32, 30, 9, 4, angry=True)
    else:              # cyan ghost: a teardrop with a wavy hem
        col = hexrgb("#5fd8e6")
        pts = [(14, 56), (14, 30)]
        for i in range(19):
            a = math.pi + i * math.pi / 18
            pts.append((32 + math.cos(a) * 18, 30 + math.sin(a) * 20))
        pts += [(50, 56), (44, 50), (38, 56), (32, 50), (26, 56), (20, 50)]
        polygon(c, pts, col, alpha=0.92, outline=INK)
        circle(c, 25, 30, 4, INK)
        circle(c, 39, 30, 4, INK)
        ellipse(c, 32, 42, 4, 5, INK)
    return c


def sample(canvas, fx, fy):
    """Bilinear sample with premultiplied colour, so edges do not darken."""
    x0, y0 = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - x0, fy - y0
    acc = [0.0, 0.0, 0.0, 0.0]
    for dy, wy in ((0, 1 - ty), (1, ty)):
        for dx, wx in ((0, 1 - tx), (1, tx)):
            x, y = min(max(x0 + dx, 0), canvas.w - 1), min(max(y0 + dy, 0), canvas.h - 1)
            p = canvas.px[y * canvas.w + x]
            w = wx * wy
            for i in range(3):
                acc[i] += p[i] * p[3] * w
            acc[3] += p[3] * w
    if acc[3] <= 0:
        return [0.0, 0.0, 0.0, 0.0]
    return [acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]]


BOSS_COLOURS = ["#3fae3f", "#c8302a", "#7d3fc8", "#d8781c", "#36b8c9",
                "#d4c23a", "#d24a9a", "#4b62d8", "#8a8f98", "#2b2b2b"]


def boss(n):
    # Ten bosses: the five enemy bodies, twice, in ten colours, with a crown
    # (odd numbers) or horns (even) and a number of stars for their rank.
    c = Canvas(96, 96)
    col = hexrgb(BOSS_COLOURS[n - 1])
    base = enemy(1 + (n - 1) % 5)
    # The base body, scaled up smoothly, tinted to the boss colour.
    for y in range(96):
        for x in range(96):
            p = sample(base, (x + 0.5) * 64 / 96 - 0.5, (y + 0.5) * 64 / 96 - 0.5)
            if p[3] > 0:
                lum = (p[0] + p[1] + p[2]) / 3
                rgb = mix(shade(col, 0.4 + lum), (p[0], p[1], p[2]), 0.25 if lum < 0.9 else 0.8)
                c.blend(x, y, rgb, p[3])
    gold = hexrgb("#ffd23a")
    if n % 2 == 1:
        polygon(c, [(30, 22), (30, 8), (39, 16), (48, 4), (57, 16), (66, 8), (66, 22)], gold, outline=INK, width=2)
    else:
        polygon(c, [(24, 26), (14, 4), (34, 20)], hexrgb("#f2eee0"), outline=INK, width=2)
        polygon(c, [(72, 26), (82, 4), (62, 20)], hexrgb("#f2eee0"), outline=INK, width=2)
    stars = (n + 1) // 2
    for i in range(stars):
        x = 48 + (i - (stars - 1) / 2) * 12
        polygon(c, star_points(x, 88, 5.5, 2.5, 5), gold, outline=INK, width=1)
    return c


def target_marker():
    c = Canvas(32, 32)
    polygon(c, [(6, 4), (26, 4), (16, 26)], hexrgb("#ff3b3b"), outline=INK, width=2)
    polygon(c, [(12, 8), (20, 8), (16, 16)], hexrgb("#ffb0b0"))
    return c


def simple(kind):
    if kind == "range_dot":
        # Authored at a small scale: big art makes a dot of a few pixels.
        c = Canvas(96, 96)
        circle(c, 48, 48, 44, (1, 1, 1))
    elif kind == "particle":
        c = Canvas(16, 16)
        c.shape(lambda x, y: math.hypot(x - 8, y - 8) - 6, (0, 0, 16, 16), (1, 1, 1))
        circle(c, 8, 8, 3, (1, 1, 1))
    elif kind == "bullet":
        c = Canvas(16, 16)
        circle(c, 8, 8, 6.5, hexrgb("#ffb020"), 0.5)
        circle(c, 8, 8, 4, hexrgb("#fff1a0"), outline=hexrgb("#c06a10"), width=1)
    elif kind == "muzzle_flash":
        c = Canvas(40, 32)
        polygon(c, star_points(16, 16, 15, 6, 7, 0), hexrgb("#ffb020"), 0.9)
        polygon(c, star_points(16, 16, 9, 4, 7, 0.3), hexrgb("#fff4b0"))
        polygon(c, [(20, 12), (40, 16), (20, 20)], hexrgb("#ffd060"), 0.85)
    elif kind == "shell":
        c = Canvas(12, 12)
        rrect(c, 3, 4.5, 10, 7.5, 1.2, hexrgb("#e0b040"), outline=hexrgb("#7a5a10"), width=0.8)
    elif kind == "gun_hit":
        c = Canvas(32, 32)
        polygon(c, star_points(16, 16, 14, 4, 8), hexrgb("#fff0a0"), 0.95)
        circle(c, 16, 16, 5, (1, 1, 1))
    elif kind == "icon_critical":
        c = Canvas(32, 32)
        polygon(c, star_points(16, 16, 15, 7, 5), hexrgb("#ffd23a"), outline=INK, width=1.5)
        line(c, 16, 9, 16, 17, 3, INK)
        circle(c, 16, 22, 1.8, INK)
    elif kind == "icon_bleed":
        c = Canvas(32, 32)
        pts = [(16, 3)]
        for i in range(15):
            a = -0.25 * math.pi + i * 1.5 * math.pi / 14
            pts.append((16 + math.cos(a) * 10, 19 + math.sin(a) * 10))
        polygon(c, pts, hexrgb("#c8102e"), outline=INK, width=1.5)
        ellipse(c, 12, 18, 2.5, 4, (1, 1, 1), 0.5)
    elif kind == "electric":
        c = Canvas(48, 48)
        rnd = random.Random(7)
        for k in range(3):
            pts = []
            a = k * 2.1
            for i in range(7):
                r = 4 + i * 3.2
                pts.append((24 + math.cos(a) * r + rnd.uniform(-3, 3), 24 + math.sin(a) * r + rnd.uniform(-3, 3)))
                a += rnd.uniform(-0.5, 0.5)
            polyline(c, pts, 6, hexrgb("#4fb4ff"), 0.55)
            polyline(c, pts, 2.4, hexrgb("#eaf8ff"))
        circle(c, 24, 24, 4, hexrgb("#eaf8ff"))
    elif kind == "boss_warning":
        c = Canvas(256, 64)
        rrect(c, 2, 6, 254, 58, 10, hexrgb("#5a0a0a"), 0.85, outline=hexrgb("#ff4040"), width=2)
        banner_text(c, "BOSS!", 128, 32, 6, hexrgb("#ffdf40"), INK)
    elif kind == "wave_clear":
        c = Canvas(288, 64)
        rrect(c, 2, 6, 286, 58, 10, hexrgb("#0a3a1a"), 0.85, outline=hexrgb("#60e080"), width=2)
        banner_text(c, "CLEAR!", 144, 32, 6, hexrgb("#ffffff"), INK)
    return c


def ui(kind):
    if kind in ("hp_back", "hp_fill", "timer_back", "timer_fill", "overlay", "strip"):
        c = Canvas(8, 8)
        c.shape(lambda x, y: -1.0, (0, 0, 8, 8), (1, 1, 1))
        return c
    if kind == "fast_button":
        c = Canvas(96, 96)
        circle(c, 48, 48, 42, hexrgb("#2a6fd8"), outline=hexrgb("#0e2a5a"), width=3)
        circle(c, 48, 44, 36, hexrgb("#3f86ee"))
        # A small fast-forward mark above the speed caption, clear of its text.
        polygon(c, [(35, 14), (47, 22), (35, 30)], (1, 1, 1), 0.55)
        polygon(c, [(48, 14), (60, 22), (48, 30)], (1, 1, 1), 0.55)
        return c
    if kind in ("panel_back", "row_back", "row_locked"):
        # Stretched over whole panels and rows: flat, so that no corner is
        # drawn out of shape; opaque, so that nothing shows through a panel.
        colour, alpha = {"panel_back": ("#141a24", 1.0), "row_back": ("#2a3446", 1.0),
                         "row_locked": ("#06080c", 1.0)}[kind]
        c = Canvas(8, 8)
        c.shape(lambda x, y: -1.0, (0, 0, 8, 8), hexrgb(colour), alpha)
        return c
    if kind.startswith("buy_"):
        c = Canvas(112, 48)
        fill, edge = {"buy_can": ("#2fae4e", "#0d4a1c"), "buy_cannot": ("#5a5f68", "#25282e"),
                      "buy_bought": ("#c9a227", "#5a4608")}[kind]
        rrect(c, 3, 3, 109, 45, 10, hexrgb(fill), outline=hexrgb(edge), width=3)
        rrect(c, 8, 6, 104, 20, 6, (1, 1, 1), 0.18)
        if kind == "buy_bought":
            # A badge in the corner, clear of the caption in the middle.
            circle(c, 101, 10, 8, hexrgb("#2fae4e"), outline=hexrgb("#0d4a1c"), width=1.5)
            polyline(c, [(97, 10), (100, 13), (105, 7)], 2, (1, 1, 1))
        return c
    if kind in ("shop_stat", "shop_perk"):
        c = Canvas(128, 64)
        fill = hexrgb("#2a6fd8") if kind == "shop_stat" else hexrgb("#8a3fd0")
        rrect(c, 3, 3, 125, 61, 12, fill, outline=INK, width=3)
        rrect(c, 9, 7, 119, 26, 8, (1, 1, 1), 0.18)
        return c
    if kind == "setting_button":
        c = Canvas(64, 64)
        polygon(c, star_points(32, 32, 27, 20, 8, rot=0.0), hexrgb("#9aa4b4"), outline=INK, width=2)
        circle(c, 32, 32, 15, hexrgb("#9aa4b4"))
        circle(c, 32, 32, 8, hexrgb("#2a3446"), outline=INK, width=2)
        return c
    if kind == "button_close":
        c = Canvas(64, 64)
        # Its caption is a label of its own, drawn over it.
        rrect(c, 3, 3, 61, 61, 12, hexrgb("#c8353a"), outline=INK, width=3)
        rrect(c, 8, 7, 56, 24, 7, (1, 1, 1), 0.18)
        return c
    if kind == "stats_button":
        # Three bars and a line over them: the statistics.
        c = Canvas(64, 64)
        rrect(c, 4, 4, 60, 60, 12, hexrgb("#2a3446"), outline=INK, width=2)
        for x0, h in ((13, 16), (27, 26), (41, 36)):
            rrect(c, x0, 52 - h, x0 + 10, 52, 2, hexrgb("#9aa4b4"), outline=INK, width=1.5)
        polyline(c, [(12, 30), (26, 24), (38, 17), (52, 11)], 3, hexrgb("#ffe066"))
        return c
    if kind in ("choice_on", "choice_off"):
        # A segment of a switch: the chosen one bright, the others plain.
        c = Canvas(96, 48)
        if kind == "choice_on":
            rrect(c, 3, 3, 93, 45, 10, hexrgb("#2a6fd8"), outline=hexrgb("#9cc4ff"), width=2.5)
            rrect(c, 8, 6, 88, 18, 6, (1, 1, 1), 0.2)
        else:
            rrect(c, 3, 3, 93, 45, 10, hexrgb("#222a38"), outline=hexrgb("#4a5568"), width=2)
        return c
    if kind == "slider_knob":
        c = Canvas(48, 48)
        circle(c, 24, 24, 20, hexrgb("#e8ecf4"), outline=INK, width=3)
        circle(c, 24, 24, 8, hexrgb("#3f86ee"))
        return c
    if kind in ("sound_on", "sound_off"):
        c = Canvas(64, 64)
        rrect(c, 3, 3, 61, 61, 12, hexrgb("#2f8f6a") if kind == "sound_on" else hexrgb("#5a5f68"), outline=INK,
              width=3)
        w = (1, 1, 1)
        polygon(c, [(14, 26), (22, 26), (32, 16), (32, 48), (22, 38), (14, 38)], w)
        if kind == "sound_on":
            ring(c, 34, 32, 8, 3, w)
            ring(c, 34, 32, 15, 3, w, 0.8)
            c.shape(lambda x, y: -1.0 if x < 34 else 1.0, (14, 10, 34, 54), hexrgb("#2f8f6a"))
            polygon(c, [(14, 26), (22, 26), (32, 16), (32, 48), (22, 38), (14, 38)], w)
        else:
            line(c, 38, 24, 52, 40, 4, hexrgb("#ff6060"))
            line(c, 52, 24, 38, 40, 4, hexrgb("#ff6060"))
        return c
    return None


def icon(kind):
    c = Canvas(64, 64)
    bg = {"stat": hexrgb("#39465a"), "perk": hexrgb("#4a2f5e")}[kind.split("_")[0]]
    rrect(c, 3, 3, 61, 61, 10, bg, outline=INK, width=2)
    w = (1, 1, 1)
    name = kind.split("_", 1)[1]
    if name == "attack":
        polygon(c, [(14, 50), (40, 14), (50, 14), (50, 24), (18, 54)], hexrgb("#d8dde5"), outline=INK)
        line(c, 14, 40, 26, 52, 5, hexrgb("#8a5a30"))
    elif name == "range":
        ring(c, 32, 32, 20, 4, w)
        ring(c, 32, 32, 10, 4, w)
        circle(c, 32, 32, 3, hexrgb("#ff4040"))
    elif name == "firerate":
        for dx in (0, 14):
            rrect(c, 12 + dx, 22, 22 + dx, 44, 4, hexrgb("#e0b040"), outline=INK)
            polygon(c, [(12 + dx, 22), (17 + dx, 10), (22 + dx, 22)], hexrgb("#c0c4cc"), outline=INK)
    elif name == "critchance":
        polygon(c, star_points(32, 33, 22, 9, 4), hexrgb("#ffd23a"), outline=INK)
        circle(c, 32, 33, 5, hexrgb("#ff6030"))
    elif name == "critdamage":
        polygon(c, star_points(32, 33, 24, 12, 8), hexrgb("#ff6030"), outline=INK)
        polygon(c, star_points(32, 33, 12, 6, 8), hexrgb("#ffd23a"))
    elif name == "shotgun":
        for a in (-0.45, 0, 0.45):
            line(c, 14, 32, 14 + math.cos(a) * 36, 32 + math.sin(a) * 36, 3, w)
            circle(c, 14 + math.cos(a) * 38, 32 + math.sin(a) * 38, 4, hexrgb("#ffd060"))
    elif name == "penetrate":
        line(c, 8, 32, 56, 32, 4, w)
        polygon(c, [(56, 24), (62, 32), (56, 40)], w)
        rrect(c, 28, 14, 36, 50, 2, hexrgb("#8a5a30"), outline=INK)
    elif name == "knockback":
        polygon(c, [(40, 16), (20, 32), (40, 48)], w, outline=INK)
        polygon(c, [(54, 16), (34, 32), (54, 48)], w, 0.6)
    elif name == "ricochet":
        polyline(c, [(8, 50), (30, 14), (56, 46)], 4, w)
        circle(c, 56, 46, 5, hexrgb("#ffd060"))
    elif name == "electric":
        polygon(c, [(36, 6), (16, 36), (30, 36), (24, 58), (48, 26), (34, 26)], hexrgb("#7fd4ff"), outline=INK)
    elif name == "stun":
        for i, a in enumerate((0.0, 2.1, 4.2)):
            polygon(c, star_points(32 + math.cos(a) * 14, 32 + math.sin(a) * 14, 9, 4, 5), hexrgb("#ffe040"),
                    outline=INK, width=1)
    elif name == "bleeding":
        pts = [(32, 8)]
        for i in range(15):
            a = -0.25 * math.pi + i * 1.5 * math.pi / 14
            pts.append((32 + math.cos(a) * 15, 36 + math.sin(a) * 15))
        polygon(c, pts, hexrgb("#c8102e"), outline=INK)
    elif name == "instantkill":
        circle(c, 32, 28, 16, hexrgb("#f2eee0"), outline=INK)
        rrect(c, 24, 38, 40, 52, 3, hexrgb("#f2eee0"), outline=INK)
        circle(c, 26, 28, 4.5, INK)
        circle(c, 38, 28, 4.5, INK)
    return c


def hud(kind):
    """Pictures of the heads-up display's feedback: the currency icons and the hint's arrow."""
    c = Canvas(48, 48)
    if kind == "icon_coin":
        circle(c, 24, 24, 20, hexrgb("#e8b420"), outline=INK, width=2.5)
        circle(c, 24, 24, 14, hexrgb("#ffd84a"), outline=hexrgb("#b88410"), width=2)
        polygon(c, star_points(24, 25, 8, 3.5, 5), hexrgb("#c89414"))
        ellipse(c, 16, 14, 5, 3, (1, 1, 1), 0.6)
    elif kind == "icon_gem":
        outer = [(12, 8), (36, 8), (44, 18), (24, 42), (4, 18)]
        polygon(c, outer, hexrgb("#3aa8f0"), outline=INK, width=2.5)
        polygon(c, [(12, 8), (36, 8), (30, 18), (18, 18)], hexrgb("#8fdcff"))
        polygon(c, [(18, 18), (30, 18), (24, 42)], hexrgb("#5fc4ff"))
        polygon(c, [(4, 18), (18, 18), (24, 42)], hexrgb("#2a86cc"))
        polygon(c, [(14, 10), (20, 10), (16, 16)], (1, 1, 1), 0.7)
    elif kind == "hint_arrow":
        pts = [(16, 4), (32, 4), (32, 24), (42, 24), (24, 44), (6, 24), (16, 24)]
        polygon(c, pts, hexrgb("#ffe066"), outline=INK, width=2.5)
    return c


def ground():
    # A dark field with soft patches and a few stones; drawn stretched over
    # the whole screen behind everything.
    w, h = 135, 240
    c = Canvas(w, h)
    rnd = random.Random(3)
    base = hexrgb("#26331f")
    blobs = [(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 26), rnd.uniform(0.8, 1.25)) for _ in range(40)]
    for y in range(h):
        for x in range(w):
            k = 1.0
            for bx, by, br, bk in blobs:
                d = math.hypot(x - bx, y - by)
                if d < br:
                    k *= 1 + (bk - 1) * (1 - d / br)
            k *= 1 + rnd.uniform(-0.04, 0.04)
            p = c.px[y * w + x]
            p[0], p[1], p[2], p[3] = base[0] * k, base[1] * k, base[2] * k, 1.0
    for _ in range(30):
        x, y = rnd.uniform(4, w - 4), rnd.uniform(4, h - 4)
        ellipse(c, x, y, rnd.uniform(1, 2.2), rnd.uniform(0.8, 1.6), hexrgb("#4a5240"), 0.8)
    return c


class Scaled:
    """Draws on a canvas through the shapes' own 64-pixel coordinates, scaled:
    the desktop icon is drawn crisp at each size, not resampled from one."""

    def __init__(self, canvas, k):
        self.canvas, self.k = canvas, k

    def shape(self, sdf, box, rgb, alpha=1.0):
        k = self.k
        self.canvas.shape(lambda x, y: sdf(x / k, y / k) * k, tuple(v * k for v in box), rgb, alpha)


def app_icon(size):
    # The gunner under its range ring, firing at a slime and a bat.
    c = Canvas(size, size)
    s = Scaled(c, size / 64.0)
    rrect(s, 2, 2, 62, 62, 12, hexrgb("#26331f"), outline=INK, width=1.2)
    ring(s, 32, 38, 21, 1.2, hexrgb("#b7e0a5"), 0.45)
    # The slime, lower left.
    slime = hexrgb("#5cc443")
    polygon(s, [(5, 30), (6, 22), (10, 16), (15, 14), (20, 16), (24, 22), (25, 30)], slime, outline=INK, width=1.2)
    eyes(s, 15, 22, 4, 2.4)
    # The bat, upper right.
    bat = hexrgb("#8a4fd6")
    polygon(s, [(36, 10), (43, 15), (46, 11), (50, 17), (54, 11), (57, 15), (62, 10), (60, 21), (50, 25), (39, 21)],
            bat, outline=INK, width=1.2)
    eyes(s, 50, 17, 2.6, 1.8, pupil=(0.9, 0.1, 0.1))
    # A shot on its way to the bat, and the gunner.
    line(s, 45, 40, 49, 27, 2.0, hexrgb("#ffe27a"))
    circle(s, 49.3, 26, 2.2, hexrgb("#fff6c8"))
    ellipse(s, 32, 58, 12, 3, (0, 0, 0), 0.35)
    rrect(s, 24, 38, 40, 54, 4, hexrgb("#3d6b3a"), outline=INK, width=1.2)
    rrect(s, 26, 51, 31, 59, 2, hexrgb("#2c3a2a"), outline=INK, width=1.2)
    rrect(s, 33, 51, 38, 59, 2, hexrgb("#2c3a2a"), outline=INK, width=1.2)
    circle(s, 32, 30, 9, hexrgb("#f0c9a0"), outline=INK, width=1.2)
    ellipse(s, 32, 22.5, 10.5, 4, hexrgb("#4f7d44"), outline=INK, width=1.2)
    circle(s, 35.5, 30.5, 1.5, INK)
    rrect(s, 36, 40, 44, 44, 2, hexrgb("#50555e"), outline=INK, width=1.2)
    return c


ICON_SIZES = (64, 128, 256)


def main():
    icons = os.path.join(os.path.dirname(__file__), "..", "app", "idle-defence", "desktop")
    for size in ICON_SIZES:
        app_icon(size).save(os.path.join(icons, "icon-%d.png" % size))
        print("icon %dx%d" % (size, size), flush=True)
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    art = os.path.join(content, "art")
    jobs = [("sprites/gunner.png", gunner), ("sprites/target_marker.png", target_marker),
            ("guns/pistol.png", pistol), ("guns/shotgun.png", shotgun), ("bg/ground.png", ground)]
    jobs += [("sprites/enemy%d.png" % k, (lambda k=k: enemy(k))) for k in range(1, 6)]
    jobs += [("sprites/boss%d.png" % k, (lambda k=k: boss(k))) for k in range(1, 11)]
    for k in ("range_dot", "particle", "bullet", "muzzle_flash", "shell", "gun_hit", "icon_critical", "icon_bleed",
              "electric", "boss_warning", "wave_clear"):
        jobs.append(("fx/%s.png" % k, (lambda k=k: simple(k))))
    for k in ("hp_back", "hp_fill", "timer_back", "timer_fill", "overlay", "strip", "fast_button", "panel_back", "row_back",
              "row_locked", "buy_can", "buy_cannot", "buy_bought", "shop_stat", "shop_perk", "setting_button",
              "button_close", "sound_on", "sound_off", "stats_button", "choice_on", "choice_off", "slider_knob"):
        jobs.append(("ui/%s.png" % k, (lambda k=k: ui(k))))
    for k in ("stat_attack", "stat_range", "stat_firerate", "stat_critchance", "stat_critdamage", "perk_shotgun",
              "perk_penetrate", "perk_knockback", "perk_ricochet", "perk_electric", "perk_stun", "perk_bleeding",
              "perk_instantkill"):
        jobs.append(("ui/%s.png" % k, (lambda k=k: icon(k))))
    for k in ("icon_coin", "icon_gem", "hint_arrow"):
        jobs.append(("ui/%s.png" % k, (lambda k=k: hud(k))))
    for i, (name, make) in enumerate(jobs, 1):
        make().save(os.path.join(art, name))
        print("[%2d/%d] art/%s" % (i, len(jobs), name), flush=True)


if __name__ == "__main__":
    main()
