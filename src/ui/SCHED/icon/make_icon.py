#!/usr/bin/env python3
"""Draws the program's icon, a clock face with a quill across it. Run it again after changing
the drawing:
    python3 make_icon.py quillmorrow.png   the window's icon: 32 x 32 pixels in 16 colours
    python3 make_icon.py --theme DIR       the desktop's icons: DIR/NxN/apps/quillmorrow.png
                                           for each size N, and DIR/scalable/apps/quillmorrow.svg

The drawing is one list of shapes on a 32-unit square whose pixel centres sit at whole numbers
(so the square spans -0.5 to 31.5); every output is made from that list.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PALETTE = [
    (0, 0, 0),        # 0 transparent (see the tRNS chunk)
    (40, 40, 48),     # 1 outline
    (250, 246, 232),  # 2 clock face
    (200, 196, 180),  # 3 face shadow
    (30, 60, 140),    # 4 hands
    (180, 40, 40),    # 5 centre pin
    (255, 255, 255),  # 6 vane highlight
    (150, 190, 230),  # 7 vane
    (90, 130, 190),   # 8 vane shade
    (120, 80, 40),    # 9 shaft
    (70, 70, 80),     # 10 tick marks
]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))

CENTRE = 12.5
FACE, RIM = 10.5, 12.0
SHADOW_FROM = 7.0  # the face is shaded where (x - centre) + (y - centre) exceeds this
TIP, TOP = (9.0, 31.0), (31.0, 3.0)  # the quill lies from the lower left to the upper right
VANE_FROM = 9.0  # the vane starts this far from the tip; below it only the shaft shows


class Circle:
    def __init__(self, r, colour, shadow=False):
        self.r, self.colour, self.shadow = r, colour, shadow

    def covers(self, x, y):
        u, v = x - CENTRE, y - CENTRE
        return u * u + v * v <= self.r * self.r and (not self.shadow or u + v > SHADOW_FROM)

    def svg(self):
        if not self.shadow:
            return f'<circle cx="{CENTRE}" cy="{CENTRE}" r="{self.r}" fill="{hex_colour(self.colour)}"/>'
        # The chord u + v = SHADOW_FROM cuts the circle at these two points.
        d = math.sqrt(2 * self.r * self.r - SHADOW_FROM * SHADOW_FROM)
        a, b = (SHADOW_FROM + d) / 2, (SHADOW_FROM - d) / 2
        p, q = (CENTRE + a, CENTRE + b), (CENTRE + b, CENTRE + a)
        return (f'<path d="M{p[0]:.3f},{p[1]:.3f} A{self.r},{self.r} 0 0 1 {q[0]:.3f},{q[1]:.3f} Z" '
                f'fill="{hex_colour(self.colour)}"/>')


class Stroke:
    """A straight line with round ends."""

    def __init__(self, x0, y0, x1, y1, half_width, colour):
        self.a, self.b, self.w, self.colour = (x0, y0), (x1, y1), half_width, colour

    def covers(self, x, y):
        (x0, y0), (x1, y1) = self.a, self.b
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= self.w

    def svg(self):
        (x0, y0), (x1, y1) = self.a, self.b
        return (f'<line x1="{x0:.3f}" y1="{y0:.3f}" x2="{x1:.3f}" y2="{y1:.3f}" '
                f'stroke="{hex_colour(self.colour)}" stroke-width="{2 * self.w:.3f}" '
                f'stroke-linecap="round"/>')


class Vane:
    """A band of the feather between two fractions of its half width (-1 to 1) across it,
    widened by `margin` units on both sides."""

    def __init__(self, low, high, colour, margin=0.0):
        self.low, self.high, self.colour, self.margin = low, high, colour, margin
        self.length = math.hypot(TOP[0] - TIP[0], TOP[1] - TIP[1])
        self.u = ((TOP[0] - TIP[0]) / self.length, (TOP[1] - TIP[1]) / self.length)
        self.n = (-self.u[1], self.u[0])

    def half(self, along):
        wave = math.sin(math.pi * (along - VANE_FROM) / (self.length - VANE_FROM))
        return 3.6 * max(0.0, wave) ** 0.7

    def covers(self, x, y):
        along = (x - TIP[0]) * self.u[0] + (y - TIP[1]) * self.u[1]
        across = (x - TIP[0]) * self.n[0] + (y - TIP[1]) * self.n[1]
        if not VANE_FROM <= along <= self.length:
            return False
        half = self.half(along)
        return self.low * half - self.margin <= across <= self.high * half + self.margin

    def point(self, along, across):
        return (TIP[0] + along * self.u[0] + across * self.n[0],
                TIP[1] + along * self.u[1] + across * self.n[1])

    def svg(self):
        steps = [VANE_FROM + (self.length - VANE_FROM) * i / 48 for i in range(49)]
        edge = lambda f, m: [self.point(a, f * self.half(a) + m) for a in steps]
        points = edge(self.high, self.margin) + edge(self.low, -self.margin)[::-1]
        text = " ".join(f"{x:.3f},{y:.3f}" for x, y in points)
        return f'<polygon points="{text}" fill="{hex_colour(self.colour)}"/>'


def ticks():
    for hour in range(12):
        a = hour * math.pi / 6
        x0, x1 = (CENTRE + r * math.sin(a) for r in (9.0, 9.8))
        y0, y1 = (CENTRE - r * math.cos(a) for r in (9.0, 9.8))
        yield Stroke(x0, y0, x1, y1, 0.45, 10)


def drawing():
    """The shapes from the bottom up: a later one covers an earlier one."""
    ux, uy = Vane(0, 0, 0).u
    return [
        Circle(RIM, 1),
        Circle(FACE, 2),
        Circle(FACE, 3, shadow=True),
        *ticks(),
        Stroke(CENTRE, CENTRE, CENTRE, 4.5, 0.9, 4),   # minute hand at twelve
        Stroke(CENTRE, CENTRE, 7.0, 9.5, 1.0, 4),      # hour hand at ten
        Circle(1.0, 5),                                 # centre pin
        Vane(-1.0, 1.0, 1, margin=0.9),                 # the feather's outline
        Vane(-0.4, 0.55, 7),
        Vane(0.55, 1.0, 6),
        Vane(-1.0, -0.4, 8),
        Stroke(TIP[0], TIP[1], TOP[0] - ux, TOP[1] - uy, 0.55, 9),  # shaft
    ]


def hex_colour(index):
    return "#%02x%02x%02x" % PALETTE[index]


def colour_at(shapes, x, y):
    colour = 0
    for shape in shapes:
        if shape.covers(x, y):
            colour = shape.colour
    return colour


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, colour_type, depth, rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, width, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def palette_png(shapes):
    """The window's icon: one colour of the palette per pixel, read at its centre."""
    px = [[colour_at(shapes, x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = [bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2)) for row in px]
    extra = chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE)) + chunk(b"tRNS", bytes([0] + [255] * 15))
    return png(SIZE, 3, 4, rows, extra)


