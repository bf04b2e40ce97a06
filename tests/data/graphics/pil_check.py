#!/usr/bin/python3
"""Independent side of the graphics tests, run under /usr/bin/python3 with Pillow.

  pil_check.py bmp-cases DIR   writes BMP files of every depth into DIR (NAME.bmp) with the
                               black-and-white picture each must give (NAME.txt), and prints
                               the names
  pil_check.py decode FILE...  decodes PCX files and prints, for each, "W H" and its rows of
                               "#" (black) and "." (white)
  pil_check.py seeds DIR       writes small BMP files to seed the reader's fuzz target
  pil_check.py text FONT PPEM SPACING HEX
                               draws a line of text (its UTF-8 bytes in hexadecimal) with the
                               font file at PPEM pixels an em in 1 bit, each character at the
                               pen, the pen moved by the character's advance plus SPACING, in a
                               cell of the font's Windows ascent and descent; prints "W H ASCENT"
                               and its rows of "#" and "."
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 21, 13
# Colours well away from the middle grey: dark ones (r + g + b <= 300) and light ones (>= 460).
COLOURS = [(0, 0, 0), (255, 255, 255), (0, 0, 128), (255, 255, 0), (128, 0, 0),
           (200, 200, 200), (0, 100, 0), (0, 255, 255), (40, 40, 40), (250, 128, 114),
           (75, 0, 130), (255, 182, 193), (0, 0, 60), (240, 240, 240), (90, 60, 20),
           (173, 216, 230)]


def index_at(x, y, n=8):
    return (x * 7 + y * 3 + (x * y) % 5) % n


def dark(c):
    return sum(c) <= 382


def expected(n):
    return ["".join("#" if dark(COLOURS[index_at(x, y, n)]) else "." for x in range(W))
            for y in range(H)]


def file_bytes(info_fields, extra, pixels):
    info = struct.pack("<IiiHHIIiiII", *info_fields)
    offset = 14 + len(info) + len(extra)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + pixels


def palette(n):
    return b"".join(bytes((c[2], c[1], c[0], 0)) for c in COLOURS[:n])


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def plain(bpp, pixel_row, n=8, topdown=False, compression=0, masks=b"", pal=b""):
    rows = [pad(pixel_row(y)) for y in range(H)]
    if not topdown:
        rows.reverse()
    pixels = b"".join(rows)
    clr = len(pal) // 4
    fields = (40, W, -H if topdown else H, 1, bpp, compression, len(pixels), 2835, 2835, clr, 0)
    return file_bytes(fields, masks + pal, pixels)


def four_bit_row(y):
    idx = [index_at(x, y, 16) for x in range(W)] + [0]
    return bytes((idx[i] << 4) | idx[i + 1] for i in range(0, W, 2))


def rgb555(c):
    return (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3)


def rgb565(c):
    return (c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3)


def runs(idx):
    out = []
    i = 0
    while i < len(idx):
        j = i
        while j < len(idx) and idx[j] == idx[i] and j - i < 255:
            j += 1
        out.append((j - i, idx[i]))
        i = j
    return out


def rle8():
    data = b""
    for y in reversed(range(H)):
        idx = [index_at(x, y) for x in range(W)]
        # The first six pixels in absolute mode, the rest as runs.
        data += bytes((0, 6)) + bytes(idx[:6])
        for n, v in runs(idx[6:]):
            data += bytes((n, v))
        data += b"\0\0"
    data += b"\0\1"
    fields = (40, W, H, 1, 8, 1, len(data), 2835, 2835, 8, 0)
    return file_bytes(fields, palette(8), data)


def rle4():
    data = b""
    for y in reversed(range(H)):
        idx = [index_at(x, y, 16) for x in range(W)]
        # Four pixels in absolute mode (two bytes), the rest as runs.
        nib = idx[:4]
        data += bytes((0, 4)) + bytes((nib[0] << 4 | nib[1], nib[2] << 4 | nib[3]))
        for n, v in runs(idx[4:]):
            data += bytes((n, v << 4 | v))
        data += b"\0\0"
    data += b"\0\1"
    fields = (40, W, H, 1, 4, 2, len(data), 2835, 2835, 16, 0)
    return file_bytes(fields, palette(16), data)


def pil_image(mode):
    if mode == "1":
        im = Image.new("1", (W, H))
        for y in range(H):
            for x in range(W):
                im.putpixel((x, y), 0 if dark(COLOURS[index_at(x, y)]) else 255)
        return im
    if mode == "L":
        im = Image.new("L", (W, H))
        for y in range(H):
            for x in range(W):
                im.putpixel((x, y), 30 if dark(COLOURS[index_at(x, y)]) else 220)
        return im
    if mode == "P":
        im = Image.new("P", (W, H))
        im.putpalette([v for c in COLOURS[:8] for v in c])
        for y in range(H):
            for x in range(W):
                im.putpixel((x, y), index_at(x, y))
        return im
    im = Image.new(mode, (W, H))
    for y in range(H):
        for x in range(W):
            c = COLOURS[index_at(x, y)]
            im.putpixel((x, y), c + ((255,) if mode == "RGBA" else ()))
    return im


def bmp_cases(out):
    cases = {}
    for mode, name in (("1", "pil_1bit"), ("L", "pil_8bit_grey"), ("P", "pil_8bit_palette"),
                       ("RGB", "pil_24bit"), ("RGBA", "pil_32bit")):
        path = os.path.join(out, name + ".bmp")
        pil_image(mode).save(path)
        cases[name] = expected(8)
    files = {
        "hand_4bit": (plain(4, four_bit_row, pal=palette(16)), 16),
        "hand_16bit_555": (plain(16, lambda y: b"".join(
            struct.pack("<H", rgb555(COLOURS[index_at(x, y)])) for x in range(W))), 8),
        "hand_16bit_565_bitfields": (plain(16, lambda y: b"".join(
            struct.pack("<H", rgb565(COLOURS[index_at(x, y)])) for x in range(W)), compression=3,
            masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)), 8),
        "hand_32bit_bitfields": (plain(32, lambda y: b"".join(
            struct.pack("<I", c[2] << 24 | c[1] << 16 | c[0] << 8)
            for c in (COLOURS[index_at(x, y)] for x in range(W))), compression=3,
            masks=struct.pack("<III", 0x0000FF00, 0x00FF0000, 0xFF000000)), 8),
        "hand_24bit_topdown": (plain(24, lambda y: b"".join(
            bytes(reversed(COLOURS[index_at(x, y)])) for x in range(W)), topdown=True), 8),
        "hand_8bit_topdown": (plain(8, lambda y: bytes(index_at(x, y) for x in range(W)),
                                    topdown=True, pal=palette(8)), 8),
        "hand_rle8": (rle8(), 8),
        "hand_rle4": (rle4(), 16),
    }
    for name, (data, n) in files.items():
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(data)
        cases[name] = expected(n)
    for name, rows in cases.items():
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write("\n".join(rows) + "\n")
        print(name)


def decode(paths):
    for path in paths:
        im = Image.open(path)
        im.load()
        im = im.convert("L")
        w, h = im.size
        print(w, h)
        px = im.load()
        for y in range(h):
            print("".join("#" if px[x, y] < 128 else "." for x in range(w)))


def seeds(out):
    small = [("1", (9, 3)), ("L", (5, 4)), ("P", (7, 2)), ("RGB", (3, 3)), ("RGBA", (2, 5))]
    for mode, size in small:
        im = Image.new(mode, size)
        for y in range(size[1]):
            for x in range(size[0]):
                v = (x + y) % 2
                im.putpixel((x, y), {"1": v * 255, "L": v * 200, "P": v}.get(
                    mode, (v * 200, 50, 90) + ((255,) if mode == "RGBA" else ())))
        im.save(os.path.join(out, "pil_%s_%dx%d.bmp" % (mode, size[0], size[1])))
    global W, H
    W, H = 5, 3
    with open(os.path.join(out, "hand_rle8.bmp"), "wb") as f:
        f.write(rle8())
    with open(os.path.join(out, "hand_rle4.bmp"), "wb") as f:
        f.write(rle4())
    with open(os.path.join(out, "hand_565.bmp"), "wb") as f:
        f.write(plain(16, lambda y: b"".join(struct.pack("<H", rgb565(COLOURS[index_at(x, y)]))
                                             for x in range(W)), compression=3,
                      masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))


def font_tables(path):
    data = open(path, "rb").read()
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = data[offset:offset + length]
    return tables


def text(font_path, ppem, spacing, hex_text):
    ppem, spacing = int(ppem), int(spacing)
    line = bytes.fromhex(hex_text).decode("utf-8")
    tables = font_tables(font_path)
    units = struct.unpack(">H", tables["head"][18:20])[0]
    win_ascent, win_descent = struct.unpack(">HH", tables["OS/2"][74:78])
    ascent = math.floor(win_ascent * ppem / units + 0.5)
    descent = math.floor(win_descent * ppem / units + 0.5)
    font = ImageFont.truetype(font_path, ppem, layout_engine=ImageFont.Layout.BASIC)
    margin = 2 * ppem
    pens, pen = [], 0
    for ch in line:
        pens.append(pen)
        pen += round(font.getlength(ch, mode="1")) + spacing
    im = Image.new("1", (pen + 2 * margin, ascent + descent + 2 * margin), 1)
    draw = ImageDraw.Draw(im)
    for ch, at in zip(line, pens):
        draw.text((margin + at, margin + ascent), ch, font=font, fill=0, anchor="ls")
    # The line spans its advances and any ink that reaches out of them.
    ink = Image.eval(im.convert("L"), lambda v: 255 - v).getbbox()
    left = min(margin, ink[0]) if ink else margin
    right = max(margin + pen, ink[2] if ink else 0, left + 1)
    im = im.crop((left, margin, right, margin + ascent + descent))
    w, h = im.size
    px = im.load()
    print(w, h, ascent)
    for y in range(h):
        print("".join("#" if px[x, y] == 0 else "." for x in range(w)))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"bmp-cases": lambda: bmp_cases(args[0]), "decode": lambda: decode(args),
     "seeds": lambda: seeds(args[0]), "text": lambda: text(*args)}[command]()
