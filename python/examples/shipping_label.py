"""A shipping label sent to a printer on the network (raw TCP, port 9100 by default).

    python3 shipping_label.py HOST [PORT]
"""

from __future__ import annotations

import sys

from winkova import BarcodeType, Font, KovaError, Printer, Rotation, Unit


def shipping_label(printer: Printer, tracking: str, to: list[str]) -> None:
    """Draws the label: positions in hundredths of an inch on a 4 by 6 inch label."""
    printer.unit(Unit.INCH)
    printer.darkness(12)
    printer.box(10, 10, 380, 580, 4)
    printer.line(10, 440, 380, 3)
    printer.text(20, 550, "FROM: ACME LABELS, 1 HARBOUR ROAD, PORTSMOUTH", Font.F1)
    printer.text(20, 510, "SHIP TO:", Font.F2)
    for n, line in enumerate(to):
        printer.text(40, 480 - 30 * n, line, Font.F3)
    printer.barcode(40, 300, tracking, BarcodeType.CODE128, narrow=2, wide=5, height=100)
    printer.qr(280, 150, f"TRACK:{tracking}", multiplier=4)
    printer.text(40, 60, "PRIORITY", Font.F4, hmul=2, vmul=2)
    printer.text(370, 40, "1 OF 1", Font.F1, rotation=Rotation.R90)


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    host = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 9100
    try:
        with Printer.tcp(host, port, connect_timeout=3000) as printer:
            shipping_label(printer, "1Z999AA10123456784", ["JANE DOE", "42 MARKET STREET",
                                                            "SPRINGFIELD 12345"])
            printer.print()
    except KovaError as e:
        print(f"shipping_label: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
