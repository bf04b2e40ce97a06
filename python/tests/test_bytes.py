"""Each method writes the bytes of its library function: whole jobs compared with the job bytes
that the command language's rules give for the same arguments."""

from __future__ import annotations

import pytest
from conftest import HEAD, OPEN, TAIL, label

from winkova import (
    BarcodeType,
    Font,
    Increment,
    Logic,
    Module,
    Parity,
    QrLevel,
    Rotation,
    RssType,
    Sensor,
    Transfer,
    Unit,
)

# (case, what the printer is asked, the records of the label)
ELEMENTS = [
    ("text", lambda p: p.text(10, 20, "ABC"), b"121100000200010ABC\r\n"),
    ("text hello", lambda p: p.text(10, 10, "HELLO"), b"121100000100010HELLO\r\n"),
    (
        "text font 9 with a size, rotated, serial increment",
        lambda p: p.text(40, 150, "No.007", Font.F9, size=12, rotation=Rotation.R180, hmul=10,
                         vmul=2, increment=Increment.ADD, step=1),
        b"39A201201500040No.007\r\n+01\r\n",
    ),
    (
        "text mirrored",
        lambda p: p.text(0, 0, "X", Font.F1, mirror=True),
        b"M\r\n111100000000000X\r\nM\r\n",
    ),
    (
        "text font 11 and an increment letter",
        lambda p: p.text(5, 6, "A1", Font.F11, size=5, increment="b", step=7),
        b"1:1100500060005A1\r\n>07\r\n",
    ),
    (
        "barcode code 128",
        lambda p: p.barcode(100, 50, "12345", BarcodeType.CODE128, narrow=2, wide=5, height=100),
        b"1E521000050010012345\r\n",
    ),
    (
        "barcode UPC-A with increment",
        lambda p: p.barcode(20, 30, "01234567890", BarcodeType.UPC_A, narrow=1, wide=3,
                            height=80, increment=Increment.ADD, step=1),
        b"1B310800030002001234567890\r\n+01\r\n",
    ),
    (
        "barcode FIM",
        lambda p: p.barcode(5, 5, "A", BarcodeType.FIM, narrow=0, wide=12, height=50,
                            rotation=Rotation.R90),
        b"2vC005000050005A\r\n",
    ),
    (
        "barcode without the readable line",
        lambda p: p.barcode(100, 50, "12345", "E", readable=False),
        b"1e521000050010012345\r\n",
    ),
    (
        "box",
        lambda p: p.box(10, 20, 300, 200, 5, 5),
        b"1X1100000200010b0300020000050005\r\n",
    ),
    (
        "box with two thicknesses",
        lambda p: p.box(0, 0, 10, 10, 1, 0),
        b"1X1100000000000b0010001000010000\r\n",
    ),
    (
        "line overwriting",
        lambda p: p.line(10, 20, 300, 3, overwrite=True),
        b"A2\r\n1X1100000200010l03000003\r\nA1\r\n",
    ),
    ("mirror line", lambda p: p.mirror(), b"M\r\n"),
    (
        "QR code",
        lambda p: p.qr(100, 50, "ABC123", multiplier=6, size=0, model=2, level="m", mask=8,
                       input_mode="A"),
        b"1W1D66000005001002,M8A,ABC123\r\n",
    ),
    (
        "QR code, level Q, mask 3, input mode M",
        lambda p: p.qr(0, 0, "1", level=QrLevel.Q, mask=3, input_mode="M", model=None),
        b"1W1D6600000000000Q3M,1\r\n",
    ),
    (
        "QR code without level, mask or model",
        lambda p: p.qr(0, 0, "\u00c4", multiplier=35, level=None, model=None),
        b"1W1DZZ00000000000\xc3\x84\r\n",
    ),
    (
        "QR code, short form",
        lambda p: p.qr_short(100, 50, "123", multiplier="6", increment=Increment.ADD, step=1),
        b"1W1d6600000500100123\r\n+01\r\n",
    ),
    (
        "PDF417",
        lambda p: p.pdf417(100, 50, "ABC123", vmul=3, hmul=2, security=2, ratio=0, rows=0,
                           columns=5),
        b"1z2300000500100F2000005ABC123\r\n",
    ),
    (
        "PDF417 with a terminator",
        lambda p: p.pdf417(100, 50, "AB\r\nCD", rotation=Rotation.R90, vmul=3, hmul=2,
                           truncated=True, security=5, ratio=10, rows=12, columns=4,
                           terminator=31),
        b"T1f\r\n2z2300000500100T5101204AB\r\nCD\x1f\r\n",
    ),
    (
        "MaxiCode",
        lambda p: p.maxicode(100, 50, "ABC", postal=123, extension=45, country=840, service=1),
        b"1u0000000500100001230045840001ABC\r\n",
    ),
    (
        "MaxiCode with a terminator",
        lambda p: p.maxicode(0, 0, "X\r\nY", rotation=Rotation.R180, country=276, service=3,
                             terminator=30),
        b"T1e\r\n3u0000000000000000000000276003X\r\nY\x1e\r\n",
    ),
    (
        "Data Matrix",
        lambda p: p.datamatrix(100, 50, "ABC123", hmul=5, vmul=5),
        b"1W1c55000005001002000000000ABC123\r\n",
    ),
    (
        "Data Matrix 16 x 16 with increment",
        lambda p: p.datamatrix(10, 20, "LOT0042", hmul=10, vmul=3, rows=16, columns=16,
                               increment=Increment.ADD, step=1),
        b"1W1cA3000002000102000016016LOT0042\r\n+01\r\n",
    ),
    (
        "RSS",
        lambda p: p.rss(100, 50, "123", RssType.R, multiplier=2, size=50, type_digit=1),
        b"1W1k2205000500100R100123\r\n",
    ),
    (
        "RSS expanded with a second part",
        lambda p: p.rss(20, 10, "123", "E", second="ABC", rotation=Rotation.R90, multiplier=3,
                        size=80, type_digit=2, segments=4),
        b"2W1k3308000100020E20004123|ABC\r\n",
    ),
    ("graphic placed", lambda p: p.place_graphic(10, 20, "logo"), b"1Y1100000200010logo\r\n"),
    (
        "soft-font text",
        lambda p: p.soft_text(50, 440, "Same font again", 101),
        b"191110104400050Same font again\r\n",
    ),
]


