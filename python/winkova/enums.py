"""Named values of the library's arguments.

The letter arguments are enums of one-byte ``bytes`` (``BarcodeType.CODE128 == b"E"``): the
library takes them as they are. Where a method takes a letter, the letter itself ("E", b"E")
is taken too.
"""

from __future__ import annotations

from enum import Enum, IntEnum

__all__ = [
    "Font",
    "BarcodeType",
    "Rotation",
    "Module",
    "PortKind",
    "Increment",
    "Unit",
    "Sensor",
    "Logic",
    "Transfer",
    "Parity",
    "Dither",
    "RssType",
    "QrLevel",
]


class Font(IntEnum):
    """Resident fonts. F0 to F8 take no size; F9 takes a size 0 to 999 (100 and above: a soft
    font of that number); F11 and F12 take a size 0 to 9."""

    F0 = 0
    F1 = 1
    F2 = 2
    F3 = 3
    F4 = 4
    F5 = 5
    F6 = 6
    F7 = 7
    F8 = 8
    F9 = 9
    F11 = 11
    F12 = 12


class BarcodeType(bytes, Enum):
    """Linear barcode symbologies by their type letter."""

    CODE39 = b"A"
    UPC_A = b"B"  # 11 digits
    UPC_E = b"C"  # 6 digits
    I25 = b"D"  # interleaved 2 of 5, digits
    CODE128 = b"E"
    EAN13 = b"F"  # 12 digits
    EAN8 = b"G"  # 7 digits
    HIBC = b"H"
    CODABAR = b"I"
    I25_CHECK = b"J"  # interleaved 2 of 5 with a modulo-10 check digit
    PLESSEY = b"K"  # up to 14 digits
    I25_BEARER = b"L"  # interleaved 2 of 5 with a check digit and bearer bars
    UPC2 = b"M"  # 2-digit add-on
    UPC5 = b"N"  # 5-digit add-on
    CODE93 = b"O"
    POSTNET = b"P"
    UCC128 = b"Q"  # GS1-128 of 19 digits
    UCC128_KMART = b"R"  # GS1-128 of 18 digits
    MATRIX25 = b"S"
    TELEPEN = b"T"
    FIM = b"V"  # one of A, B, C, D


class Rotation(IntEnum):
    """Rotations counter-clockwise, as the rotation digit of a record."""

    R0 = 1
    R90 = 2
    R180 = 3
    R270 = 4


class Module(IntEnum):
    """The printer's memory modules."""

    A = 1
    B = 2


class PortKind(IntEnum):
    """Port kinds of K_CreatePrn."""

    FILE = 0
    SERIAL = 1
    DEVICE = 4
    TCP = 10
    USB = 11
    QUEUE = 12
    NET = 13
    PREVIEW = 14


class Increment(bytes, Enum):
    """Serial increments of an element's data over the labels of a job."""

    NONE = b"N"
    ADD = b"A"  # "+nn": add nn to the trailing decimal number
    NEXT = b"B"  # ">nn": step the trailing character through 0-9, A-Z
    SUBTRACT = b"C"  # "-nn"
    PREVIOUS = b"D"  # "<nn"


class Unit(bytes, Enum):
    """The printer's unit of positions and sizes."""

    METRIC = b"m"  # tenths of a millimetre
    INCH = b"n"  # hundredths of an inch


class Sensor(bytes, Enum):
    """Media sensing: C continuous media of a given length (STX "c" and four digits), E and R
    the printer's two sensing modes (STX "e", STX "r")."""

    C = b"c"
    E = b"e"
    R = b"r"


class Logic(IntEnum):
    """Print mode of every later label: none, "A1" (exclusive or) or "A2" (black over)."""

    NONE = 0
    XOR = 1
    OVERLAY = 2


class Transfer(IntEnum):
    """Print method of K_Set_Syssetting."""

    KEEP = 0
    THERMAL_TRANSFER = 1
    DIRECT_THERMAL = 2


class Parity(IntEnum):
    """Parity of a serial line (host side numbering)."""

    NONE = 0
    ODD = 1
    EVEN = 2


class Dither(IntEnum):
    """Reduction of a picture to black and white."""

    THRESHOLD = 0
    FLOYD_STEINBERG = 1
    ORDERED = 2
    ATKINSON = 3


class RssType(bytes, Enum):
    """Members of the RSS (GS1 DataBar) family, by the printer's type letter."""

    R = b"R"
    L = b"L"
    S = b"S"
    T = b"T"
    D = b"D"
    E = b"E"  # expanded: takes a segments-per-row count


class QrLevel(bytes, Enum):
    """QR Code error-correction levels."""

    L = b"L"
    M = b"M"
    Q = b"Q"
    H = b"H"
