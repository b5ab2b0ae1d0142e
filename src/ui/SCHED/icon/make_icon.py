#!/usr/bin/env python3
"""Draws the program's icon, a clock face with a quill across it, as a 32 x 32 PNG of
16 colours (4-bit palette). Run it again after changing the drawing:
    python3 make_icon.py quillmorrow.png
"""
import math
import struct
import sys
import zlib

SIZE = 32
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


def clock_face(px):
    cx = cy = 12.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if d <= 10.5:
                px[y][x] = 3 if (x - cx) + (y - cy) > 7 else 2
            if 10.5 < d <= 12.0:
                px[y][x] = 1
    for hour in range(12):
        a = hour * math.pi / 6
        for r in (9.0, 9.8):
            px[round(cy - r * math.cos(a))][round(cx + r * math.sin(a))] = 10


def line(px, x0, y0, x1, y1, colour, width=0.6):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    for i in range(steps + 1):
        t = i / steps
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        for yy in range(int(y - width), int(y + width) + 1):
            for xx in range(int(x - width), int(x + width) + 1):
                if 0 <= xx < SIZE and 0 <= yy < SIZE and math.hypot(xx - x, yy - y) <= width:
                    px[yy][xx] = colour


def hands(px):
    line(px, 12.5, 12.5, 12.5, 4.5, 4, 0.9)  # minute hand at twelve
    line(px, 12.5, 12.5, 7.0, 9.5, 4, 1.0)   # hour hand at ten
    for y in (12, 13):
        for x in (12, 13):
            px[y][x] = 5


def quill(px):
    # The feather lies from the lower left to the upper right, over the face.
    tip, top = (9.0, 31.0), (31.0, 3.0)
    length = math.hypot(top[0] - tip[0], top[1] - tip[1])
    ux, uy = (top[0] - tip[0]) / length, (top[1] - tip[1]) / length
    nx, ny = -uy, ux
    for y in range(SIZE):
        for x in range(SIZE):
            along = (x - tip[0]) * ux + (y - tip[1]) * uy
            across = (x - tip[0]) * nx + (y - tip[1]) * ny
            if not 9 <= along <= length:
                continue
            half = 3.6 * math.sin(math.pi * (along - 9) / (length - 9)) ** 0.7
            if abs(across) <= half:
                px[y][x] = 6 if across > half * 0.55 else (8 if across < -half * 0.4 else 7)
            elif abs(across) <= half + 0.9:
                px[y][x] = 1
    line(px, tip[0], tip[1], top[0] - ux, top[1] - uy, 9, 0.55)


def png(px):
    raw = b"".join(
        b"\0" + bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2)) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE)
    alpha = bytes([0] + [255] * 15)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"tRNS", alpha) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    px = [[0] * SIZE for _ in range(SIZE)]
    clock_face(px)
    hands(px)
    quill(px)
    with open(sys.argv[1] if len(sys.argv) > 1 else "quillmorrow.png", "wb") as out:
        out.write(png(px))


if __name__ == "__main__":
    main()