@pytest.mark.parametrize("fill, records", [c[1:] for c in ELEMENTS], ids=[c[0] for c in ELEMENTS])
def test_element_records(printed, fill, records):
    assert printed(fill) == label(records)


# (case, what the printer is asked, the whole job)
JOBS = [
    ("darkness", lambda p: p.darkness(12), OPEN + b"\x02L\r\nH12\r\nD11\r\n" + TAIL),
    ("speed", lambda p: p.speed("b"), OPEN + b"\x02L\r\nPB\r\nD11\r\n" + TAIL),
    ("margin", lambda p: p.margin(10), OPEN + b"\x02O0010\r\n" + HEAD + TAIL),
    (
        "two margins",
        lambda p: p.margin(10, 0),
        OPEN + b"\x02O0010\r\n\x02L\r\nC0000\r\nD11\r\n" + TAIL,
    ),
    ("logic", lambda p: p.logic(Logic.OVERLAY), OPEN + b"\x02L\r\nA2\r\nD11\r\n" + TAIL),
    ("cutting", lambda p: p.cutting(3), OPEN + HEAD + b"^01\r\nQ0001\r\n:0003\r\nE\r\n"),
    ("backfeed", lambda p: p.backfeed(220), OPEN + b"\x02f220\r\n" + HEAD + TAIL),
    ("feed rate", lambda p: p.feed_rate("a"), OPEN + b"\x02SA\r\n" + HEAD + TAIL),
    ("flash memory", lambda p: p.flash_memory(1), OPEN + b"\x02qB\r\n" + HEAD + TAIL),
    ("sensor", lambda p: p.sensor(Sensor.C, 25), OPEN + b"\x02c0025\r\n" + HEAD + TAIL),
    ("sensor e", lambda p: p.sensor("E", 9999), OPEN + b"\x02e\r\n" + HEAD + TAIL),
    ("unit", lambda p: p.unit(Unit.METRIC), OPEN + b"\x02m\r\n" + HEAD + TAIL),
    ("gap", lambda p: p.gap(3), OPEN + b"\x02KI503\r\n" + HEAD + TAIL),
    ("label width", lambda p: p.label_width(812), OPEN + b"\x02KW0812\r\n" + HEAD + TAIL),
    (
        "printer serial",
        lambda p: p.printer_serial(5, Parity.NONE, 8, 1),
        OPEN + b"\x02KI958N1\r\n" + HEAD + TAIL,
    ),
    (
        "printer serial, even parity",
        lambda p: p.printer_serial(3, Parity.EVEN, 7, 2),
        OPEN + b"\x02KI937E2\r\n" + HEAD + TAIL,
    ),
    (
        "system settings",
        lambda p: p.system(transfer=Transfer.DIRECT_THERMAL, cut_peel=1, length=400, zero=True,
                           pause=1),
        OPEN
        + b"\x02KI71\r\n\x1bKcMTT\r\n\x02V1\r\n\x02M0400\r\n\x02J\r\n"
        + b"\x02L\r\nz\r\nD11\r\n"
        + TAIL,
    ),
    ("system settings, none", lambda p: p.system(), OPEN + HEAD + TAIL),
    ("raw commands", lambda p: p.raw_commands(b"XYZ"), OPEN + b"XYZ" + HEAD + TAIL),
    ("initial setting", lambda p: p.initial_setting("AB\r\n"), OPEN + b"AB\r\n" + HEAD + TAIL),
    ("feed", lambda p: p.feed(), OPEN + b"\x02F\r\n" + HEAD + TAIL),
    ("clear both modules", lambda p: p.clear_memory(), OPEN + b"\x02qC\r\n" + HEAD + TAIL),
    ("clear module A", lambda p: p.clear_memory(Module.A), OPEN + b"\x02qA\r\n" + HEAD + TAIL),
    ("clear module B", lambda p: p.clear_memory(Module.B), OPEN + b"\x02qB\r\n" + HEAD + TAIL),
    (
        "delete a graphic",
        lambda p: p.delete_graphic("logo"),
        OPEN + b"\x02xAGlogo\r\n" + HEAD + TAIL,
    ),
    (
        "delete a graphic after the label",
        lambda p: p.delete_graphic("logo", Module.B, after_label=True),
        OPEN + HEAD + TAIL + b"\x02xBGlogo\r\n",
    ),
]