def smooth_png(shapes, size, samples=4):
    """A desktop icon of `size` pixels: each pixel the average of samples x samples points."""
    scale = SIZE / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale - 0.5
                    y = (py + (sy + 0.5) / samples) * scale - 0.5
                    colour = colour_at(shapes, x, y)
                    if colour:
                        cr, cg, cb = PALETTE[colour]
                        r, g, b, a = r + cr, g + cg, b + cb, a + 1
            n = samples * samples
            row += bytes((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(bytes(row))
    return png(size, 6, 8, rows)


def svg(shapes):
    body = "\n  ".join(shape.svg() for shape in shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="-0.5 -0.5 {SIZE} {SIZE}">\n  {body}\n</svg>\n')


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    shapes = drawing()
    if len(sys.argv) == 3 and sys.argv[1] == "--theme":
        for size in THEME_SIZES:
            write(os.path.join(sys.argv[2], f"{size}x{size}", "apps", "quillmorrow.png"),
                  smooth_png(shapes, size))
        write(os.path.join(sys.argv[2], "scalable", "apps", "quillmorrow.svg"),
              svg(shapes).encode())
    else:
        write(sys.argv[1] if len(sys.argv) > 1 else "quillmorrow.png", palette_png(shapes))


if __name__ == "__main__":
    main()
