#!/usr/bin/python3
"""Decodes the symbols in a picture file with zxing-cpp, a decoder we did not write.

Prints one line per symbol found: its format and its content bytes in hexadecimal.
Usage: decode_symbol.py PICTURE
"""
import sys

import zxingcpp
from PIL import Image


def main():
    picture = Image.open(sys.argv[1]).convert("L")
    # A quiet zone around the picture, as a printed label has.
    framed = Image.new("L", (picture.width + 40, picture.height + 40), 255)
    framed.paste(picture, (20, 20))
    for result in zxingcpp.read_barcodes(framed):
        if result.valid:
            print(result.format.name, bytes(result.bytes).hex())
    return 0


if __name__ == "__main__":
    sys.exit(main())
