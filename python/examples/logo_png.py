"""A logo from a PNG file on a label, printed to a file. The library reads PNG and JPEG files
itself when it can; otherwise Pillow reads the picture for it.

    python3 logo_png.py LOGO.png OUTPUT-FILE [WIDTH-IN-DOTS]
"""

from __future__ import annotations

import sys

from winkova import Dither, Font, Printer


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    with Printer.file(sys.argv[2]) as printer:
        # Downloaded under the file's name up to its last "."; height in proportion.
        printer.graphic(20, 200, sys.argv[1], width=width, dither=Dither.THRESHOLD)
        printer.text(20, 20, "Made with winkova", Font.F2)
        printer.print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
