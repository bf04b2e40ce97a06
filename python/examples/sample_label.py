"""The sample label: the same label as the library's C sample program, printed to a file.

    python3 sample_label.py [output-file [logo.bmp]]
"""

from __future__ import annotations

import sys
from pathlib import Path

from winkova import BarcodeType, Font, Printer, logfont, version

# The logo of the source checkout this example sits in.
LOGO = Path(__file__).resolve().parent.parent.parent / "tools" / "logo.bmp"


def main() -> None:
    path = sys.argv[1] if len(sys.argv) > 1 else "sample-label.kova"
    logo = sys.argv[2] if len(sys.argv) > 2 else str(LOGO)
    print(version())
    with Printer.file(path) as printer:
        printer.debug_dialog(True)
        printer.darkness(12)
        printer.graphic(400, 20, logo)
        printer.text(10, 20, "ABC", Font.F2)
        printer.barcode(100, 50, "12345", BarcodeType.CODE128, narrow=2, wide=5, height=100)
        printer.box(10, 20, 300, 200, 5, 5)
        printer.qr(100, 50, "ABC123", multiplier=6, size=0, model=2, level="M", mask=8)
        printer.datamatrix(300, 50, "ABC123", hmul=5, vmul=5)
        printer.soft_font(50, 400, "Soft font 0123", 101, logfont("DejaVu Sans", -12, weight=700))
        printer.soft_text(50, 440, "Same font again", 101)
        printer.truetype(50, 480, "TrueType text", "TT1", face="DejaVu Sans", height=40)
        printer.print()
    print(f"{path}: {Path(path).stat().st_size} bytes")


if __name__ == "__main__":
    main()
