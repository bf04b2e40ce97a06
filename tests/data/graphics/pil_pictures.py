#!/usr/bin/python3
"""Independent side of the picture tests (PNG and JPEG), run under /usr/bin/python3 with Pillow.

  pil_pictures.py png-cases DIR      writes the same picture as PNG files of every colour type,
                                     depth and transparency, and as a 24-bit BMP file of the
                                     picture composed over white (NAME.png, twin.bmp); prints
                                     the names
  pil_pictures.py jpeg-cases DIR     writes grey, colour and CMYK JPEG files with the same
                                     picture, and the black-and-white picture each must give by
                                     the r + g + b <= 382 rule of Pillow's decoding (NAME.txt)
  pil_pictures.py orient DIR         writes a JPEG file of each orientation tag (and a PNG file
                                     with an eXIf chunk), and the picture each must give, turned
                                     by ImageOps.exif_transpose (NAME.txt)
  pil_pictures.py dither DIR         writes grey and colour pictures of smooth tones (NAME.png)
                                     and Pillow's Floyd-Steinberg reduction of each (NAME.txt)
  pil_pictures.py mean SRC BMP...    for the 1-bit BMP files reduced from the picture SRC, the
                                     largest difference between the grey of SRC and the share
                                     of white over any 16 x 16 block, in per cent of white
  pil_pictures.py atkinson SRC       prints Atkinson's reduction of the picture SRC as rows
  pil_pictures.py photo FILE W H     writes a photo-like colour JPEG of W x H pixels
  pil_pictures.py seeds DIR          writes small PNG and JPEG files to seed the fuzz target
"""
import io
import os
import struct
import sys
import zlib

from PIL import Image, ImageDraw, ImageFilter, ImageOps

W, H = 19, 11
# Colours well away from the middle grey: dark ones (r + g + b <= 300) and light ones (>= 460).
COLOURS = [(0, 0, 0), (255, 255, 255), (0, 0, 128), (255, 255, 0), (128, 0, 0),
           (200, 200, 200), (0, 100, 0), (0, 255, 255), (40, 40, 40), (250, 128, 114),
           (75, 0, 130), (255, 182, 193), (0, 0, 60), (240, 240, 240), (90, 60, 20),
           (173, 216, 230)]
GREYS = [0, 255, 30, 220, 60, 190, 10, 240]
# Opacities that keep every colour composed over white away from the middle.
ALPHAS = [255, 0, 255, 40, 230]


def index_at(x, y, n):
    return (x * 7 + y * 3 + (x * y) % 5) % n


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def png_bytes(colour_type, depth, rows, palette=None, trns=None, interlaced=False, exif=None):
    """A PNG file of the rows, each a list of samples (tuples for several channels)."""
    h, w = len(rows), len(rows[0])
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]

    def pack(row):
        if depth >= 8:
            fmt = ">H" if depth == 16 else ">B"
            out = b""
            for px in row:
                for v in (px if isinstance(px, tuple) else (px,)):
                    out += struct.pack(fmt, v)
            return out
        bits = "".join(format(v, "0%db" % depth) for v in row)
        bits += "0" * (-len(bits) % 8)
        return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))

    raw = b""
    if interlaced:
        for x0, y0, dx, dy in ADAM7:
            sub = [row[x0::dx] for row in rows[y0::dy]]
            if sub and sub[0]:
                raw += b"".join(b"\0" + pack(r) for r in sub)
    else:
        raw = b"".join(b"\0" + pack(r) for r in rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour_type, 0, 0, int(interlaced)))
    if exif is not None:
        out += chunk(b"eXIf", exif)
    if palette is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(raw))
    out += chunk(b"IEND", b"")
    return out


def over_white(c, a):
    return tuple(round(v * a / 255 + 255 - a) for v in c)


def checked(rgb_rows):
    for row in rgb_rows:
        for c in row:
            assert abs(sum(c) - 382) > 6, c
    return rgb_rows


def save_bmp(rgb_rows, path):
    im = Image.new("RGB", (len(rgb_rows[0]), len(rgb_rows)))
    im.putdata([c for row in rgb_rows for c in row])
    im.save(path)


