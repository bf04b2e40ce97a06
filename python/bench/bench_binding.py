"""The binding's cost per element call, against a raw ctypes call of the same function.

    python3 bench_binding.py [CALLS]

Both sides add the same records to a printer that writes to /dev/null: the method of
winkova.Printer (selection of its printer on the thread, lock, check of the result) and the
library function called through ctypes with its prototype, the printer already selected.
Each side's best of several rounds is printed with the ratio.
"""

from __future__ import annotations

import ctypes
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import winkova  # noqa: E402
from winkova import BarcodeType, Printer  # noqa: E402

BATCH = 1000  # records between two drops of the label, well inside the record buffer
ROUNDS = 7


def best(run, calls: int) -> float:
    """The best time of one call, in nanoseconds."""
    times = []
    for _ in range(ROUNDS):
        start = time.perf_counter_ns()
        run(calls)
        times.append((time.perf_counter_ns() - start) / calls)
    return min(times)


def main() -> None:
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    lib = winkova.library()
    printer = Printer.file(os.devnull)

    # The same function, loaded on its own, with the same prototype: the raw ctypes call.
    dll = ctypes.CDLL(lib.dll._name)
    text = dll.K_Prn_Text
    text.restype = ctypes.c_int
    text.argtypes = [ctypes.c_int] * 7 + [ctypes.c_char, ctypes.c_int, ctypes.c_wchar_p]
    barcode = dll.K_Prn_Barcode
    barcode.restype = ctypes.c_int
    barcode.argtypes = [ctypes.c_int] * 3 + [ctypes.c_char] + [ctypes.c_int] * 3 + [
        ctypes.c_char, ctypes.c_int, ctypes.c_wchar_p,
    ]
    discard = dll.K_Discard_Label

    def raw_text(n: int) -> None:
        for i in range(n):
            text(10, 20, 1, 2, 0, 1, 1, b"N", 0, "HELLO")
            if i % BATCH == BATCH - 1:
                discard()

    def binding_text(n: int) -> None:
        for i in range(n):
            printer.text(10, 20, "HELLO")
            if i % BATCH == BATCH - 1:
                printer.discard()

    def raw_barcode(n: int) -> None:
        for i in range(n):
            barcode(100, 50, 1, b"E", 2, 5, 100, b"N", 0, "12345")
            if i % BATCH == BATCH - 1:
                discard()

    def binding_barcode(n: int) -> None:
        for i in range(n):
            printer.barcode(100, 50, "12345", BarcodeType.CODE128)
            if i % BATCH == BATCH - 1:
                printer.discard()

    print(f"{calls} calls a round, best of {ROUNDS} rounds, ns a call")
    print(f"{'element':10} {'raw ctypes':>11} {'binding':>9} {'ratio':>7}")
    for name, raw, binding in (
        ("text", raw_text, binding_text),
        ("barcode", raw_barcode, binding_barcode),
    ):
        with printer.selected():  # the raw side acts on the same printer, selected once
            raw_ns = best(raw, calls)
        binding_ns = best(binding, calls)
        print(f"{name:10} {raw_ns:11.0f} {binding_ns:9.0f} {binding_ns / raw_ns:7.2f}")
    printer.close()


if __name__ == "__main__":
    main()
