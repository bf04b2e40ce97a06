"""Refusals raise KovaError subclasses with the code, its text and the library's detail."""

from __future__ import annotations

import struct
import tempfile
from pathlib import Path

import pytest
from conftest import label

import winkova
from winkova import (
    ArgumentError,
    BarcodeType,
    BufferFullError,
    FileError,
    FormatError,
    KovaError,
    MissingDependencyError,
    NotOpenedError,
    PortError,
    Printer,
)

# A BMP file of one white pixel.
BMP = (
    b"BM" + struct.pack("<IHHI", 62 + 4, 0, 0, 62)
    + struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 1, 0, 4, 0, 0, 2, 2)
    + b"\x00\x00\x00\x00\xff\xff\xff\x00" + b"\x80\x00\x00\x00"
)
BMP_PATH = Path(tempfile.mkdtemp(prefix="winkova-test-")) / "white.bmp"
BMP_PATH.write_bytes(BMP)

# (case, refused call on an open printer, class, code, code name, words of the detail)
REFUSALS = [
    ("unknown barcode type", lambda p: p.barcode(1, 1, "1", "Z"), ArgumentError, 2367,
     "BARCODE_TYPE", "type"),
    ("UPC-A of ten digits", lambda p: p.barcode(1, 1, "0123456789", BarcodeType.UPC_A),
     ArgumentError, 2343, "UPC_A_LENGTH", "UPC-A"),
    ("text holding a line feed", lambda p: p.text(1, 1, "a\nb"), ArgumentError, 2381,
     "TEXT_VARIABLE", "holds a CR"),
    ("heat out of range", lambda p: p.darkness(21), ArgumentError, 2481, "HEAT", "heat is 21"),
    ("D value out of range", lambda p: p.print(dots=(3, 1)), ArgumentError, 2301,
     "PRINT_OUT_VARIABLE", "dotsA is 3"),
    ("QR multiplier out of range", lambda p: p.qr(1, 1, "x", multiplier=62), ArgumentError, 2731,
     "QR_VARIABLE", "multiplier is 62"),
    ("time limit out of range", lambda p: p.timeouts(0, 5), ArgumentError, 3084, "TIMEOUT",
     "connectMs is 0"),
    ("code page not supported", lambda p: p.code_page(1), ArgumentError, 3082, "CODE_PAGE",
     "codePage is 1"),
    ("two commas together", lambda p: p.print_form("A,,B"), ArgumentError, 2282,
     "PRINT_FORM_COMMAS", ""),
    ("missing BMP file", lambda p: p.graphic(1, 1, "/nonexistent/logo.bmp"), FileError, 3040,
     "BMP_OPEN", ""),
    ("missing image file", lambda p: p.graphic_file(1, 1, "/nonexistent/logo.pcx"), FileError,
     2162, "GET_GRAPHIC_OPEN", ""),
    ("picture without a name", lambda p: p.graphic(1, 1, BMP, name=""), ArgumentError, 2201,
     "COLOR_BMP_MEM_VARIABLE", ""),
    ("picture format letter", lambda p: p.graphic_file(1, 1, BMP_PATH, "Z"), FormatError, 2163,
     "GET_GRAPHIC_FORMAT", ""),
    ("soft font number out of range", lambda p: p.soft_text(1, 1, "x", 99), ArgumentError, 2385,
     "SOFT_FONT_PARAMETER", ""),
    ("mode of a Data Matrix", lambda p: p.datamatrix(1, 1, "x", increment="E"), ArgumentError,
     2007, "DATA_MATRIX_MODE", ""),
]


@pytest.mark.parametrize(
    "refuse, kind, code, name, words", [r[1:] for r in REFUSALS], ids=[r[0] for r in REFUSALS]
)
def test_refusals(tmp_path, refuse, kind, code, name, words):
    path = tmp_path / "job.kova"
    with Printer.file(path) as printer:
        with pytest.raises(kind) as caught:
            refuse(printer)
        error = caught.value
        assert isinstance(error, KovaError)
        assert error.code == code
        assert error.name == name
        assert error.message == winkova.error_text(code) != ""
        assert words in error.detail and f"returned {code}" in error.detail
        assert str(code) in str(error)
        # Nothing of the refused call was queued.
        printer.print()
    assert path.read_bytes() == label(b"")


def test_a_library_that_cannot_be_loaded_has_its_own_class():
    assert winkova.error_class(3085) is MissingDependencyError
    assert issubclass(MissingDependencyError, OSError)


def test_refusals_of_opening(tmp_path):
    with pytest.raises(ArgumentError) as caught:
        Printer(99, "x")
    assert caught.value.code == 2041 and "selection is 99" in caught.value.detail
    with pytest.raises(PortError) as caught:
        Printer.file(tmp_path / "no" / "such" / "folder" / "job.kova")
    assert caught.value.code == 1002
    # A loopback port nothing listens on refuses the connection.
    import socket

    unused = socket.socket()
    unused.bind(("127.0.0.1", 0))
    port = unused.getsockname()[1]
    unused.close()
    with pytest.raises(PortError) as caught:
        Printer.tcp("127.0.0.1", port, connect_timeout=2000)
    assert caught.value.code == 1004 and isinstance(caught.value, ConnectionError)
    with pytest.raises(ValueError):
        Printer.tcp("127.0.0.1", 70000)
    with pytest.raises(ValueError):
        Printer.serial("/dev/null", baud=12345)