def rows_text(im):
    """A picture by the r + g + b <= 382 rule, as rows of "#" and "."."""
    im = im.convert("RGB")
    w, h = im.size
    px = im.load()
    return "\n".join("".join("#" if sum(px[x, y]) <= 382 else "." for x in range(w))
                     for y in range(h)) + "\n"


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def png_cases(out):
    """Every picture shows the same pattern: colours (or greys) composed over white."""
    colour = [[COLOURS[index_at(x, y, 16)] for x in range(W)] for y in range(H)]
    grey_i = [[index_at(x, y, 8) for x in range(W)] for y in range(H)]
    alpha = [[ALPHAS[(x + 2 * y) % len(ALPHAS)] for x in range(W)] for y in range(H)]
    # The one picture all files show, composed over white; its BMP twin.
    cases = {}

    def add(name, data, shown):
        write(os.path.join(out, name + ".png"), data)
        cases[name] = checked(shown)

    # Grey at every depth: 1 bit black and white, 2 and 4 bits of the grey levels, 8 and 16.
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        levels = [0, top] if depth == 1 else [round(g * top / 255) for g in GREYS]
        idx = [[i % len(levels) for i in row] for row in grey_i]
        samples = [[levels[i] for i in row] for row in idx]
        shown = [[(round(levels[i] * 255 / top),) * 3 for i in row] for row in idx]
        add("grey%d" % depth, png_bytes(0, depth, samples), shown)
    # Grey with a transparent grey level (tRNS): that level shows white.
    samples = [[GREYS[i] for i in row] for row in grey_i]
    shown = [[(255,) * 3 if GREYS[i] == 30 else (GREYS[i],) * 3 for i in row] for row in grey_i]
    add("grey8_trns", png_bytes(0, 8, samples, trns=struct.pack(">H", 30)), shown)
    # Grey and alpha, 8 and 16 bits.
    for depth in (8, 16):
        k = 257 if depth == 16 else 1
        samples = [[(GREYS[i] * k, alpha[y][x] * k) for x, i in enumerate(row)]
                   for y, row in enumerate(grey_i)]
        shown = [[over_white((GREYS[i],) * 3, alpha[y][x]) for x, i in enumerate(row)]
                 for y, row in enumerate(grey_i)]
        add("grey_alpha%d" % depth, png_bytes(4, depth, samples), shown)
    # Colour, 8 and 16 bits; with alpha; with a transparent colour; interlaced.
    for depth in (8, 16):
        k = 257 if depth == 16 else 1
        add("rgb%d" % depth, png_bytes(2, depth, [[tuple(v * k for v in c) for c in row]
                                                  for row in colour]), colour)
        samples = [[tuple(v * k for v in c) + (alpha[y][x] * k,) for x, c in enumerate(row)]
                   for y, row in enumerate(colour)]
        shown = [[over_white(c, alpha[y][x]) for x, c in enumerate(row)]
                 for y, row in enumerate(colour)]
        add("rgba%d" % depth, png_bytes(6, depth, samples), shown)
    shown = [[(255, 255, 255) if c == COLOURS[2] else c for c in row] for row in colour]
    add("rgb8_trns", png_bytes(2, 8, colour, trns=struct.pack(">HHH", *COLOURS[2])), shown)
    add("rgb8_interlaced", png_bytes(2, 8, colour, interlaced=True), colour)
    add("rgba8_interlaced", png_bytes(6, 8, [[c + (alpha[y][x],) for x, c in enumerate(row)]
                                             for y, row in enumerate(colour)], interlaced=True),
        [[over_white(c, alpha[y][x]) for x, c in enumerate(row)] for y, row in enumerate(colour)])
    # Palettes of 1, 2, 4 and 8 bits, and one with transparent entries.
    for depth in (1, 2, 4, 8):
        n = min(1 << depth, 16)
        idx = [[index_at(x, y, n) for x in range(W)] for y in range(H)]
        add("palette%d" % depth, png_bytes(3, depth, idx, palette=COLOURS[:n]),
            [[COLOURS[i] for i in row] for row in idx])
    idx = [[index_at(x, y, 16) for x in range(W)] for y in range(H)]
    trns = bytes(ALPHAS[i % len(ALPHAS)] for i in range(16))
    add("palette8_trns", png_bytes(3, 8, idx, palette=COLOURS, trns=trns),
        [[over_white(COLOURS[i], trns[i]) for i in row] for row in idx])
    # Pillow's own files of its modes.
    for mode in ("1", "L", "P", "RGB", "RGBA", "LA"):
        im = Image.new("RGBA", (W, H))
        im.putdata([c + (alpha[y][x] if mode in ("RGBA", "LA") else 255,)
                    for y, row in enumerate(colour) for x, c in enumerate(row)])
        if mode in ("1", "L", "LA"):
            im = im.convert(mode)
        elif mode != "RGBA":
            im = im.convert(mode)
        buf = io.BytesIO()
        im.save(buf, "PNG")
        shown = Image.open(io.BytesIO(buf.getvalue()))
        shown.load()
        base = Image.new("RGBA", shown.size, (255, 255, 255, 255))
        composed = Image.alpha_composite(base, shown.convert("RGBA")).convert("RGB")
        rows = [[composed.getpixel((x, y)) for x in range(W)] for y in range(H)]
        try:
            add("pil_" + mode, buf.getvalue(), rows)
        except AssertionError:
            pass  # a composed colour too near the middle to judge
    # Each case's twin: the picture as a 24-bit BMP file, written by Pillow.
    for name, shown in cases.items():
        # Pillow must read the file as the picture meant (composed over white).
        im = Image.open(os.path.join(out, name + ".png"))
        im.load()
        if im.mode not in ("I", "I;16", "I;16B"):
            base = Image.new("RGBA", im.size, (255, 255, 255, 255))
            got = Image.alpha_composite(base, im.convert("RGBA")).convert("RGB")
            for y in range(H):
                for x in range(W):
                    g, e = got.getpixel((x, y)), shown[y][x]
                    assert max(abs(a - b) for a, b in zip(g, e)) <= 1, (name, x, y, g, e)
        save_bmp(shown, os.path.join(out, name + ".bmp"))
        print(name)


