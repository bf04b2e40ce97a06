#!/usr/bin/python3
"""The peer side of the graphics benchmark, run under /usr/bin/python3 with Pillow.

  pil_bench.py make FILE      writes the 2400 x 3600 24-bit BMP file of the benchmark
  pil_bench.py time FILE N    opens FILE, converts it to 1 bit without dithering and saves it as
                              PCX, N times; prints the fastest time in seconds
"""
import io
import sys
import time

from PIL import Image, ImageDraw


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


def timed(path, n):
    best = None
    for _ in range(n):
        t = time.perf_counter()
        im = Image.open(path)
        bw = im.convert("1", dither=Image.Dither.NONE)
        out = io.BytesIO()
        bw.save(out, "PCX")
        t = time.perf_counter() - t
        best = t if best is None or t < best else best
    print(best)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        timed(sys.argv[2], int(sys.argv[3]))
