"""winkova for Python: label printers that speak the KOVA command language.

    import winkova
    from winkova import Printer, BarcodeType

    with Printer.tcp("192.0.2.10") as printer:
        printer.text(10, 20, "HELLO")
        printer.barcode(100, 50, "12345", BarcodeType.CODE128)
        printer.print(quantity=2)

Every call becomes KOVA bytes collected by the library; print() writes the whole job. The
library's own functions stay reachable in :mod:`winkova.raw`.
"""

from __future__ import annotations

from . import raw
from ._native import (
    KOVA_BARCODE_DESC,
    KOVA_LOGFONTW,
    FunctionUnavailableError,
    Library,
    LibraryNotFoundError,
    library,
)
from .discovery import NetPrinter, UsbPrinter, discover
from .enums import (
    BarcodeType,
    Dither,
    Font,
    Increment,
    Logic,
    Module,
    Parity,
    PortKind,
    QrLevel,
    Rotation,
    RssType,
    Sensor,
    Transfer,
    Unit,
)
from .errors import (
    ArgumentError,
    BufferFullError,
    DiscoveryError,
    FileError,
    FormatError,
    KovaError,
    MissingDependencyError,
    NotOpenedError,
    OutOfMemoryError,
    PortError,
    PreviewError,
    RenderError,
    WriteError,
    error_class,
)
from .preview import LabelPicture, Preview, preview_job
from .printer import BAUD_RATES, Printer, logfont

__version__ = "4.3.0"


def version() -> str:
    """The loaded library's version text ("Version: 4.03 QZ")."""
    return library().K_Get_DLL_Version(0) or ""


def error_text(code: int) -> str:
    """What a result code means (K_Get_Error_Text); "" for a code that is not listed."""
    return library().K_Get_Error_Text(code) or ""


__all__ = [
    "raw",
    "library",
    "Library",
    "LibraryNotFoundError",
    "FunctionUnavailableError",
    "KOVA_LOGFONTW",
    "KOVA_BARCODE_DESC",
    "Printer",
    "Preview",
    "LabelPicture",
    "logfont",
    "preview_job",
    "BAUD_RATES",
    "discover",
    "UsbPrinter",
    "NetPrinter",
    "BarcodeType",
    "Dither",
    "Font",
    "Increment",
    "Logic",
    "Module",
    "Parity",
    "PortKind",
    "QrLevel",
    "Rotation",
    "RssType",
    "Sensor",
    "Transfer",
    "Unit",
    "KovaError",
    "ArgumentError",
    "BufferFullError",
    "DiscoveryError",
    "FileError",
    "FormatError",
    "MissingDependencyError",
    "NotOpenedError",
    "OutOfMemoryError",
    "PortError",
    "PreviewError",
    "RenderError",
    "WriteError",
    "error_class",
    "version",
    "error_text",
]