def pattern_image():
    """An upright picture that shows every turn and mirror: blocks of black on white."""
    im = Image.new("RGB", (48, 32), "white")
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, 15, 7], fill="black")     # a bar at the top left
    d.rectangle([40, 24, 47, 31], fill="black")  # a square at the bottom right
    d.rectangle([24, 8, 31, 23], fill=(0, 0, 140))
    return im


def exif_of(orientation):
    exif = Image.Exif()
    exif[0x0112] = orientation
    return exif.tobytes()


def jpeg_cases(out):
    im = pattern_image()
    cases = {
        "colour": im,
        "colour_420": im,
        "grey": im.convert("L"),
        "cmyk": im.convert("CMYK"),
        "progressive": im,
    }
    for name, pic in cases.items():
        path = os.path.join(out, name + ".jpg")
        opts = {"quality": 95, "subsampling": 2 if name == "colour_420" else 0}
        if name == "progressive":
            opts["progressive"] = True
        pic.save(path, **opts)
        back = Image.open(path)
        back.load()
        write(os.path.join(out, name + ".txt"), rows_text(back))
        print(name)


def orient(out):
    im = pattern_image()
    for o in range(1, 9):
        name = "orient%d" % o
        path = os.path.join(out, name + ".jpg")
        im.save(path, quality=95, subsampling=0, exif=exif_of(o))
        back = ImageOps.exif_transpose(Image.open(path))
        write(os.path.join(out, name + ".txt"), rows_text(back))
        print(name)
    # A PNG file with the tag in an eXIf chunk.
    path = os.path.join(out, "orient6_png.png")
    im.save(path, exif=exif_of(6))
    write(os.path.join(out, "orient6_png.txt"), rows_text(ImageOps.exif_transpose(Image.open(path))))
    print("orient6_png")


