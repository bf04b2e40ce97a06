"""A label drawn without a printer: one PNG file a label, written to a folder.

    python3 preview_to_files.py FOLDER [QUANTITY]
"""

from __future__ import annotations

import os
import sys

from winkova import BarcodeType, Font, Increment, Printer


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    quantity = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    os.makedirs(folder, exist_ok=True)
    # Nothing is printed: the file port only stands in for a printer.
    with Printer.file(os.devnull) as printer:
        printer.box(10, 10, 380, 280, 3)
        printer.text(30, 220, "LOT 0001", Font.F4, increment=Increment.ADD, step=1)
        printer.barcode(30, 60, "0001", BarcodeType.CODE128, increment=Increment.ADD, step=1)
        for label in printer.preview(quantity=quantity):
            path = os.path.join(folder, f"label-{label.number}.png")
            with open(path, "wb") as f:
                f.write(label.png)
            print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