@pytest.mark.parametrize("fill, job", [c[1:] for c in JOBS], ids=[c[0] for c in JOBS])
def test_setting_jobs(printed, fill, job):
    assert printed(fill) == job


def test_print_arguments(printed):
    job = printed(lambda p: p.print(quantity=12, copies=5, dots=(2, 3)), print_label=False)
    assert job == OPEN + b"\x02L\r\nD23\r\n^05\r\nQ0012\r\nE\r\n"


def test_second_job_on_the_connection(printed):
    def two(p):
        p.darkness(12)
        p.print()
        p.print()

    second = b"\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"
    assert printed(two, print_label=False) == OPEN + b"\x02L\r\nH12\r\nD11\r\n" + TAIL + second


def test_forms(printed, tmp_path):
    assert printed(lambda p: p.print_form(["A", "B"]), print_label=False) == (
        OPEN + b"\x02L\r\nrA\r\nrB\r\nD11\r\n" + TAIL
    )
    # A comma inside a name travels as ";,"; the text form is handed on as it is.
    assert printed(lambda p: p.print_form(["AB,CD", "EF"]), print_label=False) == (
        OPEN + b"\x02L\r\nrAB,CD\r\nrEF\r\nD11\r\n" + TAIL
    )
    assert printed(lambda p: p.print_form("A,"), print_label=False) == (
        OPEN + b"\x02L\r\nrA\r\nD11\r\n" + TAIL
    )
    saved = tmp_path / "saved.kova"
    saved.write_bytes(b"\x02L\r\nD11\r\n121100000200010ABC\r\nQ0002\r\nE\r\n")
    assert printed(lambda p: p.store_form(saved, "F1", Module.B)) == (
        OPEN + b"\x02L\r\nD11\r\n121100000200010ABC\r\nsBF1\r\n" + HEAD + TAIL
    )

    def stored(p):
        p.text(10, 20, "ABC")
        p.save_form("LABEL1")

    assert printed(stored, print_label=False) == (
        OPEN + HEAD + b"121100000200010ABC\r\nX\r\nsALABEL1\r\n"
    )


def test_raw_layer_takes_char_arguments_and_returns_texts(tmp_path):
    from winkova import raw

    path = tmp_path / "raw.kova"
    printer = raw.K_New_Printer()
    before = raw.K_Use_Printer(printer)
    try:
        assert raw.K_CreatePrn(0, str(path)) == 0
        assert raw.K_Prn_Barcode(100, 50, 1, b"E", 2, 5, 100, b"N", 0, "12345") == 0
        assert raw.Prn_Text(10, 20, 1, 2, 0, 1, 1, b"N", 0, "ABC") == 0  # the older name
        assert raw.K_Bar2d_QR_M(100, 50, 1, 6, 0, 2, b"M", 8, b"A", b"N", 0, "ABC123") == 0
        assert raw.K_Print_Out(0, 1, 1, 1, 1) == 0
        raw.K_ClosePrn()
    finally:
        raw.K_Use_Printer(before)
        raw.K_Free_Printer(printer)
    assert path.read_bytes() == label(
        b"1E521000050010012345\r\n121100000200010ABC\r\n1W1D66000005001002,M8A,ABC123\r\n"
    )
    assert raw.K_Get_DLL_Version(0) == "Version: 4.03 QZ"
    assert raw.K_Get_DLL_Version(2) is None
    assert raw.K_Get_DLL_VersionA(0) == 403
    assert raw.K_Get_Error_Text(3080) == "The printer is not opened."