def test_detail_only_of_the_code_returned(tmp_path):
    # K_Clear_MemoryEx returns a bad module as it is and records nothing: the detail of the
    # earlier refusal is not handed on as if it were this one's.
    with Printer.file(tmp_path / "job.kova") as printer:
        with pytest.raises(ArgumentError):
            printer.darkness(99)
        with pytest.raises(ArgumentError) as caught:
            printer.call("K_Clear_MemoryEx", 7)
        assert caught.value.code == 7 and caught.value.detail == ""


def test_damaged_bmp_bytes(tmp_path):
    # The library reads what the header promises: headers that promise more than the bytes
    # hold, or pictures it cannot read, are refused before it.
    info = struct.pack("<IiiHHIIiiII", 40, 100, 100, 1, 24, 0, 0, 0, 0, 0, 0)
    damaged = [
        b"BMxx",
        b"BM" + struct.pack("<IHHI", 0, 0, 0, 54) + info + bytes(100),  # rows cut short
        BMP[:22] + struct.pack("<i", -1) + BMP[26:],  # top-down rows
        b"BM" + bytes(40),
    ]
    with Printer.file(tmp_path / "job.kova") as printer:
        for data in damaged:
            with pytest.raises(ValueError):
                printer.graphic(1, 1, data, name="x")


def test_texts_with_nul_are_refused_before_the_library(tmp_path):
    path = tmp_path / "job.kova"
    with Printer.file(path) as printer:
        for call in (
            lambda: printer.text(1, 1, "AB\0CD"),
            lambda: printer.barcode(1, 1, "12\0", "E"),
            lambda: printer.qr(1, 1, "\0"),
            lambda: printer.place_graphic(1, 1, "a\0b"),
            lambda: printer.raw_commands(b"\x00"),
        ):
            with pytest.raises(ValueError):
                call()
        printer.print()
    assert path.read_bytes() == label(b"")


def test_closed_printer_refuses(tmp_path):
    printer = Printer.file(tmp_path / "job.kova")
    printer.close()
    printer.close()  # harmless
    with pytest.raises(NotOpenedError) as caught:
        printer.text(1, 1, "x")
    assert caught.value.code == 3080


def test_full_buffer(tmp_path):
    with Printer.file(tmp_path / "job.kova") as printer:
        with pytest.raises(BufferFullError) as caught:
            for _ in range(10_000):
                printer.text(1, 1, "X" * 50)
        assert caught.value.code == 3081


def test_block_that_raises_drops_the_label(tmp_path, monkeypatch):
    dropped = []
    discard = Printer.discard
    monkeypatch.setattr(Printer, "discard", lambda self: (dropped.append(self), discard(self)))
    path = tmp_path / "job.kova"
    with pytest.raises(RuntimeError):
        with Printer.file(path) as printer:
            printer.text(1, 1, "first")
            printer.print()
            printer.text(1, 1, "never")
            raise RuntimeError("stop")
    assert dropped == [printer] and printer.closed
    assert path.read_bytes() == label(b"121100000010001first\r\n")
    with Printer.file(path) as printer:
        printer.print()
    assert dropped == [printer.__class__ and dropped[0]]  # no discard on a normal end


def test_messages_reach_the_handler(tmp_path):
    shown = []
    with Printer.file(tmp_path / "job.kova") as printer:
        printer.on_message(lambda text, caption, style: shown.append((text, caption, style)))
        printer.debug_dialog(True)
        with pytest.raises(ArgumentError):
            printer.darkness(21)
        printer.on_message(None)
        printer.debug_dialog(False)
    assert shown == [("The variable for heat is error.", "K_Set_Darkness()", 48)]


def test_progress_reaches_the_handler(tmp_path):
    seen = []
    with Printer.file(tmp_path / "job.kova") as printer:
        printer.on_progress(lambda written, total: seen.append((written, total)))
        printer.text(1, 1, "x")
        printer.print()
    length = len(label(b"121100000010001x\r\n"))
    assert seen and seen[-1] == (length, length)


def test_bmp_bytes_cut_or_altered_anywhere(tmp_path):
    # Every cut of a picture, and headers with random sizes, depths, colour counts and row
    # offsets: refused, drawn or refused by the library, but never read past their end.
    import random

    rows = bytes(range(48))  # 5 x 3 pixels of 24 bits, rows of 16 bytes
    info = struct.pack("<IiiHHIIiiII", 40, 5, 3, 1, 24, 0, len(rows), 0, 0, 0, 0)
    colour = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54) + info + rows
    shuffle = random.Random(17)
    with Printer.file(tmp_path / "job.kova") as printer:
        for picture in (BMP, colour):
            for end in range(len(picture)):
                with pytest.raises(ValueError):
                    printer.graphic(0, 0, picture[:end], name="cut")
        for _ in range(500):
            data = bytearray(colour)
            for offset, form in ((10, "<I"), (18, "<i"), (22, "<i"), (28, "<H"), (46, "<I")):
                if shuffle.random() < 0.4:
                    size = struct.calcsize(form) * 8
                    value = shuffle.choice([0, 1, 2, 8, 24, 32, 255, 1 << (size - 2)])
                    struct.pack_into(form, data, offset, value)
            try:
                printer.graphic(0, 0, bytes(data), name="odd")
            except (ValueError, KovaError):
                pass
        printer.discard()
