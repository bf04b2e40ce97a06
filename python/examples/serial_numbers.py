"""A batch of serial-numbered labels in one job: the printer counts the number up from label
to label (a serial increment), so the job stays small however many labels it prints.

    python3 serial_numbers.py OUTPUT-FILE [FIRST [COUNT]]
"""

from __future__ import annotations

import sys

from winkova import BarcodeType, Font, Increment, Printer


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    first = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    serial = f"SN{first:06d}"
    with Printer.file(sys.argv[1]) as printer:
        printer.text(20, 150, "ACME L200", Font.F3)
        # ADD with step 1: "+01" adds one to the trailing number on every label.
        printer.text(20, 110, serial, Font.F2, increment=Increment.ADD, step=1)
        printer.barcode(20, 20, serial, BarcodeType.CODE128, height=80,
                        increment=Increment.ADD, step=1)
        printer.print(quantity=count)
    print(f"{count} labels from {serial}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