def tones(mode):
    """Smooth tones over the whole range: a ramp across, a ramp down, and soft round shapes."""
    w, h = 256, 96
    im = Image.new("RGB", (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = (x, min(255, x // 2 + y), 255 - x) if mode == "RGB" else (x, x, x)
    d = ImageDraw.Draw(im)
    d.ellipse([20, 20, 70, 70], fill=(90, 90, 90))
    d.ellipse([150, 30, 200, 90], fill=(200, 160, 40) if mode == "RGB" else (170, 170, 170))
    im = im.filter(ImageFilter.GaussianBlur(4))
    return im if mode == "RGB" else im.convert("L")


def dither(out):
    for name, mode in (("tones_grey", "L"), ("tones_colour", "RGB")):
        im = tones(mode)
        im.save(os.path.join(out, name + ".png"))
        bw = im.convert("1")  # Floyd-Steinberg
        w, h = bw.size
        px = bw.load()
        write(os.path.join(out, name + ".txt"),
              "\n".join("".join("." if px[x, y] else "#" for x in range(w)) for y in range(h))
              + "\n")
        print(name)


def mean(src, bmps):
    source = Image.open(src).convert("RGB")
    for path in bmps:
        bw = Image.open(path).convert("L")
        # The picture's own columns (the canvas adds white ones up to a multiple of 8), from the
        # source scaled by Pillow's box filter where the reduced picture was scaled.
        w, h = bw.size
        if (w + 7) // 8 * 8 != (source.size[0] + 7) // 8 * 8 or h != source.size[1]:
            w = round(source.size[0] * h / source.size[1])
        im = source if source.size == (w, h) else source.resize((w, h), Image.BOX)
        px = im.load()
        grey = [[(px[x, y][0] * 299 + px[x, y][1] * 587 + px[x, y][2] * 114) / 1000 / 255
                 for x in range(w)] for y in range(h)]
        bp = bw.load()
        worst = 0.0
        for by in range(0, h - 15, 16):
            for bx in range(0, w - 15, 16):
                want = sum(grey[y][x] for y in range(by, by + 16) for x in range(bx, bx + 16))
                got = sum(bp[x, y] / 255 for y in range(by, by + 16) for x in range(bx, bx + 16))
                worst = max(worst, abs(want - got) / 256 * 100)
        print("%.3f" % worst)


def atkinson(src):
    """Atkinson's dither of the grey values as its author defined it: an eighth of the error to
    each of the two pixels to the right, the three below and the one two rows below."""
    im = Image.open(src).convert("RGB")
    w, h = im.size
    px = im.load()
    grey = [[(px[x, y][0] * 299 + px[x, y][1] * 587 + px[x, y][2] * 114) // 1000
             for x in range(w)] for y in range(h)]
    out = []
    for y in range(h):
        row = ""
        for x in range(w):
            v = grey[y][x]
            white = 255 if v > 128 else 0
            row += "." if white else "#"
            e = int((v - white) / 8)
            for dx, dy in ((1, 0), (2, 0), (-1, 1), (0, 1), (1, 1), (0, 2)):
                if 0 <= x + dx < w and y + dy < h:
                    grey[y + dy][x + dx] += e
        out.append(row)
    print("\n".join(out))


def photo(path, w, h):
    import random
    random.seed(7)
    im = Image.linear_gradient("L").resize((w, h)).convert("RGB")
    d = ImageDraw.Draw(im)
    for _ in range(60):
        x, y, r = random.randrange(w), random.randrange(h), random.randrange(w // 48, w // 4)
        d.ellipse([x - r, y - r, x + r, y + r],
                  fill=(random.randrange(256), random.randrange(256), random.randrange(256)))
    im = im.filter(ImageFilter.GaussianBlur(max(1, w // 300)))
    im = Image.blend(im, Image.effect_noise((w, h), 24).convert("RGB"), 0.15)
    im.save(path, quality=90)


def seeds(out):
    im = pattern_image().resize((12, 8))
    write(os.path.join(out, "rgb.png"), png_bytes(2, 8, [[im.getpixel((x, y)) for x in range(12)]
                                                         for y in range(8)]))
    write(os.path.join(out, "palette_trns.png"),
          png_bytes(3, 2, [[index_at(x, y, 4) for x in range(6)] for y in range(3)],
                    palette=COLOURS[:4], trns=b"\x00\x80"))
    write(os.path.join(out, "grey16_interlaced.png"),
          png_bytes(0, 16, [[x * 4000 for x in range(9)] for _ in range(9)], interlaced=True))
    write(os.path.join(out, "exif.png"), png_bytes(0, 1, [[1, 0, 1]], exif=exif_of(6)))
    im.save(os.path.join(out, "colour.jpg"), quality=80, exif=exif_of(8))
    im.convert("L").save(os.path.join(out, "grey.jpg"), quality=80)
    im.convert("CMYK").save(os.path.join(out, "cmyk.jpg"), quality=80)
    im.save(os.path.join(out, "progressive.jpg"), quality=80, progressive=True)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"png-cases": lambda: png_cases(args[0]), "jpeg-cases": lambda: jpeg_cases(args[0]),
     "orient": lambda: orient(args[0]), "dither": lambda: dither(args[0]),
     "mean": lambda: mean(args[0], args[1:]), "atkinson": lambda: atkinson(args[0]),
     "photo": lambda: photo(args[0], int(args[1]), int(args[2])),
     "seeds": lambda: seeds(args[0])}[command]()
