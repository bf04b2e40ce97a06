#!/usr/bin/python3
"""The peer side of the graphics benchmark, run under /usr/bin/python3 with Pillow.

  pil_bench.py make FILE      writes the 2400 x 3600 24-bit BMP file of the benchmark
  pil_bench.py time FILE N    opens FILE, converts it to 1 bit without dithering and saves it as
                              PCX, N times; prints the fastest time in seconds
  pil_bench.py make-photo FILE  writes the 2400 x 3600 photo-like colour JPEG file
  pil_bench.py time-photo FILE W H N  opens the JPEG FILE, scales it to W x H with the box
                              filter, converts it to 1 bit with Floyd-Steinberg and saves it as
                              PCX, N times; prints the fastest time in seconds
"""
import io
import sys
import time

import random

from PIL import Image, ImageDraw, ImageFilter


def make(path):
    w, h = 2400, 3600
    im = Image.new("RGB", (w, h), "white")
    d = ImageDraw.Draw(im)
    for i in range(0, w, 37):
        d.line([(i, 0), (w - i, h)], fill=(i % 256, (i * 3) % 256, (i * 7) % 256), width=5)
    for k in range(40):
        d.ellipse([k * 50, k * 80, k * 50 + 600, k * 80 + 400], outline=(0, 0, 0), width=9)
    d.rectangle([200, 2800, 2200, 3400], fill=(30, 30, 90))
    im.save(path)


def best_of(n, work):
    """Runs work n times; prints the fastest time in seconds."""
    best = None
    for _ in range(n):
        t = time.perf_counter()
        work()
        t = time.perf_counter() - t
        best = t if best is None or t < best else best
    print(best)


def timed(path, n):
    def work():
        im = Image.open(path)
        bw = im.convert("1", dither=Image.Dither.NONE)
        bw.save(io.BytesIO(), "PCX")

    best_of(n, work)


def make_photo(path):
    """Soft shapes and gradients with film grain, saved at quality 90 (4:2:0)."""
    w, h = 2400, 3600
    random.seed(7)
    im = Image.linear_gradient("L").resize((w, h)).convert("RGB")
    d = ImageDraw.Draw(im)
    for _ in range(60):
        x, y, r = random.randrange(w), random.randrange(h), random.randrange(50, 600)
        d.ellipse([x - r, y - r, x + r, y + r],
                  fill=(random.randrange(256), random.randrange(256), random.randrange(256)))
    im = im.filter(ImageFilter.GaussianBlur(8))
    im = Image.blend(im, Image.effect_noise((w, h), 24).convert("RGB"), 0.15)
    im.save(path, quality=90)


def timed_photo(path, w, h, n):
    def work():
        im = Image.open(path)
        small = im.resize((w, h), Image.Resampling.BOX)
        bw = small.convert("1", dither=Image.Dither.FLOYDSTEINBERG)
        bw.save(io.BytesIO(), "PCX")

    best_of(n, work)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "make-photo":
        make_photo(sys.argv[2])
    elif sys.argv[1] == "time-photo":
        timed_photo(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        timed(sys.argv[2], int(sys.argv[3]))
