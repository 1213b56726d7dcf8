#!/usr/bin/env python3
"""Writes the gallery skin's small images (check marks, radio dots, a button strip and
the fade button's two faces) as PNG files beside this script. Run it again after changing
a colour; the files it writes are kept in the repository."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), straight alpha."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(png)


def coverage_round_rect(x, y, w, h, r):
    """How much of pixel (x, y) lies inside a w x h rectangle with corner radius r."""
    samples = 4
    inside = 0
    for sy in range(samples):
        for sx in range(samples):
            px = x + (sx + 0.5) / samples
            py = y + (sy + 0.5) / samples
            cx = min(max(px, r), w - r)
            cy = min(max(py, r), h - r)
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                inside += 1
    return inside / (samples * samples)


def over(top, bottom):
    """Straight-alpha 'top over bottom'."""
    ta = top[3] / 255.0
    ba = bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a == 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)) + (a * 255,)


def box(size, radius, border, fill, border_width=1.0):
    def pixel(x, y):
        outer = coverage_round_rect(x, y, size, size, radius)
        inner = coverage_round_rect(x - border_width, y - border_width, size - 2 * border_width,
                                    size - 2 * border_width, max(radius - border_width, 0))
        colour = (border[0], border[1], border[2], border[3] * outer)
        return over(fill[:3] + (fill[3] * inner,), colour)
    return pixel


def with_mark(base, mark):
    def pixel(x, y):
        m = mark(x, y)
        return over(m, base(x, y)) if m[3] > 0 else base(x, y)
    return pixel


def tick(x, y):
    """A white tick through (3.5, 8) (6.5, 11) (12.5, 4.5) on a 16-pixel box."""
    def distance(ax, ay, bx, by, px, py):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - (ax + t * dx), py - (ay + t * dy))
    px, py = x + 0.5, y + 0.5
    d = min(distance(3.5, 8, 6.5, 11, px, py), distance(6.5, 11, 12.5, 4.5, px, py))
    alpha = max(0.0, min(1.0, 1.6 - d))
    return (255, 255, 255, 255 * alpha)


def dot(x, y):
    d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
    return (255, 255, 255, 255 * max(0.0, min(1.0, 3.5 - d)))


ACCENT = (52, 120, 220, 255)
GREY = (140, 146, 156, 255)
WHITE = (255, 255, 255, 255)

write_png("check_off.png", 16, 16, box(16, 3, GREY, WHITE))
write_png("check_on.png", 16, 16, with_mark(box(16, 3, ACCENT, ACCENT), tick))
write_png("radio_off.png", 16, 16, box(16, 8, GREY, WHITE))
write_png("radio_on.png", 16, 16, with_mark(box(16, 8, ACCENT, ACCENT), dot))

# Four frames of the buttons' own size (110 x 34), so nothing is stretched: normal, hot,
# pushed, disabled.
FRAMES = [((58, 126, 222, 255), (44, 104, 196, 255)), ((88, 150, 236, 255), (58, 126, 222, 255)),
          ((36, 92, 176, 255), (28, 76, 150, 255)), ((206, 210, 216, 255), (180, 184, 190, 255))]


def frame(width, height, radius, border, fill):
    def pixel(x, y):
        outer = coverage_round_rect(x, y, width, height, radius)
        inner = coverage_round_rect(x - 1, y - 1, width - 2, height - 2, radius - 1)
        return over(fill[:3] + (fill[3] * inner,), (border[0], border[1], border[2], border[3] * outer))
    return pixel


def strip(x, y):
    fill, border = FRAMES[x // 110]
    return frame(110, 34, 6, border, fill)(x % 110, y)


write_png("button_strip.png", 440, 34, strip)
write_png("fade_normal.png", 24, 24, box(24, 5, (150, 156, 166, 255), (236, 238, 242, 255)))
write_png("fade_hot.png", 24, 24, box(24, 5, (214, 120, 40, 255), (252, 176, 88, 255)))


def ring(x, y):
    """Three quarters of a ring, fading towards its open end, on a 32-pixel square."""
    d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
    cover = max(0.0, min(1.0, 14.5 - d)) * max(0.0, min(1.0, d - 9.5))
    turn = (math.atan2(y + 0.5 - 16, x + 0.5 - 16) / (2 * math.pi)) % 1.0
    fade = max(0.0, 1.0 - turn / 0.75)
    return ACCENT[:3] + (255 * cover * fade,)


write_png("slider_thumb.png", 14, 14, box(14, 7, ACCENT, WHITE, 2.0))
write_png("palette_thumb.png", 8, 8, box(8, 4, (31, 38, 48, 255), (255, 255, 255, 0), 1.5))
write_png("ring.png", 32, 32, ring)
